#include "flow/GameContainer.h"

namespace Project::Game::Container {

Engine::AssetLoader& GameContainer::Loader() {
    if (!_loader) _loader = std::make_unique<Engine::AssetLoader>();
    return *_loader;
}

void GameContainer::Initialize(MyLib::Action onNextStage, MyLib::Action onComplete) {
    if (auto* sound = Sound()) sound->StopAllSeLoop();
    InitializeContents(std::move(onNextStage));
    onComplete();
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
