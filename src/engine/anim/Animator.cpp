/*
 * Plays the states of an AnimatorController on a GameObject and its children. Each layer has a
 * run: a current state with its time and, during a cross-fade, a next state with its own. Update
 * passes the frame's time to Step, which moves those times, fires the events passed, then advances
 * a fade or looks for a transition, and last has Apply write the curves' values. Play, the
 * cross-fades and transitions all change state through Start. Init must have filled the parameters
 * and runs before any of this, so the entry points that change something call it themselves.
 */
#include "engine/anim/Animator.h"

#include "engine/app/FrameRest.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

#include <cmath>
#include <limits>

namespace Engine {

REGISTER_COMPONENT(Animator, "Animator") {
    t.Field("controller", &Animator::controller);
    t.Field("unscaledTime", &Animator::unscaledTime);
    t.Field("speed", &Animator::speed);
    // SetTrigger is overloaded for a name and a hash; the cast picks the one taking a name.
    t.Method("SetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger));
}

void Animator::Awake() { Init(); }

// Returns without marking itself done while there is no controller, so one assigned later is
// picked up by the next call. After that it does nothing: parameters and runs stay as set up for
// the controller found then.
void Animator::Init() {
    if (initialised || !controller) return;
    initialised = true;
    for (const auto& p : controller->parameters) params[StringToHash(p.name)] = {p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
    runs.assign(controller->layers.size(), {});
    for (size_t l = 0; l < controller->layers.size(); ++l) {
        const AnimatorLayer& layer = controller->layers[l];
        // Content mistakes are reported once, naming the object, and the transition is skipped.
        auto check = [&](const StateTransition& t, const std::string& from) {
            if (layer.FindState(t.to) < 0)
                Log::Error(gameObject()->Path() + ": Animator layer \"" + layer.name + "\" state \"" + from +
                           "\": transition to unknown state \"" + t.to + "\"");
            for (const auto& c : t.conditions)
                if (!params.count(StringToHash(c.parameter)))
                    Log::Error(gameObject()->Path() + ": Animator layer \"" + layer.name + "\" state \"" + from +
                               "\": condition on unknown parameter \"" + c.parameter + "\"");
        };
        for (const auto& s : layer.states) {
            for (const auto& t : s.transitions) check(t, s.name);
            // Written as !(x >= 0) so that NaN is reported too, not just negative numbers;
            // isfinite catches infinity.
            if (!(s.sampleRate >= 0) || !std::isfinite(s.sampleRate))
                Log::Error(gameObject()->Path() + ": Animator layer \"" + layer.name + "\" state \"" + s.name +
                           "\": sampleRate must be 0 (every frame) or a number of samples a second");
        }
        for (const auto& t : layer.anyStateTransitions) check(t, "Any State");
        // With no default named, the first state is used; an unknown name is reported and falls
        // back to the first state as well.
        int def = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
        if (def < 0) {
            Log::Error(gameObject()->Path() + ": Animator layer \"" + layer.name + "\": unknown default state \"" +
                       layer.defaultState + "\"");
            def = 0;
        }
        // A layer without states gets index -1, for which StateOf returns null, and Step and Apply
        // then skip the layer.
        runs[l].current = {layer.states.empty() ? -1 : def, 0};
    }
    // Shows the pose at time 0 before any Step. Layers are applied in order, so where two animate
    // the same property the later one wins.
    for (size_t l = 0; l < runs.size(); ++l) Apply(static_cast<int>(l));
}

// Returns null for any index out of range, including the -1 of an empty layer, so callers test the
// pointer and not the index.
const AnimatorState* Animator::StateOf(int layer, int index) const {
    if (!controller || layer < 0 || layer >= static_cast<int>(controller->layers.size())) return nullptr;
    const auto& states = controller->layers[static_cast<size_t>(layer)].states;
    return index >= 0 && index < static_cast<int>(states.size()) ? &states[static_cast<size_t>(index)] : nullptr;
}

int Animator::layerCount() const { return controller ? static_cast<int>(controller->layers.size()) : 0; }

// The one place where a state change begins. Without a fade, or with no state to fade from, it
// switches and writes the new pose at once; otherwise it only records the target, and Step carries
// the fade on. It indexes runs directly, so callers must have checked the layer and state.
void Animator::Start(int layer, int state, float seconds, float fadeSeconds) {
    LayerRun& run = runs[static_cast<size_t>(layer)];
    if (fadeSeconds <= 0 || run.current.state < 0) {
        run.current = {state, seconds};
        run.fading = false;
        Apply(layer);
        return;
    }
    if (run.fading) run.current = run.next;  // a new fade starts from where the last one was heading
    run.next = {state, seconds};
    run.fading = true;
    run.fadeDuration = fadeSeconds;
    run.fadeElapsed = 0;
}

// Runs Init first so that Play and the cross-fades work before Awake. A bad layer gives -1
// silently, an unknown state gives -1 with a warning, and the callers then leave the run
// untouched.
int Animator::FindPlayableState(const std::string& state, int layer) {
    Init();
    if (layer < 0 || layer >= static_cast<int>(runs.size())) return -1;
    const int index = controller->layers[static_cast<size_t>(layer)].FindState(state);
    if (index < 0) Log::Warning(gameObject()->Path() + ": Animator has no state \"" + state + "\"");
    return index;
}

// The start time is a fraction of the state's length: 0.5 in a 2 second state starts it at 1
// second.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    const int index = FindPlayableState(state, layer);
    if (index < 0) return;
    Start(layer, index, normalizedTime * StateOf(layer, index)->length, 0);
}

// The duration is a fraction of the current state's length, the offset a fraction of the target's.
// Leaving a 2 second state with 0.25 fades for 0.5 seconds; with no current state the duration is
// 0 and Start switches at once.
void Animator::CrossFade(const std::string& state, float normalizedDuration, int layer, float normalizedOffset) {
    const int index = FindPlayableState(state, layer);
    if (index < 0) return;
    const AnimatorState* from = StateOf(layer, runs[static_cast<size_t>(layer)].current.state);
    const float seconds = normalizedDuration * (from ? from->length : 0);
    Start(layer, index, normalizedOffset * StateOf(layer, index)->length, seconds);
}

// Unlike CrossFade, both the duration and the offset are in seconds, whatever the lengths of the
// states.
void Animator::CrossFadeInFixedTime(const std::string& state, float seconds, int layer, float fixedOffset) {
    const int index = FindPlayableState(state, layer);
    if (index < 0) return;
    Start(layer, index, fixedOffset, seconds);
}

namespace {
AnimatorStateInfo InfoOf(const AnimatorState* s, float time) {
    AnimatorStateInfo info;
    if (!s) return info;
    info.name = s->name;
    info.nameHash = StringToHash(s->name);
    info.length = s->length;
    info.loop = s->loop;
    // Not wrapped for loops: 5 seconds into a 2 second state gives 2.5, two whole loops and a
    // half. A state of no length reads as 1, already finished.
    info.normalizedTime = s->length > 0 ? time / s->length : 1.0f;
    return info;
}
}  // namespace

// Does not run Init, being const; before it runs is empty, so the range check returns a default
// info.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(runs.size())) return {};
    const LayerRun& r = runs[static_cast<size_t>(layer)];
    return InfoOf(StateOf(layer, r.current.state), r.current.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    // The fading test matters because run.next keeps its old contents after a fade ends.
    if (layer < 0 || layer >= static_cast<int>(runs.size()) || !runs[static_cast<size_t>(layer)].fading) return {};
    const LayerRun& r = runs[static_cast<size_t>(layer)];
    return InfoOf(StateOf(layer, r.next.state), r.next.time);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(runs.size()) && runs[static_cast<size_t>(layer)].fading;
}

// Looks in the controller and not in runs, so it answers even before Init.
bool Animator::HasState(int layer, int hash) const {
    if (!controller || layer < 0 || layer >= static_cast<int>(controller->layers.size())) return false;
    for (const auto& s : controller->layers[static_cast<size_t>(layer)].states)
        if (StringToHash(s.name) == hash) return true;
    return false;
}

// ---------------------------------------------------------------- parameters

Animator::Param* Animator::Find(int hash) {
    // Without this, a value set before Awake would find no parameter and be lost. Awake's own Init
    // then returns early and does not put the defaults back.
    Init();
    auto it = params.find(hash);
    return it == params.end() ? nullptr : &it->second;
}
// Cannot run Init, so until something else has, every parameter is missing and the getters return
// false or 0.
const Animator::Param* Animator::Find(int hash) const {
    auto it = params.find(hash);
    return it == params.end() ? nullptr : &it->second;
}
void Animator::SetBool(int h, bool v) {
    if (Param* p = Find(h)) p->b = v;
}
bool Animator::GetBool(int h) const {
    const Param* p = Find(h);
    return p && p->b;
}
void Animator::SetInteger(int h, int v) {
    if (Param* p = Find(h)) p->i = v;
}
int Animator::GetInteger(int h) const {
    const Param* p = Find(h);
    return p ? p->i : 0;
}
void Animator::SetFloat(int h, float v) {
    if (Param* p = Find(h)) p->f = v;
}
float Animator::GetFloat(int h) const {
    const Param* p = Find(h);
    return p ? p->f : 0;
}
// A trigger is a bool that stays true until a transition consumes it or ResetTrigger clears it, so
// it may be set well before a transition can use it.
void Animator::SetTrigger(int h) {
    if (Param* p = Find(h)) p->b = true;
}
// The type check keeps this from clearing an ordinary bool parameter.
void Animator::ResetTrigger(int h) {
    if (Param* p = Find(h); p && p->type == AnimatorParameterType::Trigger) p->b = false;
}

// ---------------------------------------------------------------- running

bool Animator::Holds(const StateTransition& t) const {
    // All conditions must hold; a transition with none passes, leaving it to its exit time, if it
    // has one.
    for (const auto& c : t.conditions) {
        const Param* p = Find(StringToHash(c.parameter));
        if (!p) return false;
        // Integers are compared as floats, so one threshold field serves both types; If and IfNot
        // ignore this value and read the bool.
        const float v = p->type == AnimatorParameterType::Float ? p->f : static_cast<float>(p->i);
        switch (c.mode) {
            case ConditionMode::If:
                if (!p->b) return false;
                break;
            case ConditionMode::IfNot:
                if (p->b) return false;
                break;
            case ConditionMode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case ConditionMode::Less:
                if (!(v < c.threshold)) return false;
                break;
            case ConditionMode::Equals:
                if (v != c.threshold) return false;
                break;
            case ConditionMode::NotEqual:
                if (v == c.threshold) return false;
                break;
        }
    }
    return true;
}

// Clears only triggers, so one set trigger pays for one transition, while bools keep their value
// for later tests.
void Animator::Consume(const StateTransition& t) {
    for (const auto& c : t.conditions)
        if (Param* p = Find(StringToHash(c.parameter)); p && p->type == AnimatorParameterType::Trigger) p->b = false;
}

// prevNorm is the normalized time before this step, needed to tell whether an exit time was
// crossed in it. Any-state transitions come before the state's own, each in list order, and the
// first one taken ends the search.
bool Animator::TryTransitions(int layer, float prevNorm) {
    LayerRun& run = runs[static_cast<size_t>(layer)];
    const AnimatorLayer& L = controller->layers[static_cast<size_t>(layer)];
    const AnimatorState* cur = StateOf(layer, run.current.state);
    if (!cur) return false;
    // A state of no length counts as being at 1, and Step passes 0 as prevNorm for it, so an exit
    // time above 0 and up to 1 counts as crossed on every step.
    const float norm = cur->length > 0 ? run.current.time / cur->length : 1.0f;
    auto take = [&](const StateTransition& t) {
        const int to = L.FindState(t.to);
        if (to < 0) return false;
        if (t.hasExitTime) {
            // Exit time passed this frame (for a looping state: in any loop).
            float target = t.exitTime;
            // An exit time below 1 repeats in each loop: with 0.75, a step from 2.6 to 2.8 crosses
            // 2.75. A step from 2.9 to 3.8 starts past that one, so the next line also tries 3.75.
            // From 1 up, the exit time counts loops from the start and is crossed once.
            if (cur->loop && t.exitTime < 1) target = std::floor(prevNorm) + t.exitTime;
            if (!(prevNorm < target && norm >= target) && !(cur->loop && t.exitTime < 1 && prevNorm < target + 1 && norm >= target + 1))
                return false;
        }
        // Tested before Consume, so a trigger is not used up by a transition that another
        // condition holds back.
        if (!Holds(t)) return false;
        Consume(t);
        const AnimatorState* dest = StateOf(layer, to);
        // A duration that is not fixed is a fraction of the length of the state being left: 0.1 of
        // 3 seconds fades for 0.3.
        const float seconds = t.hasFixedDuration ? t.duration : t.duration * cur->length;
        Start(layer, to, t.offset * dest->length, seconds);
        return true;
    };
    // Skips transitions into the current state, which would otherwise restart it for as long as
    // their conditions hold.
    for (const auto& t : L.anyStateTransitions)
        if (L.FindState(t.to) != run.current.state && take(t)) return true;
    for (const auto& t : cur->transitions)
        if (take(t)) return true;
    return false;
}

void Animator::FireEvents(const AnimatorState& s, float from, float to) {
    // Time that stands still or runs backwards fires nothing.
    if (s.events.empty() || to <= from) return;
    for (const auto& e : s.events) {
        // Every passage of the event's time in (from, to], counting loops.
        float first = e.time;
        // Finds the first passage after from. With length 2, an event at 0.5 and from 3,
        // floor(1.25 + 1) is 2 loops, giving 4.5.
        if (s.loop && s.length > 0) first = e.time + std::floor((from - e.time) / s.length + 1) * s.length;
        for (float at = first; at <= to; at += s.length) {
            // The range leaves out its start, so in a state that does not loop the second test is
            // what lets an event at time 0 fire on the first step.
            if (at > from || (from == 0 && at == 0)) {
                for (const auto& c : gameObject()->components()) {
                    const TypeInfo* info = ComponentRegistry::Find(std::type_index(typeid(*c)));
                    const MethodInfo* m = info ? info->FindMethod(e.functionName) : nullptr;
                    // Every component whose registered type has the method is called; the others
                    // are passed over without a message.
                    if (!m) continue;
                    // The method's parameter type decides which of the event's values is sent; for
                    // a type not listed the argument stays null.
                    Json arg;
                    if (m->argType == std::type_index(typeid(std::string))) arg = e.stringParameter;
                    else if (m->argType == std::type_index(typeid(int))) arg = e.intParameter;
                    else if (m->argType == std::type_index(typeid(float))) arg = e.floatParameter;
                    else if (m->argType == std::type_index(typeid(AnimationEvent)))
                        arg = {{"time", e.time}, {"functionName", e.functionName}, {"stringParameter", e.stringParameter},
                               {"intParameter", e.intParameter}, {"floatParameter", e.floatParameter}};
                    m->call(c.get(), arg);
                }
            }
            // Without a length, adding it would never move at past to and the loop would not end.
            if (!s.loop || s.length <= 0) break;
        }
    }
}

void Animator::Step(float dt) {
    Init();
    if (!controller) return;
    dt *= speed;
    for (size_t l = 0; l < runs.size(); ++l) {
        const int layer = static_cast<int>(l);
        LayerRun& run = runs[l];
        const AnimatorState* cur = StateOf(layer, run.current.state);
        if (!cur) continue;
        const float before = run.current.time;
        run.current.time += dt * cur->speed;
        FireEvents(*cur, before, run.current.time);
        // No transitions are tried during a fade. Both states keep advancing, each at its own
        // speed, while the fade itself follows only the animator's speed.
        if (run.fading) {
            const AnimatorState* next = StateOf(layer, run.next.state);
            const float nb = run.next.time;
            run.next.time += dt * (next ? next->speed : 1);
            if (next) FireEvents(*next, nb, run.next.time);
            run.fadeElapsed += dt;
            if (run.fadeElapsed >= run.fadeDuration) {
                // The next state takes over with the time it gathered during the fade, so its
                // motion goes on without a jump.
                run.current = run.next;
                run.fading = false;
            }
        } else {
            TryTransitions(layer, cur->length > 0 ? before / cur->length : 0);
        }
        Apply(layer);
    }
}

namespace {
// A rate that Init reports as an error counts as not sampled, so such a state is evaluated on
// every frame.
bool Sampled(const AnimatorState& s) { return s.sampleRate > 0 && std::isfinite(s.sampleRate); }

// Whether the state's values still change with its time (a held pose does not).
bool Moves(const AnimatorState& s, float time) {
    // A curve with a single key is constant, so it does not count as movement.
    bool varies = false;
    for (const auto& c : s.curves) varies = varies || c.keys.size() > 1;
    return varies && (s.loop || time < s.length);
}

// Turns running time into the time the curves are read at. Past the end a loop wraps and other
// states hold their last pose. At 10 samples a second, 0.37 is read as 0.3.
float SampleTime(const AnimatorState& s, float t) {
    if (s.length <= 0) return 0;
    float at = s.loop ? std::fmod(std::max(t, 0.0f), s.length) : Mathf::Clamp(t, 0, s.length);
    // A sampled state holds each sample until the next one (a small allowance for time that lands on a
    // sample a hair early).
    if (Sampled(s)) at = std::floor(at * s.sampleRate + 1e-4f) / s.sampleRate;
    return at;
}
}  // namespace

// Returns 0 when the picture may change on every frame, infinity when no change lies ahead, and
// otherwise the shortest wait among the layers, in seconds of the animator's own clock.
float Animator::SecondsToNextChange() const {
    if (!controller || !initialised) return 0;
    float soonest = std::numeric_limits<float>::infinity();
    for (size_t l = 0; l < runs.size(); ++l) {
        const LayerRun& run = runs[l];
        const AnimatorState* cur = StateOf(static_cast<int>(l), run.current.state);
        if (!cur) continue;
        if (run.fading) return 0;  // a cross-fade blends on every frame
        // State time gained per second of that clock; dividing a distance in state time by it
        // gives the wait.
        const float rate = speed * cur->speed;
        if (!(rate > 0)) continue;  // stopped (or running backwards, which sampling does not cover)
        // A transition at an exit time still to come changes the state then.
        for (const auto& t : cur->transitions) {
            if (!t.hasExitTime || cur->length <= 0) continue;
            float at = t.exitTime * cur->length;
            // Moves to the next loop's crossing, as FireEvents does: length 2, exit time 0.5 and
            // current time 3.5 give 5, so 1.5 remain.
            if (cur->loop && t.exitTime < 1)
                at += std::floor((run.current.time - at) / cur->length + 1) * cur->length;
            if (at > run.current.time) soonest = std::min(soonest, (at - run.current.time) / rate);
        }
        if (!Moves(*cur, run.current.time)) continue;
        if (!Sampled(*cur)) return 0;
        const float sample = 1.0f / cur->sampleRate;
        // With 10 samples a second and time 0.37 the next sample is at 0.4, 0.03 away, or 0.015
        // seconds at rate 2. The allowance matches SampleTime's, so a sample already shown is not
        // waited for again.
        const float next = (std::floor(run.current.time / sample + 1e-4f) + 1.0f) * sample;
        soonest = std::min(soonest, (next - run.current.time) / rate);
    }
    return soonest;
}

void Animator::Update() {
    Step(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    // A sampled animation tells the window's loop when it next changes the picture, so the loop may rest
    // until then. One that changes on every frame asks nothing: where it is on screen the picture itself
    // shows it moving, and off screen (a goal's flag far away) it must not keep the loop awake.
    const float next = SecondsToNextChange();
    if (!(next > 0) || next == std::numeric_limits<float>::infinity()) return;
    // The wait is in scaled time but the loop rests in real time: 0.1 at a time scale of 0.5 takes
    // 0.2 seconds. At scale 0 the clock stands still, so no wake is asked for.
    const float scale = unscaledTime ? 1.0f : Time::timeScale();
    if (scale > 0) FrameRest::WakeWithin(next / scale);
}

namespace {

void Write(GameObject* go, AnimatedProperty prop, const Vector4& v) {
    Transform& t = go->transform();
    switch (prop) {
        case AnimatedProperty::Position:
            // A RectTransform is placed by its anchored position, and the curve's z is unused.
            if (auto* rt = go->GetComponent<RectTransform>()) {
                rt->SetAnchoredPosition({v.x, v.y});
            } else {
                t.setLocalPosition({v.x, v.y, v.z});
            }
            break;
        // A z of 0 is taken as 1, so a curve that gives only x and y does not flatten the object.
        case AnimatedProperty::Scale: t.setLocalScale({v.x, v.y, v.z == 0 ? 1.0f : v.z}); break;
        case AnimatedProperty::Rotation: t.setLocalRotation(RotationZ(v.x)); break;
        case AnimatedProperty::Alpha:
            // Only the first of these found is written, so an object with a CanvasGroup fades
            // through it and its own graphic's colour is left alone.
            if (auto* g = go->GetComponent<CanvasGroup>()) g->alpha = v.x;
            else if (auto* gr = go->GetComponent<Graphic>()) gr->color.a = v.x;
            else if (auto* r = go->GetComponent<Renderer>()) r->color.a = v.x;
            break;
        case AnimatedProperty::Color: {
            const Color c{v.x, v.y, v.z, v.w};
            if (auto* gr = go->GetComponent<Graphic>()) gr->color = c;
            else if (auto* r = go->GetComponent<Renderer>()) r->color = c;
            break;
        }
        case AnimatedProperty::Active:
            // Calls SetActive only on a real change, since this runs on every step.
            if (go->activeSelf() != (v.x > 0.5f)) go->SetActive(v.x > 0.5f);
            break;
    }
}
}  // namespace

void Animator::Apply(int layer) {
    const LayerRun& run = runs[static_cast<size_t>(layer)];
    const AnimatorState* cur = StateOf(layer, run.current.state);
    if (!cur) return;
    const AnimatorState* next = run.fading ? StateOf(layer, run.next.state) : nullptr;
    // The next state's share of the blend: 0.1 seconds into a 0.4 second fade gives 0.25. Without
    // a fade it is 0.
    const float w = next && run.fadeDuration > 0 ? Mathf::Clamp01(run.fadeElapsed / run.fadeDuration) : 0.0f;
    // Paths start at the animator's own object, and an empty one means that object. They are
    // looked up on each Apply, and a curve whose object is not found is skipped.
    auto target = [&](const std::string& path) -> GameObject* {
        if (path.empty()) return gameObject();
        Transform* t = transform().Find(path);
        return t ? t->gameObject() : nullptr;
    };
    const float tc = SampleTime(*cur, run.current.time);
    for (const auto& c : cur->curves) {
        GameObject* go = target(c.path);
        if (!go) continue;
        Vector4 v = c.Evaluate(tc);
        // A property that only the current state animates keeps its full value through the fade;
        // once the fade ends this layer stops writing it, and it stays as last set.
        if (next) {
            for (const auto& n : next->curves)
                if (n.path == c.path && n.property == c.property) {
                    const Vector4 nv = n.Evaluate(SampleTime(*next, run.next.time));
                    // Being active cannot be blended, so it switches halfway through the fade.
                    // Other values are mixed: from 2 to 10 at 0.25 gives 4.
                    v = c.property == AnimatedProperty::Active ? (w >= 0.5f ? nv : v) : v + (nv - v) * w;
                }
        }
        Write(go, c.property, v);
    }
    if (!next) return;
    // Properties only the next state animates take its values at once.
    for (const auto& n : next->curves) {
        bool shared = false;
        for (const auto& c : cur->curves) shared = shared || (c.path == n.path && c.property == n.property);
        // Shared properties were already written blended above; writing them here would replace
        // the blend with the next state's full value.
        if (shared) continue;
        if (GameObject* go = target(n.path)) Write(go, n.property, n.Evaluate(SampleTime(*next, run.next.time)));
    }
}

}  // namespace Engine
