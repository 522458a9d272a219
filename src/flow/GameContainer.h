// GameContainer: the game scene's container of managers and its tuning asset. Everyone in the game
// scene reaches the scene's managers through it; it is rebuilt with the scene on every stage.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/assets/Assets.h"
#include "engine/core/Registry.h"
#include "flow/GameParameter.h"
#include "flow/SingletonBehaviour.h"

#include "feedback/GameSoundManager.h"

#include <memory>

namespace Project::Game::Container {

using GameParameterAsset = Project::Game::GameParameter;

class GameContainer : public MyLib::SingletonBehaviour<GameContainer> {
public:
    static constexpr const char* kFullTypeName = "Project.Game.Container.GameContainer";

    const GameParameterAsset& GameParameter() const { return *_gameParameter; }
    Project::Game::GameSoundManager* Sound() const { return _sound.get(); }
    // The asset loader, created on first use; what it loads is released with this object.
    Engine::AssetLoader& Loader();

    // Loads what the scene needs, sets up its contents, then calls onComplete (later frame possible).
    void Initialize(MyLib::Action onNextStage, MyLib::Action onComplete = MyLib::ActionExtensions::EmptyAction);
    void InitializeContents(MyLib::Action onNextStage);
    void OnPlay();

    // Configured.
    std::shared_ptr<GameParameterAsset> _gameParameter = std::make_shared<GameParameterAsset>();
    Engine::Ref<Project::Game::GameSoundManager> _sound;
    Engine::AssetReference _tutorialTemplate;
    Engine::Ref<Engine::GameObject> _tutorialParent;

private:
    std::unique_ptr<Engine::AssetLoader> _loader;
};

}  // namespace Project::Game::Container
