// Assets: the asset catalogue over the assets/ folder. Addresses are paths relative to it. Each asset
// type has a loader (text, object template, and whatever the render and audio modules register);
// loaded assets are shared while anyone holds them and freed when the last holder lets go.
// AssetLoader is the owner-bound front: a component keeps one as a member, and everything it loaded
// is released when the component (and so its object) is destroyed. Async loads complete on a later
// frame, at the start of the frame loop, and never call back into a loader that is gone.
#pragma once
#include "engine/core/Transform.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class GameObject;

struct TextAsset {
    std::string text;
};

// An object template file, checked when loaded; instantiating it builds a live copy.
struct ObjectTemplateAsset {
    std::string address;
    GameObject* Instantiate(Transform* parent = nullptr) const;
};

class Assets {
public:
    template <class T>
    using LoaderFn = std::function<std::shared_ptr<T>(const std::string& address)>;

    template <class T>
    static void RegisterLoader(LoaderFn<T> loader) {
        Loaders()[typeid(T)] = [loader](const std::string& a) { return std::static_pointer_cast<void>(loader(a)); };
    }

    // Loads now (or returns the copy already held by someone). Null, with an error logged, when the
    // address is refused, missing or the file is bad.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& address) {
        return std::static_pointer_cast<T>(LoadRaw(typeid(T), address));
    }

    // Queues a load that completes at the start of a later frame.
    static void Post(std::function<void()> completion);
    static void CompletePending();
    static size_t CachedCount();

private:
    static std::shared_ptr<void> LoadRaw(std::type_index type, const std::string& address);
    static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Loaders();
};

class AssetLoader {
public:
    AssetLoader();
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    template <class T>
    std::shared_ptr<T> Load(const std::string& address) {
        auto a = Assets::Load<T>(address);
        if (a) held.push_back(a);
        return a;
    }
    // Completes on a later frame with the asset (null on failure), unless this loader is gone by then.
    template <class T>
    void LoadAsync(const std::string& address, std::function<void(std::shared_ptr<T>)> done) {
        std::weak_ptr<bool> alive = token;
        Assets::Post([this, alive, address, done] {
            if (alive.expired()) return;
            done(Load<T>(address));
        });
    }
    void ReleaseAll() { held.clear(); }
    size_t HeldCount() const { return held.size(); }

private:
    std::vector<std::shared_ptr<void>> held;
    std::shared_ptr<bool> token;
};

}  // namespace Engine
