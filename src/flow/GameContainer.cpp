#include "flow/GameContainer.h"

#include "car/DrawTutorial.h"
#include "feedback/GameSoundManager.h"
#include "flow/Director.h"
#include "persistence/GameDataManager.h"
#include "progression/SkinManager.h"
#include "progression/UiManager.h"
#include "stage/EffectManager.h"

namespace Project::Game::Container {

Engine::AssetLoader& GameContainer::Loader() {
    if (!_loader) _loader = std::make_unique<Engine::AssetLoader>();
    return *_loader;
}

bool GameContainer::IsOpenTutorial() const { return tutorial && tutorial->IsOpen(); }

void GameContainer::Initialize(MyLib::Action onNextStage, MyLib::Action onComplete) {
    if (auto* sound = Sound()) sound->StopAllSeLoop();
    auto* director = Project::Common::Director::Instance();
    if (!director) return;  // the start-up object is missing: nothing can load (logged)
    // The tables may arrive in a later frame; by then this scene may be gone.
    Engine::Ref<GameContainer> self(this);
    director->MasterData().LoadAll([self, onNextStage, onComplete] {
        if (!self) return;
        self->InitializeContents(onNextStage);
        onComplete();
    });
}

void GameContainer::InitializeContents(MyLib::Action onNextStage) {
    if (auto* ui = Ui()) ui->Initialize(onNextStage);
    if (GameDataManager::GameData().stage != _gameParameter->TutorialStage()) return;
    if (_tutorialTemplate.empty()) return;
    auto asset = Loader().Load<Engine::ObjectTemplateAsset>(_tutorialTemplate.address);
    Engine::Transform* parent = _tutorialParent ? &_tutorialParent->transform() : nullptr;
    Engine::GameObject* go = asset ? asset->Instantiate(parent) : nullptr;
    if (!go) return;
    tutorial = go->GetComponent<DrawTutorial>();
    if (!tutorial) {
        Engine::Log::Error("GameContainer: tutorial template \"" + _tutorialTemplate.address + "\" has no DrawTutorial");
        return;
    }
    tutorial->Init();
    go->transform().setLocalPosition(Engine::Vector3(0, 0, 0));
}

void GameContainer::OnPlay() {
    if (auto* ui = Ui()) ui->OnPlay();
}

}  // namespace Project::Game::Container

using Project::Game::Container::GameContainer;
REGISTER_COMPONENT(GameContainer, "GameContainer") {
    t.Field("_gameParameter", &GameContainer::_gameParameter);
    t.Field("_effect", &GameContainer::_effect);
    t.Field("_sound", &GameContainer::_sound);
    t.Field("_ui", &GameContainer::_ui);
    t.Field("_skin", &GameContainer::_skin);
    t.Field("_tutorialTemplate", &GameContainer::_tutorialTemplate);
    t.Field("_tutorialParent", &GameContainer::_tutorialParent);
}
