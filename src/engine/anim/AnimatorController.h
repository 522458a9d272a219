// AnimatorController: the content of an animation state machine. Parameters (float, int, bool,
// trigger); layers, each with states and a default state; a state has a length (seconds), a speed,
// looping, keyframed properties of the object or of a child found by path (position, scale,
// rotation about z in degrees, alpha, colour, active) sampled on every frame or a set number of times
// a second, animation events at times in seconds, and transitions to other states on parameter
// conditions and/or at an exit time (normalised), with a cross-fade duration (normalised to the source state's length, or fixed seconds). Each layer may
// also have transitions from any state. Given as JSON, inline or by address.
#pragma once
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace Engine {

enum class AnimatedProperty { Position, Scale, Rotation, Alpha, Color, Active };
enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// One keyframe: content gives [time, value]; the value is a number, a boolean, a vector or a colour.
struct AnimationKey {
    float time = 0;  // seconds from the start of the state
    Vector4 value{0, 0, 0, 0};
};

struct AnimationCurveBinding {
    std::string path;  // "" : the animator's own object
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimationKey> keys;  // in time order; linear in between, held past the ends
    Vector4 Evaluate(float seconds) const;
};

struct AnimationEvent {
    float time = 0;  // seconds from the start of the state
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
};

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct StateTransition {
    std::string to;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;            // normalised time of the source state
    float duration = 0;            // cross-fade: normalised (× source length) or seconds
    bool hasFixedDuration = false;
    float offset = 0;              // normalised start time in the target state
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds
    float speed = 1;
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;
    std::vector<AnimationEvent> events;
    std::vector<StateTransition> transitions;
    // How many times a second of the state's own time its curves are sampled (the values hold in
    // between); 0: on every frame. A slow pulse reads as smooth at 15 or so, and frames in between
    // then change nothing on screen (a window's loop rests through them).
    float sampleRate = 0;
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;  // "": the first state
    std::vector<AnimatorState> states;
    std::vector<StateTransition> anyStateTransitions;
    int FindState(const std::string& n) const;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

// The hash by which parameters and states are looked up (32-bit FNV-1a of the name).
int StringToHash(const std::string& name);

}  // namespace Engine
