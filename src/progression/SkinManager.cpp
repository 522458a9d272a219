#include "progression/SkinManager.h"

#include "car/Car.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "persistence/GameDataManager.h"
#include "progression/HudLinks.h"
#include "progression/MasterDataStore.h"

#include <filesystem>

namespace Project::Game {

SkinManager::~SkinManager() = default;

Engine::AssetLoader& SkinManager::Loader() {
    // Its own loader: the cars' templates are released with the scene this manager belongs to.
    if (!loader) loader = std::make_unique<Engine::AssetLoader>();
    return *loader;
}

std::string SkinManager::GetSkinTemplateName(int32_t id) const {
    const SkinMasterData* row = HudLinks::MasterData().Skin().GetData(id);
    if (!row) {
        Engine::Log::Error("SkinManager: no skin row with id " + std::to_string(id));
        return "";
    }
    return "Cars/" + row->TemplateName() + ".json";
}

// The id is read from the game data at each call, so the result follows the player's current
// choice.
Car* SkinManager::GetSkin() { return GetSkin(GameDataManager::GameData().skinId); }

Car* SkinManager::GetSkin(int32_t id) {
    if (auto it = _cars.find(id); it != _cars.end() && it->second) return it->second.get();
    const std::string address = GetSkinTemplateName(id);
    if (address.empty()) return nullptr;
    auto asset = Loader().Load<Engine::ObjectTemplateAsset>(address);
    Engine::GameObject* go = asset ? asset->Instantiate(nullptr) : nullptr;
    Car* car = go ? go->GetComponent<Car>() : nullptr;
    if (!car) {
        // A car that does not build leaves nothing to drive: the run ends with the reason, the
        // loader's own line when it has one (it names the file, the object and the field).
        std::string line = go ? address + ": the car template has no Car on its root" : Engine::Log::LastError();
        if (line.empty()) line = "cannot load the car " + address;
        if (go) Engine::Log::Error(line);
        Engine::Application::Fail(line);
        return nullptr;
    }
    _cars[id] = car;
    return car;
}

void SkinManager::SetMainCar(Car* car) {
    mainCar = car;
    // Brings back any car that the skin dialog took away to show as a model.
    Engine::Transform* parent = _carParent ? &_carParent->transform() : nullptr;
    // Only cars made by GetSkin are in the map; another car can become the main one but is not
    // moved here.
    for (auto& [id, ref] : _cars)
        if (Car* c = ref.get()) c->transform().SetParent(parent, true);
}

Car* SkinManager::MainCar() const { return mainCar.get(); }

std::string SkinManager::GaugeSpriteAddress(const SkinMasterData& row) {
    return "CarGaugeIcons/" + row.TemplateName() + ".png";
}

std::shared_ptr<Engine::Sprite> SkinManager::GetSkinGaugeSprite(const SkinMasterData& row) {
    const std::string address = GaugeSpriteAddress(row);
    // A skin without a picture is an expected case (no gauge for it), not a content error.
    auto file = Engine::AssetPath::Resolve(address);
    if (!file || !std::filesystem::exists(*file)) return nullptr;
    return Loader().Load<Engine::Sprite>(address);
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::SkinManager, "SkinManager") {
    t.Field("_carParent", &Project::Game::SkinManager::_carParent);
}
