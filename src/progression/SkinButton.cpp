/*
 * Sets the new-skin mark from the player data, once when the button is initialised and again on
 * each UpdateButton call. Nothing here watches the data, so code that changes the skins must call
 * UpdateButton afterwards.
 */
#include "progression/SkinButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "persistence/GameDataManager.h"

namespace Project::Game {

void SkinButton::Init(MyLib::Action onClick, bool isIgnoreCommonClickAction) {
    AnimationButton::Init(std::move(onClick), isIgnoreCommonClickAction);
    UpdateButton();
}

void SkinButton::UpdateButton() {
    if (_newIcon) _newIcon->SetActive(GameDataManager::GameData().CheckAllNewSkin());
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::SkinButton, "SkinButton") {
    t.Inherit<MyLib::AnimationButton>();
    t.Field("_newIcon", &Project::Game::SkinButton::_newIcon);
}
