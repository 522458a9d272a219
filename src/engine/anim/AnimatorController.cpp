/*
 * Turns animation content in JSON into the controller structs and answers the lookups made on
 * them. The registrations tie the names used in content to enum values and members, while a
 * keyframe gets its own FromJson because content writes it as a pair whose value has several
 * forms, all stored in one Vector4. After loading, FindState and StringToHash work on names and
 * Evaluate works on the loaded keys. None of these functions keeps state between calls.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Registry.h"

// These strings are what content spells, so changing one breaks content that uses it, while the
// C++ enumerators can be renamed freely.
ENGINE_ENUM_NAMES(Engine::AnimatedProperty, {"position", Engine::AnimatedProperty::Position},
                  {"scale", Engine::AnimatedProperty::Scale}, {"rotation", Engine::AnimatedProperty::Rotation},
                  {"alpha", Engine::AnimatedProperty::Alpha}, {"color", Engine::AnimatedProperty::Color},
                  {"active", Engine::AnimatedProperty::Active});
ENGINE_ENUM_NAMES(Engine::AnimatorParameterType, {"Float", Engine::AnimatorParameterType::Float},
                  {"Int", Engine::AnimatorParameterType::Int}, {"Bool", Engine::AnimatorParameterType::Bool},
                  {"Trigger", Engine::AnimatorParameterType::Trigger});
ENGINE_ENUM_NAMES(Engine::ConditionMode, {"If", Engine::ConditionMode::If}, {"IfNot", Engine::ConditionMode::IfNot},
                  {"Greater", Engine::ConditionMode::Greater}, {"Less", Engine::ConditionMode::Less},
                  {"Equals", Engine::ConditionMode::Equals}, {"NotEqual", Engine::ConditionMode::NotEqual});

namespace Engine {

void FromJson(const Json& j, AnimationKey& out, LoadContext& ctx) {
    // The size is tested before j[0] is read, since indexing a const JSON array past its end is
    // undefined.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number())
        throw ContentError("a keyframe is [time, value], got " + j.dump());
    // The time is stored before the value is checked, so after a throw further down `out` is half
    // filled and must be discarded.
    out.time = j[0].get<float>();
    const Json& v = j[1];
    // Single values go in x alone: true becomes {1, 0, 0, 0} and 0.5 becomes {0.5, 0, 0, 0}.
    if (v.is_boolean()) out.value = {v.get<bool>() ? 1.0f : 0.0f, 0, 0, 0};
    else if (v.is_number()) out.value = {v.get<float>(), 0, 0, 0};
    else if (v.is_string()) {
        Color c;
        FromJson(v, c, ctx);
        // Same component order as a four-number array, so both spellings of a colour give the same
        // layout.
        out.value = {c.r, c.g, c.b, c.a};
    } else if (v.is_array() && v.size() >= 2 && v.size() <= 4) {
        out.value = {0, 0, 0, v.size() == 4 ? 0.0f : 0.0f};
        for (size_t i = 0; i < v.size(); ++i) {
            // Without this test a string among the numbers would raise the JSON library's own type
            // error instead of a ContentError quoting the value.
            if (!v[i].is_number()) throw ContentError("a keyframe value must hold numbers, got " + v.dump());
            out.value[static_cast<int>(i)] = v[i].get<float>();
        }
    } else {
        // Null, objects and arrays of one or more than four elements end here.
        throw ContentError("a keyframe value is a number, a boolean, a vector or a colour, got " + v.dump());
    }
}

REGISTER_DATA(AnimationCurveBinding, "AnimationCurve") {
    t.Field("path", &AnimationCurveBinding::path);
    t.Field("property", &AnimationCurveBinding::property);
    t.Field("keys", &AnimationCurveBinding::keys);
}
REGISTER_DATA(AnimationEvent, "AnimationEvent") {
    t.Field("time", &AnimationEvent::time);
    t.Field("functionName", &AnimationEvent::functionName);
    t.Field("stringParameter", &AnimationEvent::stringParameter);
    t.Field("intParameter", &AnimationEvent::intParameter);
    t.Field("floatParameter", &AnimationEvent::floatParameter);
}
REGISTER_DATA(TransitionCondition, "TransitionCondition") {
    t.Field("parameter", &TransitionCondition::parameter);
    t.Field("mode", &TransitionCondition::mode);
    t.Field("threshold", &TransitionCondition::threshold);
}
REGISTER_DATA(StateTransition, "StateTransition") {
    // The target is held as a name, not an index: states can be reordered freely, but renaming one
    // means updating the transitions that lead to it.
    t.Field("to", &StateTransition::to);
    t.Field("conditions", &StateTransition::conditions);
    t.Field("hasExitTime", &StateTransition::hasExitTime);
    t.Field("exitTime", &StateTransition::exitTime);
    t.Field("duration", &StateTransition::duration);
    t.Field("hasFixedDuration", &StateTransition::hasFixedDuration);
    t.Field("offset", &StateTransition::offset);
}
REGISTER_DATA(AnimatorState, "AnimatorState") {
    t.Field("name", &AnimatorState::name);
    t.Field("length", &AnimatorState::length);
    t.Field("speed", &AnimatorState::speed);
    t.Field("loop", &AnimatorState::loop);
    t.Field("sampleRate", &AnimatorState::sampleRate);
    t.Field("curves", &AnimatorState::curves);
    t.Field("events", &AnimatorState::events);
    t.Field("transitions", &AnimatorState::transitions);
}
REGISTER_DATA(AnimatorLayer, "AnimatorLayer") {
    t.Field("name", &AnimatorLayer::name);
    t.Field("defaultState", &AnimatorLayer::defaultState);
    t.Field("states", &AnimatorLayer::states);
    t.Field("anyStateTransitions", &AnimatorLayer::anyStateTransitions);
}
REGISTER_DATA(AnimatorParameter, "AnimatorParameter") {
    t.Field("name", &AnimatorParameter::name);
    t.Field("parameterType", &AnimatorParameter::type);  // "type" is taken by content for type names
    t.Field("defaultFloat", &AnimatorParameter::defaultFloat);
    t.Field("defaultInt", &AnimatorParameter::defaultInt);
    t.Field("defaultBool", &AnimatorParameter::defaultBool);
}
REGISTER_DATA(AnimatorController, "AnimatorController") {
    t.Field("parameters", &AnimatorController::parameters);
    t.Field("layers", &AnimatorController::layers);
}

int StringToHash(const std::string& name) {
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps non-ASCII characters from being sign-extended, which would
    // change the hash. The multiplication wraps modulo 2^32, as the algorithm requires.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Hashes above 2147483647 come out negative, so a negative result is an ordinary hash and no
    // error mark.
    return static_cast<int>(h);
}

// Linear, case-sensitive search; with duplicate names the first state wins. Test for −1 before
// using the result as an index.
int AnimatorLayer::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

Vector4 AnimationCurveBinding::Evaluate(float t) const {
    if (keys.empty()) return {0, 0, 0, 0};
    // From here on t lies after the first key, so the loop can start at 1 and read keys[i - 1].
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after t closes the segment, which relies on time order. Two keys at
        // the same time between others make a step: the earlier one's value holds up to and at
        // that time, the later one's applies just after.
        if (t <= keys[i].time) {
            const AnimationKey& a = keys[i - 1];
            const AnimationKey& b = keys[i];
            const float span = b.time - a.time;
            // With keys at 1 s (value 10) and 3 s (value 20), t = 1.5 gives f = 0.5 / 2 = 0.25 and
            // a result of 12.5.
            const float f = span > 0 ? (t - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * f;
        }
    }
    // A NaN time fails each comparison above and gets the last key's value.
    return keys.back().value;
}

}  // namespace Engine
