/*
 * Runs the life of scenes, objects and components: it loads and tears down scenes, wakes and
 * destroys objects, and calls the per-frame hooks. LoadScene, UnloadScene and Destroy only queue
 * work, which ProcessSceneOperations and FlushDestroys carry out later. Activation calls Awake and
 * OnEnable straight away, while Start waits in pendingStart, so RunStarts has to come before
 * RunUpdate and RunFixedUpdate. Enabled components sit in one list per hook, and RunList walks
 * these lists while hooks may change them. The kept scene lives outside the scenes vector, so a
 * Single load leaves its objects alone.
 */
#include "engine/core/World.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/TemplateLoader.h"
#include "engine/routine/Scheduler.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <filesystem>
#include <cstdlib>

namespace Engine {

World::World() : kept(std::make_unique<Scene>("DontDestroyOnLoad")) {
    kept->loaded = true;
    if (const char* check = std::getenv("STRETCHCAR_CHECK_LOOKUPS"); check && std::string(check) == "1") checkLookups = true;
}

void World::CheckLookup(bool same, const char* what, const char* type) {
    if (same) return;
    Log::Error(std::string("world look-up ") + what + "<" + type + "> remembered a stale answer");
    std::abort();
}

// Keeps one list per component kind. The component remembers its index in kindSlot, which lets
// Delist remove it without a search.
void World::Enlist(Component* c) {
    const uint32_t kind = c->kind();
    if (listed.size() <= kind) listed.resize(kind + 1);
    c->kindSlot = static_cast<int32_t>(listed[kind].size());
    listed[kind].push_back(c);
}

// Fills the gap with the last entry, so the list's order is not kept. With [A, B, C], removing A
// gives [C, B] and C's slot becomes 0. The component must be enlisted, since its slot is used as
// an index unchecked.
void World::Delist(Component* c) {
    auto& list = listed[c->kind()];
    const auto slot = static_cast<size_t>(c->kindSlot);
    list[slot] = list.back();
    list[slot]->kindSlot = static_cast<int32_t>(slot);
    list.pop_back();
    // Has to come last: when the component is itself the last entry, the swap above has just
    // written its own slot back.
    c->kindSlot = -1;
}

// Builds a key whose lexicographic order is the order of a depth-first scan. It is collected from
// the component upwards and then reversed. Component 2 on child 1 of root 3, in the first loaded
// scene, gives 1, 3, 2, 0, 2. False means the component has no place in a loaded scene, and the
// key is then incomplete.
bool World::ScanOrder(const Component* c, std::vector<uint32_t>& key) const {
    key.clear();
    const GameObject* go = c->owner;
    // Own components come before the children: 0 and the component's place, children 1 + index.
    const auto& comps = go->components();
    uint32_t at = 0;
    while (at < comps.size() && comps[at].get() != c) ++at;
    if (at == comps.size()) return false;
    key.push_back(at);
    // Child steps are stored as index + 1, so this 0 sorts an object's own components ahead of
    // everything below it.
    key.push_back(0);
    const Transform* t = &go->transform();
    for (; t->parent(); t = t->parent()) {
        const auto& siblings = t->parent()->ownedChildren();
        uint32_t i = 0;
        while (i < siblings.size() && siblings[i].get() != t->gameObject()) ++i;
        if (i == siblings.size()) return false;
        key.push_back(i + 1);
    }
    const GameObject* root = t->gameObject();
    const Scene* scene = root->ownerScene;
    if (!scene) return false;
    const auto& roots = scene->roots;
    uint32_t r = 0;
    while (r < roots.size() && roots[r].get() != root) ++r;
    if (r == roots.size()) return false;
    key.push_back(r);
    // Scenes in the order loadedScenes() gives: the kept one, then the loaded ones as loaded.
    uint32_t order = 0;
    // The kept scene is 0 and loaded scenes count from 1. With A loaded, B not loaded and C
    // loaded, C gets 2, because B is passed over.
    if (scene != kept.get()) {
        order = 1;
        bool found = false;
        for (const auto& s : scenes) {
            if (s.get() == scene) {
                found = s->loaded;
                break;
            }
            if (s->loaded) ++order;
        }
        if (!found) return false;
    }
    key.push_back(order);
    std::reverse(key.begin(), key.end());
    return true;
}

World& World::Get() {
    static World world;
    return world;
}

// Tears scenes down first, while the hook lists and queues still exist for OnDisable and OnDestroy
// to use. What those hooks leave queued is dropped afterwards.
void World::Reset() {
    World& w = Get();
    std::vector<Scene*> going;
    for (auto& s : w.scenes) going.push_back(s.get());
    going.push_back(w.kept.get());
    w.UnloadScenesNow(going);
    w.scenes.clear();
    // UnloadSceneNow cleared this flag, but the kept scene itself is reused and must count as
    // loaded again.
    w.kept->loaded = true;
    w.active = nullptr;
    Object::ShapeChanged();
    for (auto& l : w.lists) l.clear();
    w.pendingStart.clear();
    w.destroyQueue.clear();
    w.pendingOps.clear();
    Scheduler::Reset();
    Tweens::Reset();
}

// ---------------------------------------------------------------- scenes

Scene* World::CreateScene(const std::string& name) {
    scenes.push_back(std::make_unique<Scene>(name));
    Scene* s = scenes.back().get();
    s->loaded = true;
    active = s;
    Object::ShapeChanged();
    return s;
}

// Scenes may share a name; the one added first is returned.
Scene* World::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes)
        if (s->name == name) return s.get();
    return nullptr;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out{kept.get()};
    for (const auto& s : scenes)
        if (s->loaded) out.push_back(s.get());
    return out;
}

