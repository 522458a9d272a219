#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <unordered_set>

namespace Engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
    // Children first, then own components: every handle into the subtree goes empty.
    xform.children.clear();
    for (auto& c : comps) c->deleting = true;
    comps.clear();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = go.get();
    World& w = World::Get();
    if (parent) {
        raw->xform.parentT = parent;
        raw->ownerScene = parent->gameObject()->ownerScene;
        parent->children.push_back(std::move(go));
        Object::ShapeChanged();
        raw->live = parent->gameObject()->live;
        // hierarchyActive starts out false, so under an active parent this counts as a change and
        // activates the object; under an inactive one RefreshActive finds nothing to do.
        if (raw->live) raw->RefreshActive(raw->ParentActive());
    } else {
        Scene* scene = w.activeScene() ? w.activeScene() : w.CreateScene("Untitled");
        w.AttachRoot(std::move(go), scene);
        w.MakeLive(raw);
    }
    return raw;
}

Scene* GameObject::scene() const { return ownerScene; }

Component* GameObject::AddComponentRaw(std::unique_ptr<Component> component, uint32_t hooks) {
    Component* c = component.get();
    c->owner = this;
    c->hooks = static_cast<uint8_t>(hooks);
    comps.push_back(std::move(component));
    World::Enlist(c);
    ShapeChanged();
    if (live && hierarchyActive) {
        World& w = World::Get();
        c->awoken = true;
        c->Awake();
        if (c->isEnabled && hierarchyActive && !c->IsDestroying()) w.EnableComponent(c);
    }
    return c;
}

bool GameObject::ParentActive() const {
    if (!live) return false;
    if (xform.parentT) return xform.parentT->go->hierarchyActive;
    // A root has no parent to ask: it counts as active when it has no scene, its scene is loaded
    // or it sits in the kept scene.
    return ownerScene == nullptr || ownerScene->loaded || ownerScene == World::Get().keptScene();
}

void GameObject::SetActive(bool value) {
    if (selfActive == value) return;
    selfActive = value;
    // Before the object is live only the flag is stored, and RefreshActive reads it later.
    if (live) RefreshActive(ParentActive());
}

void GameObject::SetAsleep(bool value) {
    if (asleep == value) return;
    asleep = value;
    if (live) RefreshActive(ParentActive());
}

void GameObject::RefreshActive(bool parentActive) {
    // First the whole subtree takes its new state, then the hooks run, parents before children: a
    // component waking up already sees its children active, as content expects.
    // Only objects with components have hooks to run (one given components by a hook meanwhile runs
    // them as they are added): a stage's many bare objects are not listed.
    std::vector<std::pair<ObjectId, bool>> changed;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // (A parent's new state is set before its children are reached.)
        const bool parent = go == this ? parentActive : go->xform.parentT->go->hierarchyActive;
        const bool now = go->live && go->selfActive && !go->asleep && parent && !go->destroying;
        if (now == go->hierarchyActive) continue;  // nothing below changes either
        go->hierarchyActive = now;
        ShapeChanged();
        if (!go->comps.empty()) changed.emplace_back(go->id(), now);
        auto& kids = go->xform.children;
        for (size_t i = kids.size(); i-- > 0;) stack.push_back(kids[i].get());
    }
    stack = {};
    World& w = World::Get();
    for (const auto& [id, active] : changed) {
        auto* go = static_cast<GameObject*>(Object::Find(id));
        // A hook may have changed or destroyed an object further down the list.
        if (!go || go->hierarchyActive != active) continue;
        if (active) w.Activated(go);
        else w.Deactivated(go);
    }
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const Transform* t = xform.parentT; t; t = t->parentT) p = t->gameObject()->name + "/" + p;
    return p;
}

std::unique_ptr<GameObject> ObjectBuilding::NewObject(const std::string& name) {
    return std::unique_ptr<GameObject>(new GameObject(name));
}

void ObjectBuilding::AppendChild(Transform& parent, std::unique_ptr<GameObject> child) {
    child->xform.parentT = &parent;
    child->xform.MarkDirty();
    // The child may already have descendants, and each of them stores its own scene pointer.
    SetSceneOfSubtree(child.get(), parent.gameObject()->ownerScene);
    parent.children.push_back(std::move(child));
    Object::ShapeChanged();
}

void ObjectBuilding::AppendChildren(Transform& parent, std::vector<std::unique_ptr<GameObject>>& children) {
    for (auto& child : children) {
        child->xform.parentT = &parent;
        child->xform.MarkDirty();
        SetSceneOfSubtree(child.get(), parent.gameObject()->ownerScene);
    }
    // An object without children yet takes the list as it is (no second list of a hundred thousand).
    if (parent.children.empty()) {
        parent.children.swap(children);
    } else {
        parent.children.reserve(parent.children.size() + children.size());
        for (auto& child : children) parent.children.push_back(std::move(child));
    }
    children.clear();
    children.shrink_to_fit();
    Object::ShapeChanged();
}

void ObjectBuilding::ReserveComponents(GameObject& go, std::size_t count) { go.comps.reserve(go.comps.size() + count); }

const std::string& Tag::Intern(const std::string& t) {
    static std::unordered_set<std::string> tags;
    return *tags.insert(t).first;
}

void ObjectBuilding::SetSceneOfSubtree(GameObject* root, Scene* scene) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->ownerScene = scene;
        for (auto& c : g->xform.children) stack.push_back(c.get());
    }
}

bool ObjectBuilding::IsLive(const GameObject* go) { return go->live; }

GameObject* Scene::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (const auto& r : roots) {
        if (r->name != first) continue;
        if (slash == std::string::npos) return r.get();
        // For "Canvas/Hud/Coin" the root must be "Canvas" and "Hud/Coin" is searched below it.
        // Roots may share a name, so a failed search moves on to the next root.
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

}  // namespace Engine
