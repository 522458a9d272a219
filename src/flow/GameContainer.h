// GameContainer: the game scene's container of managers and its tuning asset. Everyone in the game
// scene reaches the scene's managers through it; it is rebuilt with the scene on every stage.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/assets/Assets.h"
#include "engine/core/Registry.h"
#include "flow/GameParameter.h"
#include "common/SingletonBehaviour.h"

#include <memory>

#include "car/DrawTutorial.h"
#include "feedback/GameSoundManager.h"
#include "progression/SkinManager.h"
#include "progression/UiManager.h"
#include "stage/EffectManager.h"

namespace Project::Game::Container {

using GameParameterAsset = Project::Game::GameParameter;

class GameContainer : public MyLib::SingletonBehaviour<GameContainer> {
public:
    static constexpr const char* kFullTypeName = "Project.Game.Container.GameContainer";

    const GameParameterAsset& GameParameter() const { return *_gameParameter; }
    EffectManager* Effect() const { return _effect.get(); }
    GameSoundManager* Sound() const { return _sound.get(); }
    UiManager* Ui() const { return _ui.get(); }
    SkinManager* Skin() const { return _skin.get(); }
    // The asset loader, created on first use; what it loads is released with this object.
    Engine::AssetLoader& Loader();
    // The drawing tutorial: set only on the tutorial stage.
    DrawTutorial* Tutorial() const { return tutorial.get(); }
    void SetTutorial(DrawTutorial* t) { tutorial = t; }
    bool IsOpenTutorial() const;

    // Loads the tables (possibly over later frames), sets up the contents, then calls onComplete.
    void Initialize(MyLib::Action onNextStage, MyLib::Action onComplete = MyLib::ActionExtensions::EmptyAction);
    void InitializeContents(MyLib::Action onNextStage);
    void OnPlay();

    // Configured.
    std::shared_ptr<GameParameterAsset> _gameParameter = std::make_shared<GameParameterAsset>();
    Engine::Ref<EffectManager> _effect;
    Engine::Ref<GameSoundManager> _sound;
    Engine::Ref<UiManager> _ui;
    Engine::Ref<SkinManager> _skin;
    Engine::AssetReference _tutorialTemplate;
    Engine::Ref<Engine::GameObject> _tutorialParent;

private:
    std::unique_ptr<Engine::AssetLoader> _loader;
    Engine::Ref<DrawTutorial> tutorial;
};

}  // namespace Project::Game::Container
