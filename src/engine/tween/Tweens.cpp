/*
 * Runs float tweens kept in reusable slots and addressed by handles that go stale when a tween
 * ends. To fills a slot and appends it to a start-order list; Update walks that list once per
 * frame, advances each live tween, passes the eased value to its setter and releases it after its
 * last loop. Setters and completion callbacks may start or kill tweens, so slots are looked up
 * again by index and generation rather than trusted across calls. The vector and colour forms are
 * float tweens over progress 0 to 1.
 */
#include "engine/tween/Tweens.h"

#include <vector>

namespace Engine {
namespace {

struct Tween {
    uint32_t generation = 1;
    bool active = false;
    ObjectId target;
    float from = 0, to = 0, duration = 0, elapsed = 0;
    int loopsDone = 0;
    std::function<void(float)> setter;
    TweenSettings settings;
};

struct State {
    // Slot 0 is a placeholder that is never handed out, so a handle of value 0 can't name a tween.
    std::vector<Tween> slots = std::vector<Tween>(1);
    std::vector<uint32_t> freeSlots;
    // Entries of ended tweens stay until the end of Update; the generation tells them from a newer
    // tween in the same slot.
    std::vector<std::pair<uint32_t, uint32_t>> order;  // (slot, generation) of tweens in start order
    size_t active = 0;
};
State& S() {
    static State s;
    return s;
}

// Slot in the low half, generation in the high half: slot 3, generation 2 packs to
// 0x0000000200000003.
uint64_t Pack(uint32_t i, uint32_t g) { return (static_cast<uint64_t>(g) << 32) | i; }

Tween* Get(TweenHandle h) {
    uint32_t i = static_cast<uint32_t>(h.value & 0xffffffffu);
    uint32_t g = static_cast<uint32_t>(h.value >> 32);
    State& s = S();
    if (i == 0 || i >= s.slots.size() || s.slots[i].generation != g || !s.slots[i].active) return nullptr;
    return &s.slots[i];
}

void Release(uint32_t i) {
    State& s = S();
    Tween& t = s.slots[i];
    if (!t.active) return;
    t.active = false;
    t.setter = nullptr;
    t.settings = {};
    // Makes every handle and order entry of the ended tween stale before the slot is reused.
    ++t.generation;
    s.freeSlots.push_back(i);
    --s.active;
}

// A zero duration counts as full progress. Odd Yoyo loops run the curve from its end: at a quarter
// of the second loop, p = 0.25 is evaluated as 0.75.
float ValueAt(const Tween& t, float elapsed) {
    float p = t.duration > 0 ? elapsed / t.duration : 1.0f;
    bool backwards = t.settings.loopType == LoopType::Yoyo && (t.loopsDone % 2 == 1);
    float e = Evaluate(t.settings.ease, backwards ? 1 - p : p);
    return t.from + (t.to - t.from) * e;
}

}  // namespace

TweenHandle Tweens::To(Object* target, float from, float to, float duration, std::function<void(float)> setter,
                       TweenSettings settings) {
    State& s = S();
    uint32_t i;
    if (!s.freeSlots.empty()) {
        i = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        i = static_cast<uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    Tween& t = s.slots[i];
    t.active = true;
    // The id is kept instead of the pointer, so Update can notice a destroyed target by a failed
    // lookup.
    t.target = target ? target->id() : ObjectId{};
    t.from = from;
    t.to = to;
    t.duration = duration;
    // The delay is negative elapsed time: with 0.5 s of delay and 0.2 s frames it goes -0.3, -0.1,
    // 0.1, and the setter first runs on the third frame.
    t.elapsed = -settings.delay;
    t.loopsDone = 0;
    t.setter = std::move(setter);
    t.settings = std::move(settings);
    ++s.active;
    s.order.push_back({i, t.generation});
    if (t.settings.delay <= 0) t.setter(from);
    return TweenHandle{Pack(i, t.generation)};
}

TweenHandle Tweens::ToVector(Object* target, Vector3 from, Vector3 to, float duration,
                             std::function<void(const Vector3&)> setter, TweenSettings settings) {
    // Progress 0..1 through the curve; the endpoints are mixed here so the curve applies once.
    Ease ease = settings.ease;
    settings.ease = Ease::Linear;
    return To(target, 0, 1, duration, [=](float p) { setter(glm::mix(from, to, Evaluate(ease, p))); }, std::move(settings));
}

TweenHandle Tweens::ToColor(Object* target, Color from, Color to, float duration, std::function<void(const Color&)> setter,
                            TweenSettings settings) {
    Ease ease = settings.ease;
    // With the inner tween linear, p arrives uneased. Otherwise InQuad at 0.5 would be squared
    // twice, giving 0.0625 instead of 0.25.
    settings.ease = Ease::Linear;
    return To(target, 0, 1, duration, [=](float p) { setter(Lerp(from, to, Evaluate(ease, p))); }, std::move(settings));
}

void Tweens::Kill(TweenHandle handle, bool complete) {
    Tween* t = Get(handle);
    if (!t) return;
    uint32_t i = static_cast<uint32_t>(handle.value & 0xffffffffu);
    if (complete) {
        // Both callbacks are copied out because Release clears them; they then run with the tween
        // already inactive.
        auto setter = t->setter;
        auto done = t->settings.onComplete;
        // An even number of Yoyo loops finishes where it began, so completing a tween with loops =
        // 2 jumps to `from`.
        float end = t->settings.loopType == LoopType::Yoyo && t->settings.loops > 0 && t->settings.loops % 2 == 0 ? t->from : t->to;
        Release(i);
        if (setter) setter(end);
        if (done) done();
        return;
    }
    Release(i);
}

bool Tweens::IsActive(TweenHandle handle) { return Get(handle) != nullptr; }

// Ends the target's tweens without a last value or onComplete, and returns how many there were.
int Tweens::KillTarget(Object* target) {
    if (!target) return 0;
    State& s = S();
    int n = 0;
    for (auto [i, g] : s.order)
        if (s.slots[i].active && s.slots[i].generation == g && s.slots[i].target == target->id()) {
            Release(i);
            ++n;
        }
    return n;
}

size_t Tweens::ActiveCount() { return S().active; }

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    State& s = S();
    const size_t n = s.order.size();  // tweens started by callbacks wait for the next frame
    for (size_t k = 0; k < n; ++k) {
        auto [i, g] = s.order[k];
        Tween* t = &s.slots[i];
        if (!t->active || t->generation != g) continue;
        if (t->target && !Object::Find(t->target)) {
            Release(i);
            continue;
        }
        float dt = t->settings.unscaled ? unscaledDeltaTime : deltaTime;
        t->elapsed += dt;
        if (t->elapsed < 0) continue;
        if (t->elapsed < t->duration) {
            t->setter(ValueAt(*t, t->elapsed));
            continue;
        }
        // A loop (or the whole tween) ends this frame.
        t->setter(ValueAt(*t, t->duration));
        // The setter may have started tweens and grown the slot vector, which moves its elements,
        // so the pointer is taken afresh.
        t = &s.slots[i];
        if (!t->active || t->generation != g) continue;  // killed by its own setter
        t->loopsDone++;
        if (t->settings.loops < 0 || t->loopsDone < t->settings.loops) {
            // Time past the end carries into the next loop: 1.1 s of a 1 s loop starts it at 0.1.
            // If more than a whole loop is left over, it restarts at 0, so one frame finishes at
            // most one loop.
            t->elapsed -= t->duration;
            if (t->elapsed > t->duration) t->elapsed = 0;
            continue;
        }
        // Taken out before Release clears the settings; the callback then sees the tween as ended
        // and may reuse its slot.
        auto done = std::move(t->settings.onComplete);
        Release(i);
        if (done) done();
    }
    // Drop finished tweens from the order list.
    size_t w = 0;
    // Compacts in place and keeps start order, including tweens added during this update.
    for (size_t k = 0; k < s.order.size(); ++k)
        if (s.slots[s.order[k].first].active && s.slots[s.order[k].first].generation == s.order[k].second)
            s.order[w++] = s.order[k];
    s.order.resize(w);
}

void Tweens::Reset() { S() = State{}; }

}  // namespace Engine