// Moves a root with its whole tree into the kept scene. No lifecycle hook is called, and null, a
// non-root or an already kept object is ignored.
void World::DontDestroyOnLoad(GameObject* root) {
    if (!root) return;
    Transform& t = root->transform();
    while (t.parent()) return;  // only roots can be kept
    if (root->ownerScene == kept.get()) return;
    Scene* from = root->ownerScene;
    auto it = std::find_if(from->roots.begin(), from->roots.end(), [&](const auto& p) { return p.get() == root; });
    if (it == from->roots.end()) return;
    // Ownership is taken before the erase, which would otherwise delete the object.
    auto self = std::move(*it);
    from->roots.erase(it);
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->ownerScene = kept.get();
        for (auto& c : g->transform().children) stack.push_back(c.get());
    }
    kept->roots.push_back(std::move(self));
    Object::ShapeChanged();
}

// The returned operation is shared with the queue entry; isDone and failed are filled in when
// ProcessSceneOperations reaches it.
std::shared_ptr<AsyncOperation> World::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    pendingOps.push_back({name, true, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadScene(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    pendingOps.push_back({name, false, LoadSceneMode::Additive, op});
    return op;
}

void World::ProcessSceneOperations() {
    // Operations queued while these run (from Awake/OnEnable of the new scene) wait for the next frame.
    std::vector<PendingOp> ops;
    ops.swap(pendingOps);
    for (auto& p : ops) {
        if (p.load) {
            p.op->failed = !LoadSceneNow(p.name, p.mode);
            // A scene that does not load leaves nothing to play: the run ends with the reason.
            if (p.op->failed) Application::Fail(Log::LastError());
        } else {
            Scene* s = GetSceneByName(p.name);
            if (s) {
                UnloadSceneNow(s);
                // UnloadSceneNow empties the scene but leaves the Scene in the vector, so it is
                // removed here, and active must not go on pointing to it.
                scenes.erase(std::find_if(scenes.begin(), scenes.end(), [&](const auto& x) { return x.get() == s; }));
                Object::ShapeChanged();
                if (active == s) active = scenes.empty() ? nullptr : scenes.back().get();
            } else {
                Log::Error("cannot unload scene \"" + p.name + "\": it is not loaded");
                p.op->failed = true;
            }
        }
        // Set after a failure too, so a caller has to read failed to tell the outcomes apart.
        p.op->isDone = true;
    }
}

bool World::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    std::error_code ec;
    const auto file = AssetPath::Resolve(SceneAddress(name));
    // The error_code overload reports a file system problem as false instead of throwing.
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        Log::Error("no scene \"" + name + "\": " + SceneAddress(name) + " is not in the assets (" + AssetPath::Root().string() + ")");
        return false;
    }
    auto text = AssetPath::ReadText(SceneAddress(name));
    if (!text) {
        Log::Error("cannot load scene \"" + name + "\"");
        return false;
    }
    return LoadSceneFromText(name, *text, SceneAddress(name), mode) != nullptr;
}

