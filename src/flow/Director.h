// Director: the application-wide owner of the game's tables and run-wide stores. It lives on the
// start-up object that survives scene loads, for the whole run.
#pragma once
#include "common/SingletonBehaviour.h"
#include "flow/TemporaryDataStore.h"
#include "engine/assets/Assets.h"
#include "engine/gui/EventSystem.h"
#include "progression/MasterDataStore.h"

#include <memory>

namespace Project::Common {

class Director : public MyLib::SingletonBehaviour<Director> {
public:
    static constexpr const char* kFullTypeName = "Project.Common.Director";

    Project::Game::TemporaryDataStore& TempData() { return *tempData; }
    // The game's tables, loaded once per run (GameContainer asks for them on every stage).
    Project::Game::MasterDataStore& MasterData() { return *masterData; }

    // The application's UI input dispatcher: the one current when the director was created, or, while
    // that is gone or there was none (each game scene brings its own), the current one when asked.
    Engine::EventSystem* UiInput();
    void SetUiInput(Engine::EventSystem* input) { uiInput = input; }

    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Project::Game::TemporaryDataStore> tempData;
    std::unique_ptr<Project::Game::MasterDataStore> masterData;
    Engine::AssetLoader assets;  // the tables' text, held for the run
    Engine::Ref<Engine::EventSystem> uiInput;
};

}  // namespace Project::Common
