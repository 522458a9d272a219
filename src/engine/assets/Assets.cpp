/*
 * Keeps two tables, loaders by type and loaded assets by type and address, plus a queue of
 * completions. A load checks the address, then looks for a live copy, and only then runs the
 * type's loader. Queued loads take the same path when CompletePending runs them, so their files
 * are read there and not in the background.
 */
#include "engine/assets/Assets.h"

#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/TemplateLoader.h"

namespace Engine {
namespace {
std::map<std::pair<std::type_index, std::string>, std::weak_ptr<void>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::weak_ptr<void>> cache;
    return cache;
}
std::vector<std::function<void()>>& Pending() {
    static std::vector<std::function<void()>> pending;
    return pending;
}

// The two loaders every build has; render and audio add theirs.
struct BuiltinLoaders {
    BuiltinLoaders() {
        Assets::RegisterLoader<TextAsset>([](const std::string& a) -> std::shared_ptr<TextAsset> {
            auto text = AssetPath::ReadText(a);
            if (!text) return nullptr;
            return std::make_shared<TextAsset>(TextAsset{std::move(*text)});
        });
        // The asset keeps only the address; the template's JSON is fetched here just to make the
        // load fail early.
        Assets::RegisterLoader<ObjectTemplateAsset>([](const std::string& a) -> std::shared_ptr<ObjectTemplateAsset> {
            if (!TemplateLoader::TemplateJson(a)) return nullptr;
            return std::make_shared<ObjectTemplateAsset>(ObjectTemplateAsset{a});
        });
    }
};
}  // namespace

GameObject* ObjectTemplateAsset::Instantiate(Transform* parent) const { return TemplateLoader::Instantiate(address, parent); }

// Built on first use, because other source files register loaders during static initialisation, in
// no fixed order between files.
std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Assets::Loaders() {
    static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    return loaders;
}

std::shared_ptr<void> Assets::LoadRaw(std::type_index type, const std::string& address) {
    static BuiltinLoaders builtins;
    if (!AssetPath::IsSafeAddress(address)) {
        Log::Error("asset address refused: \"" + address + "\"");
        return nullptr;
    }
    // The type is part of the key: one address loaded as text and as a template gives two entries.
    auto key = std::make_pair(type, address);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end())
        if (auto live = it->second.lock()) return live;
    auto lit = Loaders().find(type);
    if (lit == Loaders().end()) {
        Log::Error(std::string("no loader for assets of type ") + type.name() + " (\"" + address + "\")");
        return nullptr;
    }
    auto asset = lit->second(address);
    // Held weakly, so the cache keeps nothing alive. A failure is not stored, and the next request
    // tries again.
    if (asset) cache[key] = asset;
    return asset;
}

void Assets::Post(std::function<void()> completion) { Pending().push_back(std::move(completion)); }

void Assets::CompletePending() {
    std::vector<std::function<void()>> now;
    // Completions may post more work; swapping first keeps this loop's vector unchanged and leaves
    // the new work for the next call.
    now.swap(Pending());
    for (auto& f : now) f();
}

size_t Assets::CachedCount() {
    size_t n = 0;
    for (auto& [k, w] : Cache()) n += w.expired() ? 0 : 1;
    return n;
}

// Pending async loads watch this token weakly; it expires with the loader, and its value is never
// read.
AssetLoader::AssetLoader() : token(std::make_shared<bool>(true)) {}
AssetLoader::~AssetLoader() = default;

}  // namespace Engine
