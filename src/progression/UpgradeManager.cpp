/*
 * Runs the upgrade shop on top of the saved game data. Init decides whether the panel takes part
 * at all and leaves it closed, so Open must follow. A tap goes through OnClickCommon, which checks
 * the price, and then through UpgradePower or UpgradeIncome to Purchase, which raises the level,
 * pays, saves and refreshes. Open and Close share one tween handle, and UpdateAllButton is what
 * turns the buttons back on after an animation has disabled them.
 */
#include "progression/UpgradeManager.h"

#include "car/Car.h"
#include "engine/app/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/RectTransform.h"
#include "feedback/GameSoundManager.h"
#include "persistence/GameDataManager.h"
#include "progression/HudLinks.h"
#include "progression/MasterDataStore.h"
#include "progression/SkinManager.h"
#include "progression/UiManager.h"
#include "progression/UpgradeButton.h"
#include "stage/EffectManager.h"
#include "ui/CounterText.h"

namespace Project::Game {

// Static, so the strength can be asked for without a panel. A table that is not loaded, or an id
// with no row, adds nothing: a skin power of 3 with no matching level row gives 3.
float UpgradeManager::PlayerPower() {
    const MasterDataStore& tables = HudLinks::MasterData();
    const auto& data = GameDataManager::GameData();
    float sum = 0.0f;
    if (tables.Skin().IsLoaded())
        if (const auto* skin = tables.Skin().GetData(data.skinId)) sum += skin->Power();
    if (tables.UpgradePower().IsLoaded())
        if (const auto* level = tables.UpgradePower().GetData(data.upgradePower)) sum += level->Power();
    return sum;
}

void UpgradeManager::Init() {
    const GameData& data = GameDataManager::GameData();
    // The buttons get no click handlers on this path, and _isHide makes Open, Close and
    // UpdateAllButton return early, so the buttons hidden here are not refreshed later.
    if (data.stage < 2) {
        _isHide = true;
        if (_powerButton) _powerButton->gameObject()->SetActive(false);
        if (_incomeButton) _incomeButton->gameObject()->SetActive(false);
        return;
    }
    _isHide = false;
    // As with the HUD's start button, true keeps the common tap sound off, because OnClickCommon
    // plays the upgrade sound itself.
    if (_powerButton) _powerButton->Init([this] { OnClickPower(); }, true);
    if (_incomeButton) _incomeButton->Init([this] { OnClickIncome(); }, true);
    SetY(CloseMoveY);
    _fadeGroup = gameObject()->GetComponent<Engine::CanvasGroup>();
    // A group already on the object is reused; one is added only if none is there, since SetAlpha
    // has no effect without it.
    if (!_fadeGroup) _fadeGroup = gameObject()->AddComponent<Engine::CanvasGroup>();
    SetAlpha(0.0f);
    UpdateAllButton();
}

float UpgradeManager::LocalY() const {
    if (auto* rt = gameObject()->GetComponent<Engine::RectTransform>()) return rt->anchoredPosition.y;
    return transform().localPosition().y;
}

void UpgradeManager::SetY(float y) {
    // On a canvas the layout owns the local position: move the panel's anchored offset instead (the
    // panel rests at offset 0).
    if (auto* rt = gameObject()->GetComponent<Engine::RectTransform>()) {
        rt->SetAnchoredPosition({rt->anchoredPosition.x, y});
        return;
    }
    Engine::Vector3 p = transform().localPosition();
    p.y = y;
    transform().setLocalPosition(p);
}

void UpgradeManager::SetAlpha(float a) {
    if (_fadeGroup) _fadeGroup->alpha = a;
}

void UpgradeManager::UpdateAllButton() {
    if (_isHide) return;
    const GameData& data = GameDataManager::GameData();
    MasterDataStore& tables = HudLinks::MasterData();
    // Rows are keyed by level, so level 3 asks for row 4. When there is no such row the null
    // result tells the button that it is at the last level.
    if (_powerButton) _powerButton->UpdateButton(data.upgradePower, tables.UpgradePower().GetData(data.upgradePower + 1));
    if (_incomeButton)
        _incomeButton->UpdateButton(data.upgradeIncome, tables.UpgradeIncome().GetData(data.upgradeIncome + 1));
}

void UpgradeManager::SetEnableAllButton(bool value, bool isIgnoreDisabledMask) {
    if (_powerButton) _powerButton->SetEnable(value, isIgnoreDisabledMask);
    if (_incomeButton) _incomeButton->SetEnable(value, isIgnoreDisabledMask);
}

// onComplete runs in both modes, at once or when the tween ends, but not when the panel is hidden
// for the stage.
void UpgradeManager::Open(bool isSkipAnime, MyLib::Action onComplete) {
    if (_isHide) return;
    // Stops an unfinished open or close first, otherwise two tweens would write the same offset
    // and alpha. The new one starts from wherever the panel is now.
    Engine::Tweens::Kill(panelAnimation);
    if (isSkipAnime) {
        SetY(0.0f);
        SetAlpha(1.0f);
        UpdateAllButton();
        if (onComplete) onComplete();
        return;
    }
    // No purchase can be tapped while the panel moves; the refresh on completion enables again
    // only the buttons the player can afford.
    SetEnableAllButton(false, true);
    const float fromY = LocalY();
    const float fromAlpha = _fadeGroup ? _fadeGroup->alpha : 0.0f;
    Engine::TweenSettings settings;
    settings.ease = Engine::Ease::Linear;
    settings.onComplete = [this, onComplete = std::move(onComplete)] {
        UpdateAllButton();
        if (onComplete) onComplete();
    };
    panelAnimation = Engine::Tweens::To(
        gameObject(), 0.0f, 1.0f, CloseDuration,
        [this, fromY, fromAlpha](float p) {
            // Linear blend towards rest: from -120 with alpha 0, p = 0.5 gives -60 and 0.5, and p
            // = 1 gives 0 and 1.
            SetY(fromY + (0.0f - fromY) * p);
            SetAlpha(fromAlpha + (1.0f - fromAlpha) * p);
        },
        std::move(settings));
}

void UpgradeManager::Close(bool isSkipAnime) {
    if (_isHide) return;
    Engine::Tweens::Kill(panelAnimation);
    if (isSkipAnime) {
        SetY(CloseMoveY);
        SetAlpha(0.0f);
        gameObject()->SetActive(false);
        return;
    }
    SetEnableAllButton(false, true);
    const float fromY = LocalY();
    const float fromAlpha = _fadeGroup ? _fadeGroup->alpha : 1.0f;
    Engine::TweenSettings settings;
    settings.ease = Engine::Ease::Linear;
    // The object is switched off only at the end, so the panel stays visible while it fades.
    settings.onComplete = [this] { gameObject()->SetActive(false); };
    panelAnimation = Engine::Tweens::To(
        gameObject(), 0.0f, 1.0f, CloseDuration,
        [this, fromY, fromAlpha](float p) {
            // The offset is added to the starting one: from rest at 0, p = 0.5 gives -60 and p = 1
            // gives -120.
            SetY(fromY + CloseMoveY * p);
            SetAlpha(fromAlpha * (1.0f - p));
        },
        std::move(settings));
}

void UpgradeManager::OnClickPower() {
    OnClickCommon(_powerButton.get(), [this](bool reward) { UpgradePower(reward); });
}

void UpgradeManager::OnClickIncome() {
    OnClickCommon(_incomeButton.get(), [this](bool reward) { UpgradeIncome(reward); });
}

void UpgradeManager::OnClickCommon(UpgradeButton* button, const std::function<void(bool)>& onLevelUp) {
    // The coin total is checked again at the tap with the same comparison the button uses, so a
    // button drawn before the coins changed cannot buy on its old state.
    if (!button) return;
    // At the last level there is no price to pay and nothing to buy, whatever the coin total.
    if (button->HasNextLevel() && GameDataManager::GameData().coin >= button->Cost()) onLevelUp(true);
    SkinManager* skins = HudLinks::Skin();
    if (EffectManager* effects = HudLinks::Effect(); effects && skins && skins->MainCar())
        effects->Play(GameEffect::Upgrade, skins->MainCar()->FrontPosition(), Engine::Vector3(0), 1.0f);
    if (GameSoundManager* sound = HudLinks::Sound()) sound->PlaySe(GameSe::Upgrade, true);
}

// `level` refers to the field in the saved game data, so raising it here changes what SaveGameData
// writes. The cost is taken before the refresh replaces the button's row with the following one.
// Level and coins both change before the save, so the two are stored together.
void UpgradeManager::Purchase(UpgradeButton* button, int32_t& level, const char* kind) {
    if (!button || !button->HasNextLevel()) return;
    const int32_t cost = button->Cost();
    level += 1;
    UseCoin(cost);
    GameDataManager::SaveGameData();
    Engine::EventLog::Emit("purchase", {{"kind", kind}, {"level", level}, {"cost", cost}});
    // The scene's panel (this one): both buttons re-read their next row and their affordability.
    UpdateAllButton();
}

void UpgradeManager::UpgradePower(bool isReward) {
    // False means the level was not granted, so nothing is paid or saved.
    if (!isReward) return;
    Purchase(_powerButton.get(), GameDataManager::GameData().upgradePower, "power");
}

void UpgradeManager::UpgradeIncome(bool isReward) {
    if (!isReward) return;
    Purchase(_incomeButton.get(), GameDataManager::GameData().upgradeIncome, "income");
}

void UpgradeManager::UseCoin(int32_t cost) {
    // A free level leaves the coins alone, and a negative price cannot add any.
    if (cost <= 0) return;
    // The counter only animates the display; the total that purchases are checked against is
    // changed directly below, without waiting for the count-down.
    if (UiManager* ui = HudLinks::Ui(); ui && ui->CoinCounter()) ui->CoinCounter()->AddValueWithAnime(-cost, CoinAnimeDuration);
    GameData& data = GameDataManager::GameData();
    // Worked out in 64 bits so the subtraction cannot overflow, then held at zero: 50 coins less
    // 80 gives -30, stored as 0.
    const int64_t left = int64_t{data.coin} - cost;
    data.coin = left < 0 ? 0 : static_cast<int32_t>(left);
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::UpgradeManager, "UpgradeManager") {
    using U = Project::Game::UpgradeManager;
    t.Field("_powerButton", &U::_powerButton);
    t.Field("_incomeButton", &U::_incomeButton);
}
