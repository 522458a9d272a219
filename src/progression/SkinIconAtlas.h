// SkinIconAtlas: the skin icons, one picture per skin, looked up by the skin's TemplateName. The
// pictures are the files "<folder><TemplateName>.png", loaded on first request and held while the
// atlas lives; a name with no picture gives none (the item shows no icon), asked once.
#pragma once
#include "engine/assets/Assets.h"

#include <map>
#include <memory>
#include <string>

namespace Engine {
class Sprite;
}

namespace Project::Game {

class SkinIconAtlas {
public:
    explicit SkinIconAtlas(std::string folder = "SkinIcons/") : folder(std::move(folder)) {}
    std::shared_ptr<Engine::Sprite> GetSprite(const std::string& name);
    const std::string& Folder() const { return folder; }

private:
    std::string folder;
    std::map<std::string, std::shared_ptr<Engine::Sprite>> cache;
    Engine::AssetLoader loader;
};

}  // namespace Project::Game