Scene* World::LoadSceneFromText(const std::string& name, const std::string& jsonText, const std::string& fileName,
                                LoadSceneMode mode) {
    // Build first, so that a bad file leaves the loaded scenes untouched.
    auto built = TemplateLoader::BuildScene(jsonText, fileName);
    if (!built) return nullptr;
    if (mode == LoadSceneMode::Single) {
        std::vector<Scene*> going;
        for (auto& s : scenes) going.push_back(s.get());
        UnloadScenesNow(going);
        scenes.clear();
        // The scene it pointed to was freed by the clear above.
        active = nullptr;
    }
    scenes.push_back(std::make_unique<Scene>(name));
    Scene* scene = scenes.back().get();
    // An Additive load takes over as the active scene only when there is none.
    if (mode == LoadSceneMode::Single || !active) active = scene;
    scene->loaded = true;
    Object::ShapeChanged();
    std::vector<GameObject*> rootsAdded;
    for (auto& root : built->roots) {
        // Raw pointers are noted because the next line gives ownership to the scene. Attaching is
        // a pass of its own, so an Awake in the first root already finds the later roots in place.
        rootsAdded.push_back(root.get());
        AttachRoot(std::move(root), scene);
    }
    for (GameObject* r : rootsAdded) MakeLive(r);
    // Called after Awake and OnEnable of the new objects; their Start still waits for RunStarts.
    if (onSceneLoaded) onSceneLoaded(name);
    return scene;
}

void World::AddTeardownListener(SceneTeardownListener* listener) { teardownListeners.push_back(listener); }

void World::RemoveTeardownListener(SceneTeardownListener* listener) {
    auto& l = teardownListeners;
    l.erase(std::remove(l.begin(), l.end(), listener), l.end());
}

// Listeners hear ScenesGoing while the objects still exist and ScenesGone once they are destroyed.
// The Scene entries stay, and the caller removes them.
void World::UnloadScenesNow(const std::vector<Scene*>& going) {
    if (going.empty()) return;
    const std::vector<const Scene*> told(going.begin(), going.end());
    // (By index: a listener may come or go while the scenes do.)
    for (size_t i = 0; i < teardownListeners.size(); ++i) teardownListeners[i]->ScenesGoing(told);
    for (Scene* s : going) UnloadSceneNow(s);
    for (size_t i = 0; i < teardownListeners.size(); ++i) teardownListeners[i]->ScenesGone();
}

void World::UnloadSceneNow(Scene* scene) {
    // Roots go last to first, as a scene is torn down; each one's hooks run as it is destroyed.
    while (!scene->roots.empty()) DestroyObjectNow(scene->roots.back().get());
    scene->loaded = false;
    Object::ShapeChanged();
}

// Takes ownership and sets the owner scene through the whole tree. It calls no hooks; that is left
// to MakeLive.
void World::AttachRoot(std::unique_ptr<GameObject> go, Scene* scene) {
    std::vector<GameObject*> stack{go.get()};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->ownerScene = scene;
        for (auto& c : g->transform().children) stack.push_back(c.get());
    }
    go->xform.parentT = nullptr;
    scene->roots.push_back(std::move(go));
    Object::ShapeChanged();
}

