// World: the live object model. It owns the loaded scenes (and the one kept across loads), runs the
// lifecycle hooks in order, keeps the per-hook lists the frame loop walks, queues deferred destroys,
// and performs scene loads and unloads. One per process (a declared singleton); Reset() empties it.
#pragma once
#include "engine/core/Scene.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Engine {

// Progress of a scene load or unload; done once the frame loop has performed it.
struct AsyncOperation {
    bool isDone = false;
    bool failed = false;
};

enum class LoadSceneMode { Single, Additive };

// A service told when whole scenes go at once (a single load unloading the others, the world reset),
// so that it can drop what it keeps for their objects in one go rather than piece by piece. The
// components' own teardown runs between the two calls as it always does.
class SceneTeardownListener {
public:
    virtual ~SceneTeardownListener() = default;
    // `going`: every scene about to be unloaded (their objects destroyed, hooks run).
    virtual void ScenesGoing(const std::vector<const Scene*>& going) = 0;
    virtual void ScenesGone() = 0;
};

class World {
public:
    static World& Get();
    // Destroys everything at once (tests; shutdown).
    static void Reset();

    // --- scenes ---
    // Queues a load; it happens at the start of the next frame (single: every loaded scene except the
    // kept one is unloaded first). Unknown scenes fail loudly (logged) and leave the scenes as they are.
    std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadScene(const std::string& name);
    // Builds a scene at once from JSON text (tests, tools). Returns null (and logs) on a bad file.
    Scene* LoadSceneFromText(const std::string& name, const std::string& jsonText, const std::string& fileName,
                             LoadSceneMode mode);
    // Creates an empty scene and makes it active (tests, start-up).
    Scene* CreateScene(const std::string& name);
    Scene* GetSceneByName(const std::string& name) const;
    Scene* activeScene() const { return active; }
    // The scene whose objects survive scene loads.
    Scene* keptScene() const { return kept.get(); }
    // Loaded scenes in load order, the kept one first.
    std::vector<Scene*> loadedScenes() const;
    void DontDestroyOnLoad(GameObject* root);
    // Where scene files live ("scenes/" + name + ".json" under assets/).
    static std::string SceneAddress(const std::string& name) { return "scenes/" + name + ".json"; }
    // Called after every completed scene load (the event log listens).
    std::function<void(const std::string&)> onSceneLoaded;
    static void AddTeardownListener(SceneTeardownListener* listener);
    static void RemoveTeardownListener(SceneTeardownListener* listener);

