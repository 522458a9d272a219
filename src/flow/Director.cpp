#include "flow/Director.h"

#include "car/Car.h"
#include "engine/core/Registry.h"
#include "engine/gui/EventSystem.h"
#include "progression/HudLinks.h"
#include "progression/UpgradeManager.h"

namespace Project::Common {

Engine::EventSystem* Director::UiInput() {
    if (!uiInput) uiInput = Engine::EventSystem::current();
    return uiInput.get();
}

void Director::Awake() {
    uiInput = Engine::EventSystem::current();
    tempData = std::make_unique<Project::Game::TemporaryDataStore>();
    masterData = std::make_unique<Project::Game::MasterDataStore>();
    // Table texts arrive on a later frame, as an asynchronous load does on the phone.
    masterData->SetTextLoader([this](const std::string& address, auto done) {
        assets.LoadAsync<Engine::TextAsset>(address, [done](std::shared_ptr<Engine::TextAsset> a) {
            done(a ? std::optional<std::string>(a->text) : std::nullopt);
        });
    });
    // The panels and the car below the flow find the run's tables and the player's power here.
    Project::Game::HudLinks::SetRunMasterData(masterData.get());
    Engine::Ref<Director> self = this;
    Project::Game::HudLinks::SetUiInputSource([self]() -> Engine::EventSystem* { return self ? self->UiInput() : nullptr; });
    Project::Game::Car::PlayerPowerSource() = &Project::Game::UpgradeManager::PlayerPower;
}

void Director::OnDestroy() {
    Project::Game::HudLinks::SetRunMasterData(nullptr);
    Project::Game::HudLinks::SetUiInputSource(nullptr);
    Project::Game::Car::PlayerPowerSource() = nullptr;
    MyLib::SingletonBehaviour<Director>::OnDestroy();
}

}  // namespace Project::Common

using Project::Common::Director;
REGISTER_COMPONENT(Director, "Director") {}