// Marks the whole tree live before RefreshActive, so nothing that it sets off meets a half-live
// tree.
void World::MakeLive(GameObject* root) {
    {
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->live = true;
            for (auto& c : g->transform().children) stack.push_back(c.get());
        }
    }
    root->RefreshActive(root->ParentActive());
}

// ---------------------------------------------------------------- lifecycle

void World::Activated(GameObject* go) {
    // Awake then OnEnable, component by component, in the order they were added. A hook may
    // deactivate or destroy the object; stop as soon as it is no longer active.
    for (size_t i = 0; i < go->comps.size(); ++i) {
        // The loop goes by index and reads the size afresh each turn, because a hook may add
        // components; those are then woken in this same pass.
        Component* c = go->comps[i].get();
        if (c->IsDestroying()) continue;
        if (!c->awoken) {
            // Set before the call, so that switching the object off and on inside Awake does not
            // wake it twice.
            c->awoken = true;
            c->Awake();
            if (!go->hierarchyActive) return;
        }
        // A disabled component still gets its Awake; only OnEnable waits until it is enabled.
        if (c->isEnabled && !c->enabledCalled) EnableComponent(c);
        if (!go->hierarchyActive) return;
    }
}

// Leaves awoken and isEnabled as they are, so a later activation calls OnEnable again without a
// second Awake.
void World::Deactivated(GameObject* go) {
    for (size_t i = 0; i < go->comps.size(); ++i) {
        Component* c = go->comps[i].get();
        if (c->hasRoutines) Scheduler::StopOwnedBy(c);
        if (c->enabledCalled) DisableComponent(c);
    }
}

void World::EnableComponent(Component* c) {
    if (c->enabledCalled) return;
    c->enabledCalled = true;
    Register(c);
    // A component switched off and on before its first Start is queued twice; RunStarts skips the
    // second entry because started is set by then.
    if (!c->started) pendingStart.emplace_back(c);
    c->OnEnable();
}

// The flag makes repeated calls harmless, so the deactivation and destruction paths can both come
// here and OnDisable runs once per OnEnable.
void World::DisableComponent(Component* c) {
    if (!c->enabledCalled) return;
    c->enabledCalled = false;
    Unregister(c);
    c->OnDisable();
}

// Bit k of hooks stands for list k: a value of 5 has bits 0 and 2, which puts the component in the
// Update and FixedUpdate lists. A slot of 0 or more means it is already listed.
void World::Register(Component* c) {
    for (int k = 0; k < kHookListCount; ++k) {
        if (!(c->hooks & (1u << k)) || c->listSlot[k] >= 0) continue;
        c->listSlot[k] = static_cast<int32_t>(lists[k].size());
        lists[k].push_back(c);
    }
}

void World::Unregister(Component* c) {
    for (int k = 0; k < kHookListCount; ++k) {
        if (c->listSlot[k] < 0) continue;
        // The entry is nulled, not erased, so the indexes of a RunList pass in progress stay
        // right. Compact closes the gap later.
        lists[k][static_cast<size_t>(c->listSlot[k])] = nullptr;
        c->listSlot[k] = -1;
        listDirty[k] = true;
    }
}

// Closes gaps without changing the order: [A, null, C] becomes [A, C] and C's slot goes from 2 to
// 1.
void World::Compact(int k) {
    if (!listDirty[k]) return;
    auto& l = lists[k];
    size_t n = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        if (!l[i]) continue;
        l[i]->listSlot[k] = static_cast<int32_t>(n);
        l[n++] = l[i];
    }
    l.resize(n);
    listDirty[k] = false;
}

void World::RunStarts() {
    // Start runs once, before a component's first Update or FixedUpdate. Components created by a
    // Start are started in the same sweep.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = pendingStart[i].get();
        // An entry skipped because its component is inactive is lost at the clear below, but
        // EnableComponent queues the component again as long as started is false.
        if (!c || c->started || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
        c->started = true;
        c->Start();
    }
    pendingStart.clear();
}

