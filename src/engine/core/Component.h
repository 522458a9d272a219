// Component: a behaviour attached to a GameObject. The frame loop calls its hooks: Awake (once, when
// its object first becomes active), OnEnable/OnDisable (on every activation change), Start (once,
// before its first Update), Update, LateUpdate (after all per-frame work), FixedUpdate (every physics
// step), OnGUI (every overlay pass), OnDestroy, contact reports and application pause.
// Only the hooks a class overrides are called: AddComponent<T> records them (see HookMaskOf).
#pragma once
#include "engine/core/Object.h"

#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

enum HookBits : uint32_t {
    HookUpdate = 1u << 0,
    HookLateUpdate = 1u << 1,
    HookFixedUpdate = 1u << 2,
    HookGUI = 1u << 3,
};
constexpr int kHookListCount = 4;

class Component : public Object {
public:
    GameObject* gameObject() const { return owner; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return isEnabled; }
    void setEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- hooks (public so that AddComponent<T> can see which ones T overrides) ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Contact reports (sent to the collider's object and its body's object).
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    // The registered type name ("FadeManager"), or "" for a type that is not in the registry.
    const std::string& TypeName() const;

    uint32_t hookMask() const { return hooks; }
    // Handles of the routines this component owns (kept by the scheduler).
    std::vector<uint64_t>& ownedRoutines() { return routines; }

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;
    GameObject* owner = nullptr;
    uint32_t hooks = 0;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran without a matching OnDisable yet
    int32_t listSlot[kHookListCount] = {-1, -1, -1, -1};
    std::vector<uint64_t> routines;  // handles of routines owned by this component
};

// Which hooks T overrides: a member pointer to a hook that T does not redeclare has Component's type.
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) m |= HookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) m |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), decltype(&Component::OnGUI)>) m |= HookGUI;
    return m;
}

}  // namespace Engine
