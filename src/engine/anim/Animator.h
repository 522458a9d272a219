// Animator: runs an animation state machine (AnimatorController) on its object. Every frame each
// layer advances its current state (and, during a cross-fade, the next one, blending the two by the
// fade's progress), fires the animation events passed, takes the first transition whose conditions
// hold (triggers are used up by it), and writes the keyframed properties to the objects. Code plays
// or cross-fades to states by name, sets parameters by name or hash, and reads the current state
// and its normalised time (seconds ÷ length: it keeps growing past 1, a looping state's count of
// loops in its integer part). Runs on game time, or real time with unscaledTime. A state may sample its
// curves a set number of times a second instead of on every frame (AnimatorState::sampleRate).
#pragma once
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct AnimatorStateInfo {
    int nameHash = 0;
    std::string name;
    float normalizedTime = 0;
    float length = 0;  // seconds
    bool loop = false;
    bool IsName(const std::string& n) const { return n == name; }
};

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    bool unscaledTime = false;
    float speed = 1;

    // --- states ---
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    void CrossFade(const std::string& state, float normalizedDuration, int layer = 0, float normalizedOffset = 0);
    void CrossFadeInFixedTime(const std::string& state, float seconds, int layer = 0, float fixedOffset = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateHash) const;
    int layerCount() const;

    // --- parameters (unknown names are ignored, as missing content must not crash the game) ---
    void SetBool(const std::string& n, bool v) { SetBool(StringToHash(n), v); }
    void SetBool(int hash, bool v);
    bool GetBool(const std::string& n) const { return GetBool(StringToHash(n)); }
    bool GetBool(int hash) const;
    void SetInteger(const std::string& n, int v) { SetInteger(StringToHash(n), v); }
    void SetInteger(int hash, int v);
    int GetInteger(const std::string& n) const { return GetInteger(StringToHash(n)); }
    int GetInteger(int hash) const;
    void SetFloat(const std::string& n, float v) { SetFloat(StringToHash(n), v); }
    void SetFloat(int hash, float v);
    float GetFloat(const std::string& n) const { return GetFloat(StringToHash(n)); }
    float GetFloat(int hash) const;
    void SetTrigger(const std::string& n) { SetTrigger(StringToHash(n)); }
    void SetTrigger(int hash);
    void ResetTrigger(const std::string& n) { ResetTrigger(StringToHash(n)); }
    void ResetTrigger(int hash);

    // Advances the machine by `seconds` (the frame does it with the frame's time).
    void Step(float seconds);
    // Seconds of the animator's clock until its values next change: 0 when they change on every frame
    // (an unsampled state in motion, a cross-fade), infinity when they hold (a finished pose, a stopped
    // clock). Each frame the animator tells the window's loop (FrameRest) when that is.
    float SecondsToNextChange() const;

    void Awake() override;
    void Update() override;

private:
    struct Param {
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        float time = 0;  // seconds into the state
    };
    struct LayerRun {
        Playing current, next;
        bool fading = false;
        float fadeDuration = 0, fadeElapsed = 0;  // seconds
    };
    void Init();
    const AnimatorState* StateOf(int layer, int index) const;
    void Start(int layer, int state, float seconds, float fadeSeconds);
    // Index of `state` on `layer`, or −1 (with a warning for an unknown state, silently for a bad layer).
    int FindPlayableState(const std::string& state, int layer);
    bool Holds(const StateTransition& t) const;
    void Consume(const StateTransition& t);
    bool TryTransitions(int layer, float prevNorm);
    void FireEvents(const AnimatorState& s, float from, float to);
    void Apply(int layer);
    Param* Find(int hash);
    const Param* Find(int hash) const;

    std::map<int, Param> params;
    std::vector<LayerRun> runs;
    bool initialised = false;
};

}  // namespace Engine
