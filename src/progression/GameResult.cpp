/*
 * Hides the panel on Init, shows it on Open and routes the button's click through the virtual
 * OnClickOkButton to the stored action, so a derived panel can do its own work before that action
 * runs.
 */
#include "progression/GameResult.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "ui/AnimationButton.h"

namespace Project::Game {

void GameResult::Init(MyLib::Action onClickButton) {
    OnClick = std::move(onClickButton);
    gameObject()->SetActive(false);
    if (_okButton) _okButton->Init([this] { OnClickOkButton(); }, false);
}

MyLib::AnimationButton* GameResult::OkButton() const { return _okButton.get(); }

void GameResult::Open() { gameObject()->SetActive(true); }

void GameResult::OnClickOkButton() {
    if (OnClick) OnClick();
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::GameResult, "GameResult") {
    t.Field("_okButton", &Project::Game::GameResult::_okButton);
}
