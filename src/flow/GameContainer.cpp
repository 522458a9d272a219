#include "flow/GameContainer.h"

#include "flow/Director.h"

namespace Project::Game::Container {

Engine::AssetLoader& GameContainer::Loader() {
    if (!_loader) _loader = std::make_unique<Engine::AssetLoader>();
    return *_loader;
}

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

void GameContainer::InitializeContents(MyLib::Action /*onNextStage*/) {}

void GameContainer::OnPlay() {}

}  // namespace Project::Game::Container

using Project::Game::Container::GameContainer;
REGISTER_COMPONENT(GameContainer, "GameContainer") {
    t.Field("_gameParameter", &GameContainer::_gameParameter);
    t.Field("_sound", &GameContainer::_sound);
    t.Field("_tutorialTemplate", &GameContainer::_tutorialTemplate);
    t.Field("_tutorialParent", &GameContainer::_tutorialParent);
}
