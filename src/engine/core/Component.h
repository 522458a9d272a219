// Component: a behaviour attached to a GameObject. The frame loop calls its hooks: Awake (once, when
// its object first becomes active), OnEnable/OnDisable (on every activation change), Start (once,
// before its first Update), Update, LateUpdate (after all per-frame work), FixedUpdate (every physics
// step), OnGUI (every overlay pass), OnDestroy, contact reports and application pause.
// Only the hooks a class overrides are called: AddComponent<T> records them (see HookMaskOf).
#pragma once
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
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
    // Not a list the frame loop walks: the contact reports skip objects where nothing listens.
    HookTriggerStay = 1u << 4,
};
constexpr int kHookListCount = 4;

// Concrete component classes numbered as they are met, 1, 2, ... (so that "is this component a T?"
// can be answered from a table: a dynamic_cast that fails compares type names all the way up).
struct ComponentKinds {
    static uint32_t Of(const std::type_info& concrete);
};

class Component : public Object {
public:
    ~Component() override;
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
    // A small number for this component's concrete class (the same for every component of the class).
    uint32_t kind() const {
        if (!kindNumber) kindNumber = ComponentKinds::Of(typeid(*this));
        return kindNumber;
    }
    // Handles of the routines this component owns (kept by the scheduler). The list is kept aside
    // (few components have routines) and made on first use; DropRoutineList lets an empty one go.
    std::vector<uint64_t>& ownedRoutines();
    void DropRoutineList();
    bool ownsRoutines() const { return hasRoutines; }

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;
    // (The hooks and flags first: they fit in the room the base leaves at its end. A component is 56
    // bytes before its own fields, and a stage file may hold half a million.)
    uint8_t hooks = 0;
    bool isEnabled : 1 = true;
    bool awoken : 1 = false;
    bool started : 1 = false;
    bool enabledCalled : 1 = false;  // OnEnable ran without a matching OnDisable yet
    // Set just before the component is deleted: while its destructors run its class changes, so it is
    // cast the long way.
    bool deleting : 1 = false;
    bool hasRoutines : 1 = false;  // it has a list of routine handles (ownedRoutines)
    GameObject* owner = nullptr;
    int32_t listSlot[kHookListCount] = {-1, -1, -1, -1};
    mutable uint32_t kindNumber = 0;
    int32_t kindSlot = -1;  // place in the world's list of the components of its class; -1: not listed
    template <class T>
    friend T* ComponentAs(Component* c);
};

// dynamic_cast<T*>(c), answered from a table after the first component of each class. T may be a
// component class or an interface that components implement.
template <class T>
T* ComponentAs(Component* c) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Plain, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        if (c->deleting) return dynamic_cast<T*>(c);
        // Per class: kNotAsked, kNot, or the offset of the T inside the component.
        static constexpr std::ptrdiff_t kNotAsked = PTRDIFF_MIN, kNot = PTRDIFF_MIN + 1;
        static std::vector<std::ptrdiff_t> answers;
        const uint32_t k = c->kind();
        if (k < answers.size()) {
            const std::ptrdiff_t a = answers[k];
            if (a == kNot) return nullptr;
            if (a != kNotAsked) {
                if constexpr (std::is_base_of_v<Component, Plain>) return static_cast<T*>(c);
                else return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + a);
            }
        } else {
            answers.resize(k + 1, kNotAsked);
        }
        T* t = dynamic_cast<T*>(c);
        answers[k] = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNot;
        return t;
    }
}
template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<const T>(const_cast<Component*>(c));
}

// Which hooks T overrides: a member pointer to a hook that T does not redeclare has Component's type.
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) m |= HookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) m |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), decltype(&Component::OnGUI)>) m |= HookGUI;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay2D), decltype(&Component::OnTriggerStay2D)>)
        m |= HookTriggerStay;
    return m;
}

}  // namespace Engine