void World::RunList(int k, void (Component::*hook)()) {
    // Components enabled during this pass are appended and wait for the next one.
    auto& l = lists[k];
    // The size is fixed here, yet entries are read through the vector at each step, since a hook
    // that enables a component may make it reallocate.
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = l[i]) (c->*hook)();
    Compact(k);
}

void World::RunUpdate() { RunList(0, &Component::Update); }
void World::RunLateUpdate() { RunList(1, &Component::LateUpdate); }
void World::RunFixedUpdate() { RunList(2, &Component::FixedUpdate); }
void World::RunGUI() { RunList(3, &Component::OnGUI); }

void World::SendApplicationPause(bool paused) {
    for (Scene* s : loadedScenes()) {
        std::vector<Component*> all;
        for (const auto& r : s->rootObjects()) r->GetComponentsInChildren(all, false);
        for (Component* c : all)
            if (c->enabled()) c->OnApplicationPause(paused);
    }
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* object) {
    if (!object || object->destroying) return;
    object->destroying = true;
    Object::ShapeChanged();
    // The id is stored, not the pointer, because the object may be gone before the flush, for
    // instance along with its parent; Find then returns null and the entry is skipped.
    Get().destroyQueue.push_back(object->id());
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) Get().DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(object)) Get().DestroyComponentNow(c);
}

void World::FlushDestroys() {
    // Destroys queued by OnDestroy handlers run in the same flush.
    for (size_t i = 0; i < destroyQueue.size(); ++i) {
        ObjectId id = destroyQueue[i];
        if (Object* o = Object::Find(id)) DestroyImmediate(o);
    }
    destroyQueue.clear();
}

// Order matters: routines stop, then OnDisable, then OnDestroy, and only then is the memory freed.
// A component that never woke gets no OnDestroy.
void World::DestroyComponentNow(Component* c) {
    c->destroying = true;
    Object::ShapeChanged();
    if (c->hasRoutines) Scheduler::StopOwnedBy(c);
    if (c->enabledCalled) DisableComponent(c);
    if (c->awoken) c->OnDestroy();
    GameObject* go = c->owner;
    auto& v = go->comps;
    // Looked up after the hooks, since they may have changed the component list.
    auto it = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == c; });
    if (it != v.end()) {
        c->deleting = true;
        // This frees the component, so c must not be used from here on.
        v.erase(it);
    }
    Object::ShapeChanged();
}

void World::DestroyObjectNow(GameObject* go) {
    if (!Object::Find(go->id())) return;
    // Copied because the hooks below may free the object, after which go can no longer be read.
    ObjectId id = go->id();
    go->destroying = true;
    Object::ShapeChanged();
    // OnDisable for everything that was active, then OnDestroy for every component that woke.
    if (go->hierarchyActive) go->RefreshActive(false);
    std::vector<GameObject*> order{go};
    // The list grows as it is walked, giving parents before children: a root with children A and
    // B, where A has A1, yields root, A, B, A1. All are marked before the first OnDestroy, so
    // Destroy on one of them does nothing.
    for (size_t i = 0; i < order.size(); ++i) {
        order[i]->destroying = true;
        for (auto& ch : order[i]->transform().children) order.push_back(ch.get());
    }
    for (GameObject* g : order) {
        g->hierarchyActive = false;
        Object::ShapeChanged();
        for (size_t i = 0; i < g->comps.size(); ++i) {
            Component* c = g->comps[i].get();
            c->destroying = true;
            Object::ShapeChanged();
            if (c->hasRoutines) Scheduler::StopOwnedBy(c);
            if (c->enabledCalled) DisableComponent(c);
            if (c->awoken) {
                // Cleared before the call, so a nested destruction of the same object cannot run
                // OnDestroy a second time.
                c->awoken = false;
                c->OnDestroy();
            }
        }
    }
    if (!Object::Find(id)) return;  // an OnDestroy destroyed it already
    Tweens::KillTarget(go);
    // Detach hands over the owning pointer; resetting it frees the object with its components and
    // children.
    std::unique_ptr<GameObject> self = go->transform().Detach();
    self.reset();
}

}  // namespace Engine
