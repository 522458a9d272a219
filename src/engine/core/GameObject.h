// GameObject: a named node of a scene with a layer, a tag, an active flag, a Transform and components.
// Activation propagates down the hierarchy and drives OnEnable/OnDisable; Destroy is deferred to the
// end of the frame (World::Destroy); handles to a destroyed object read as empty.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene;

// Low-level construction used by the content loader: objects built before they go live.
struct ObjectBuilding {
    static std::unique_ptr<GameObject> NewObject(const std::string& name);
    static void AppendChild(Transform& parent, std::unique_ptr<GameObject> child);
    // Appends them all in order (`children` is left empty).
    static void AppendChildren(Transform& parent, std::vector<std::unique_ptr<GameObject>>& children);
    static void ReserveComponents(GameObject& go, std::size_t count);
    static void SetSceneOfSubtree(GameObject* root, Scene* scene);
    static bool IsLive(const GameObject* go);
};

// An object's tag: one shared copy of each distinct text (a stage has many objects and few tags).
class Tag {
public:
    Tag() : text(&Intern("Untagged")) {}
    Tag(const std::string& t) : text(&Intern(t)) {}
    Tag& operator=(const std::string& t) {
        text = &Intern(t);
        return *this;
    }
    operator const std::string&() const { return *text; }
    const std::string& str() const { return *text; }
    bool operator==(const std::string& t) const { return *text == t; }

private:
    static const std::string& Intern(const std::string& t);
    const std::string* text;
};

class GameObject : public Object {
    // (The flags and the layer first: they fit in the room the base leaves at its end. An object is
    // 264 bytes, and a stage file may hold a quarter of a million.)
    bool selfActive : 1 = true;
    bool asleep : 1 = false;
    bool hierarchyActive : 1 = false;
    bool live : 1 = false;  // false while a template or scene is being built: no hooks run yet

public:
    // Creates an object in the active scene, or under `parent`. It is live (hooks run) at once.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    ~GameObject() override;

    int layer = 0;
    std::string name;
    Tag tag;

    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }
    Scene* scene() const;

    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool value);
    // Asleep: out of the world's activity like an inactive object (no hooks, no physics, no routines,
    // not drawn) while its own active flag stays as code set it, so that waking gives back exactly what
    // was there. Put to sleep and woken by a SleepRegion.
    bool isAsleep() const { return asleep; }
    void SetAsleep(bool value);
    bool CompareTag(const std::string& t) const { return tag.str() == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponentRaw(std::move(c), HookMaskOf<T>());
        return raw;
    }
    Component* AddComponentRaw(std::unique_ptr<Component> component, uint32_t hooks);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : comps)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : comps)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    // Depth-first from this object; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !hierarchyActive) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : xform.ownedChildren())
            if (auto* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !hierarchyActive) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : xform.ownedChildren()) child->template GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &xform; t; t = t->parent())
            if (auto* c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return comps; }

    // Path of names from the root ("Canvas/Hud/Coin"), for messages.
    std::string Path() const;

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    friend class TemplateLoader;
    friend struct ObjectBuilding;
    explicit GameObject(std::string objectName);
    // Recomputes activeInHierarchy below here and runs the hooks of every change.
    void RefreshActive(bool parentActive);
    bool ParentActive() const;

    Transform xform{this};
    std::vector<std::unique_ptr<Component>> comps;
    Scene* ownerScene = nullptr;
};

}  // namespace Engine
