/*
 * Builds each icon's path from folder and name, and loads it only when the file exists.
 */
#include "progression/SkinIconAtlas.h"

#include "engine/assets/AssetPath.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

#include <filesystem>

namespace Project::Game {

std::shared_ptr<Engine::Sprite> SkinIconAtlas::GetSprite(const std::string& name) {
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string address = folder + name + ".png";
    std::shared_ptr<Engine::Sprite> sprite;
    auto file = Engine::AssetPath::Resolve(address);
    if (file && std::filesystem::exists(*file)) sprite = loader.Load<Engine::Sprite>(address);
    // A null result is stored as well, so a missing picture costs one disk check per atlas.
    cache[name] = sprite;
    return sprite;
}

}  // namespace Project::Game