    // --- objects ---
    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);
    // First active and enabled component of type T in the loaded scenes (kept scene first).
    // Look-ups are remembered until the world changes shape (Object::worldShape), so asking every
    // frame costs a search only in frames where something was created, destroyed, moved or switched;
    // the search goes through the components of the classes that are a T, not the whole world.
    template <class T>
    T* FindFirstActive() const {
        auto& cache = LookupCache<T>();
        if (cache.firstShape != Object::worldShape()) {
            cache.first = ListedFirst<T>();
            cache.firstShape = Object::worldShape();
            if (checkLookups) CheckLookup(cache.first == ScanFirst<T>(), "FindFirstActive (search)", typeid(T).name());
        } else if (checkLookups) {
            CheckLookup(cache.first == ScanFirst<T>(), "FindFirstActive", typeid(T).name());
        }
        return cache.first;
    }
    // Every component of type T on active objects of the loaded scenes, in hierarchy order.
    template <class T>
    std::vector<T*> FindAllActive() const {
        auto& cache = LookupCache<T>();
        if (cache.allShape != Object::worldShape()) {
            cache.all = ListedAll<T>();
            cache.allShape = Object::worldShape();
            if (checkLookups) CheckLookup(cache.all == ScanAll<T>(), "FindAllActive (search)", typeid(T).name());
        } else if (checkLookups) {
            CheckLookup(cache.all == ScanAll<T>(), "FindAllActive", typeid(T).name());
        }
        return cache.all;
    }
    // Development check: every remembered look-up is compared with a fresh scan, and a difference
    // aborts the run (also on with the environment variable STRETCHCAR_CHECK_LOOKUPS=1).
    static void SetCheckLookups(bool check) { checkLookups = check; }

    // --- driven by the frame loop ---
    void ProcessSceneOperations();
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void RunFixedUpdate();
    void RunGUI();
    void FlushDestroys();
    void SendApplicationPause(bool paused);
    size_t ListSize(int list) const { return lists[list].size(); }

    // --- used by GameObject/Component ---
    void Activated(GameObject* go);
    void Deactivated(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void MakeLive(GameObject* root);
    void AttachRoot(std::unique_ptr<GameObject> go, Scene* scene);
    // Components attached to objects, listed by class (from AddComponent to the destructor).
    static void Enlist(Component* c);
    static void Delist(Component* c);

private:
    World();
    template <class T>
    struct Lookup {
        uint64_t firstShape = 0, allShape = 0;
        T* first = nullptr;
        std::vector<T*> all;
    };
    template <class T>
    static Lookup<T>& LookupCache() {
        static Lookup<T> cache;
        return cache;
    }
    static void CheckLookup(bool same, const char* what, const char* type);

    // The components of each class (index: Component::kind()), in no particular order.
    static inline std::vector<std::vector<Component*>> listed;
    // The classes whose components are a T, learnt from the first listed component of each class.
    template <class T>
    struct ClassesOf {
        std::vector<uint32_t> matching;
        std::vector<uint32_t> unasked;  // classes with no component to ask yet
        size_t known = 1;               // classes 1 .. known-1 were sorted into the two lists
    };
    template <class T>
    static const std::vector<uint32_t>& ClassesThatAre() {
        static ClassesOf<T> k;
        if (k.known < listed.size() || !k.unasked.empty()) {
            std::vector<uint32_t> ask;
            ask.swap(k.unasked);
            for (size_t kind = k.known; kind < listed.size(); ++kind) ask.push_back(static_cast<uint32_t>(kind));
            k.known = std::max(k.known, listed.size());
            for (uint32_t kind : ask) {
                // A component being deleted is no longer all of its class.
                Component* sample = nullptr;
                for (Component* c : listed[kind])
                    if (!c->deleting) {
                        sample = c;
                        break;
                    }
                if (!sample) k.unasked.push_back(kind);
                else if (ComponentAs<T>(sample)) k.matching.push_back(kind);
            }
        }
        return k.matching;
    }
    // Where a scan of the loaded scenes meets a component: scene, root, child indices down to its
    // object, then its place among the object's components. False when no scan meets it.
    bool ScanOrder(const Component* c, std::vector<uint32_t>& key) const;
    // Beyond this many candidates a scan of the world is as quick as ordering them.
    static constexpr size_t kListedMost = 64;
    template <class T>
    T* ListedFirst() const {
        Component* best = nullptr;
        std::vector<uint32_t> bestKey, key;
        for (uint32_t kind : ClassesThatAre<T>())
            for (Component* c : listed[kind]) {
                if (c->deleting || !c->enabled() || c->IsDestroying() || !c->owner->activeInHierarchy()) continue;
                if (!ScanOrder(c, key)) continue;
                if (!best || key < bestKey) {
                    best = c;
                    bestKey.swap(key);
                }
            }
        return best ? ComponentAs<T>(best) : nullptr;
    }
    template <class T>
    std::vector<T*> ListedAll() const {
        const auto& kinds = ClassesThatAre<T>();
        size_t count = 0;
        for (uint32_t kind : kinds) count += listed[kind].size();
        if (count > kListedMost) return ScanAll<T>();
        std::vector<std::pair<std::vector<uint32_t>, Component*>> found;
        std::vector<uint32_t> key;
        for (uint32_t kind : kinds)
            for (Component* c : listed[kind]) {
                if (c->deleting || c->IsDestroying() || !c->owner->activeInHierarchy()) continue;
                if (ScanOrder(c, key)) found.emplace_back(key, c);
            }
        std::sort(found.begin(), found.end());
        std::vector<T*> out;
        out.reserve(found.size());
        for (const auto& f : found) out.push_back(ComponentAs<T>(f.second));
        return out;
    }
    static inline bool checkLookups = false;
    template <class T>
    T* ScanFirst() const {
        for (Scene* s : loadedScenes())
            for (const auto& root : s->rootObjects())
                if (auto* t = FindIn<T>(root.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> ScanAll() const {
        std::vector<T*> out;
        for (Scene* s : loadedScenes())
            for (const auto& root : s->rootObjects()) root->GetComponentsInChildren(out, false);
        return out;
    }
    template <class T>
    static T* FindIn(GameObject* go) {
        if (!go->activeInHierarchy()) return nullptr;
        for (const auto& c : go->components())
            if (auto* t = ComponentAs<T>(c.get()); t && c->enabled() && !c->IsDestroying()) return t;
        for (const auto& child : go->transform().ownedChildren())
            if (auto* t = FindIn<T>(child.get())) return t;
        return nullptr;
    }
    void Register(Component* c);
    void Unregister(Component* c);
    void Compact(int list);
    void RunList(int list, void (Component::*hook)());
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void UnloadSceneNow(Scene* scene);
    // Unloads these scenes in order, telling the teardown listeners before and after.
    void UnloadScenesNow(const std::vector<Scene*>& going);
    static inline std::vector<SceneTeardownListener*> teardownListeners;
    bool LoadSceneNow(const std::string& name, LoadSceneMode mode);

    struct PendingOp {
        std::string name;
        bool load;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
    };
    std::unique_ptr<Scene> kept;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    std::vector<Component*> lists[kHookListCount];
    bool listDirty[kHookListCount] = {};
    std::vector<Ref<Component>> pendingStart;
    std::vector<ObjectId> destroyQueue;
    std::vector<PendingOp> pendingOps;
};

}  // namespace Engine
