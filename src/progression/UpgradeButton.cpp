/*
 * Shows one upgrade's state from the values its panel passes in. UpdateButton stores the level and
 * the next row, then picks one of two looks: a price, enabled or not by the coin total, or the
 * last-level sign. It does not watch the coins, so it must be called again whenever they or the
 * level change. The pointer overrides add a second animation layer to the base button's.
 */
#include "progression/UpgradeButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "persistence/GameDataManager.h"

#include <string>

namespace Project::Game {

void UpgradeButton::UpdateButton(int32_t lv, const UpgradeBaseMasterData* nextData) {
    // Keeps its own copy of the base part, id and cost, so Cost and HasNextLevel do not depend on
    // the caller's row staying alive. The power or income value of the derived row is not carried
    // over.
    _nextData = nextData ? std::optional<UpgradeBaseMasterData>(*nextData) : std::nullopt;
    level = lv;
    if (_levelText) _levelText->text = "Lv " + std::to_string(lv);

    if (_nextData) {
        if (_maxLevelDisplay) _maxLevelDisplay->SetActive(false);
        // An exact match is enough: 100 coins can pay a price of 100, while 99 leave the button
        // disabled and grey.
        const bool affordable = GameDataManager::GameData().coin >= _nextData->Cost();
        SetEnable(affordable, false);
        if (_costText) {
            _costText->text = std::to_string(_nextData->Cost());
            _costText->color = affordable ? kAffordableColor : kUnaffordableColor;
        }
        if (_costBand) _costBand->color = affordable ? _affordableBandColor : _unaffordableBandColor;
        if (_costDisplay) _costDisplay->SetActive(true);
        return;
    }
    // The last level.
    SetEnable(false, false);
    if (_costDisplay) _costDisplay->SetActive(false);
    if (_levelText) _levelText->gameObject()->SetActive(false);
    if (_maxLevelDisplay) _maxLevelDisplay->SetActive(true);
}

void UpgradeButton::PlayLayerOne(const char* state) {
    // Without an animation machine the button simply has no layer-one animation.
    if (auto* m = SelfAnimationMachine()) m->Play(state, 1, 0.0f);
}

void UpgradeButton::PlayAnimePointerExit() {
    AnimationButton::PlayAnimePointerExit();
    PlayLayerOne("Normal");
}

void UpgradeButton::PlayAnimePointerDown() {
    AnimationButton::PlayAnimePointerDown();
    PlayLayerOne("Normal");
}

// Layer one plays "Pressed" on release, not on touch; pointer down and exit put it back to
// "Normal".
void UpgradeButton::PlayAnimePointerUp() {
    AnimationButton::PlayAnimePointerUp();
    PlayLayerOne("Pressed");
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::UpgradeButton, "UpgradeButton") {
    using B = Project::Game::UpgradeButton;
    t.Inherit<MyLib::AnimationButton>();
    t.Field("_levelText", &B::_levelText);
    t.Field("_maxLevelDisplay", &B::_maxLevelDisplay);
    t.Field("_costText", &B::_costText);
    t.Field("_costDisplay", &B::_costDisplay);
    t.Field("_costBand", &B::_costBand);
    t.Field("_affordableBandColor", &B::_affordableBandColor);
    t.Field("_unaffordableBandColor", &B::_unaffordableBandColor);
}
