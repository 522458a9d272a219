#include "flow/Director.h"

#include "engine/core/Registry.h"

namespace Project::Common {

void Director::Awake() {
    tempData = std::make_unique<Project::Game::TemporaryDataStore>();
    masterData = std::make_unique<Project::Game::MasterDataStore>();
    // Table texts arrive on a later frame, as an asynchronous load does on the phone.
    masterData->SetTextLoader([this](const std::string& address, auto done) {
        assets.LoadAsync<Engine::TextAsset>(address, [done](std::shared_ptr<Engine::TextAsset> a) {
            done(a ? std::optional<std::string>(a->text) : std::nullopt);
        });
    });
}

}  // namespace Project::Common

using Project::Common::Director;
REGISTER_COMPONENT(Director, "Director") {}
