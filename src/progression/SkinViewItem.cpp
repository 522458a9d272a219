/*
 * Shows one skin as a tile and passes its tap on to a callback. SetData stores the row, then sets
 * the frame, the icon and finally the button state, and that order matters because UpdateButton
 * reads the frame to learn whether the skin is in use. Ownership is passed in by the caller, while
 * the coin balance and the new-skin mark are read from the game data on each update.
 */
#include "progression/SkinViewItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/render/Sprite.h"
#include "feedback/GameSoundManager.h"
#include "persistence/GameDataManager.h"
#include "progression/HudLinks.h"
#include "ui/CounterText.h"

namespace Project::Game {

const Engine::Color SkinViewItem::EnableIconColor{1, 1, 1, 1};
// Darkens the icon to 40% while alpha stays 1, so the tile does not turn see-through.
const Engine::Color SkinViewItem::DisableIconColor{0.4f, 0.4f, 0.4f, 1};
const Engine::Color SkinViewItem::EnableBgColor{1, 1, 1, 1};

void SkinViewItem::Init(ClickAction onClick) {
    _onClick = std::move(onClick);
    // The click is this item's own OnClick; it plays the tap sound itself, with vibration.
    AnimationButton::Init(MyLib::ActionExtensions::EmptyAction, true);
}

void SkinViewItem::SetData(const SkinMasterData& row, std::shared_ptr<Engine::Sprite> icon, bool isPurchased, bool isSelect) {
    masterData = row;
    // The frame has to be set before UpdateButton runs; otherwise the button state would follow
    // the previous skin's selection.
    Select(isSelect);
    SetIconImage(std::move(icon));
    UpdateButton(isPurchased);
}

void SkinViewItem::SetIconImage(std::shared_ptr<Engine::Sprite> picture) {
    if (!_iconImage) return;
    // Noted before the move, which leaves the pointer empty.
    const bool has = static_cast<bool>(picture);
    _iconImage->sprite = std::move(picture);
    // A missing picture keeps the layout size (and shows nothing rather than a white box).
    if (!has) {
        _iconImage->setEnabled(false);
        return;
    }
    _iconImage->setEnabled(true);
    if (!_iconRect) _iconRect = _iconImage->gameObject()->GetComponent<Engine::RectTransform>();
    // The sprite rect's z and w serve as width and height, so the icon takes the size of its
    // picture instead of being stretched to a fixed one.
    if (_iconRect) _iconRect->SetSizeDelta({static_cast<float>(_iconImage->sprite->rect.z), static_cast<float>(_iconImage->sprite->rect.w)});
}

void SkinViewItem::UpdateButton(bool isPurchased) {
    if (!masterData) return;
    const GameData& data = GameDataManager::GameData();
    // The frame is the only record of selection here. On a tile without a frame, selected is false
    // and an owned skin stays tappable even when in use.
    const bool selected = _selectFrame && _selectFrame->activeSelf();
    const SkinGetType how = masterData->HowToGetType();
    // Buy skins get no hint because their price already says how to obtain them.
    const bool hinted = !isPurchased && (how == SkinGetType::StageClear || how == SkinGetType::AdMovie);
    if (_hint) _hint->SetActive(hinted);
    if (hinted && _hintText) _hintText->text = how == SkinGetType::AdMovie ? AdMovieHint : StageClearHint;
    if (isPurchased) {
        if (_newIcon) _newIcon->SetActive(data.CheckNewSkin(masterData->Id()));
        if (_costCounter) _costCounter->gameObject()->SetActive(false);
        if (_iconImage) _iconImage->color = EnableIconColor;
        if (_buttonBg) _buttonBg->color = EnableBgColor;
        SetEnable(!selected);
        // The car in use cannot be tapped, but it is not unavailable: its frame marks it, not the mask.
        if (selected && _disabledMask) _disabledMask->SetActive(false);
        return;
    }
    if (_newIcon) _newIcon->SetActive(false);
    if (_iconImage) _iconImage->color = DisableIconColor;
    switch (masterData->HowToGetType()) {
        case SkinGetType::AdMovie:
            if (_costCounter) _costCounter->gameObject()->SetActive(false);
            SetEnable(true);
            break;
        case SkinGetType::Buy:
            if (_costCounter) _costCounter->gameObject()->SetActive(true);
            // Also enables the button, which is why this case has no SetEnable of its own.
            UpdateCostCounter();
            break;
        case SkinGetType::StageClear:
        // A type not listed above is treated as locked: no price and no tap. Its hint stays hidden
        // as well, since only the two named types set it.
        default:
            if (_costCounter) _costCounter->gameObject()->SetActive(false);
            SetEnable(false);
            break;
    }
}

void SkinViewItem::UpdateCostCounter() {
    if (!masterData) return;
    const int32_t cost = masterData->Cost();
    // Having exactly the price is enough: 500 coins for a cost of 500 shows white, 499 shows grey.
    const bool affordable = GameDataManager::GameData().coin >= cost;
    if (_costCounter) {
        _costCounter->Init(cost, 0, 999999999);
        _costCounter->SetTextColor(affordable ? Engine::Color(1, 1, 1, 1) : Engine::Color(0.5f, 0.5f, 0.5f, 1));
    }
    // Too dear still answers a tap: the dialog says how many coins are missing.
    SetEnable(true);
}

void SkinViewItem::OnClick() {
    if (!masterData) return;
    // A copy, because the callback may lead to a refresh that gives this tile new data while the
    // row is still being used.
    const SkinMasterData row = *masterData;
    // Ownership is looked up afresh, so the tile matches the current data before the grid handles
    // the tap.
    UpdateButton(GameDataManager::GameData().HasSkin(row.Id()));
    if (GameSoundManager* sound = HudLinks::Sound()) sound->PlaySe(GameSe::ButtonTap, true);
    if (_onClick) _onClick(row);
}

// Changes the frame alone; UpdateButton must follow for the tap state to agree with it.
void SkinViewItem::Select(bool value) {
    if (_selectFrame) _selectFrame->SetActive(value);
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::SkinViewItem, "SkinViewItem") {
    using I = Project::Game::SkinViewItem;
    t.Inherit<MyLib::AnimationButton>();
    t.Field("_buttonBg", &I::_buttonBg);
    t.Field("_costCounter", &I::_costCounter);
    t.Field("_iconImage", &I::_iconImage);
    t.Field("_selectFrame", &I::_selectFrame);
    t.Field("_newIcon", &I::_newIcon);
    t.Field("_hint", &I::_hint);
    t.Field("_hintText", &I::_hintText);
}
