// UpgradeManager: the upgrade panel of the title state. It offers the next level of engine power and
// of coin income, takes the price from the player's coins (the coin counter counts down), saves, and
// refreshes both buttons. From stage 2 on it opens with the scene and closes when play starts; on
// stage 1 it stays hidden and ignores every request.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/core/Component.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/tween/Tweens.h"

#include <cstdint>
#include <functional>

namespace Project::Game {

class UpgradeButton;

class UpgradeManager : public Engine::Component {
public:
    static constexpr float CloseMoveY = -120.0f;        // local units: the closed panel sits this far down
    static constexpr float CloseDuration = 0.15f;       // seconds of game time to open or close
    static constexpr float CoinAnimeDuration = 0.5f;    // seconds of the coin count-down after a purchase

    // The car's power-up strength for the player: the chosen skin's power plus the bought power
    // level's, from the run's master tables (0 while they are not loaded).
    static float PlayerPower();

    // --- configured ---
    Engine::Ref<UpgradeButton> _powerButton;
    Engine::Ref<UpgradeButton> _incomeButton;

    void Init();
    void Open(bool isSkipAnime, MyLib::Action onComplete = nullptr);
    void Close(bool isSkipAnime);
    void UpdateAllButton();
    void SetEnableAllButton(bool value, bool isIgnoreDisabledMask);

    void OnClickPower();
    void OnClickIncome();
    void OnClickCommon(UpgradeButton* button, const std::function<void(bool)>& onLevelUp);
    void UpgradePower(bool isReward);
    void UpgradeIncome(bool isReward);
    void UseCoin(int32_t cost);

    bool IsHide() const { return _isHide; }
    // The panel's vertical offset from where it rests open (canvas units).
    float LocalY() const;

private:
    // One level bought: level += 1, pay, save, log, refresh.
    void Purchase(UpgradeButton* button, int32_t& level, const char* kind);
    void SetY(float y);
    void SetAlpha(float a);

    Engine::Ref<Engine::CanvasGroup> _fadeGroup;
    bool _isHide = false;
    Engine::TweenHandle panelAnimation;
};

}  // namespace Project::Game
