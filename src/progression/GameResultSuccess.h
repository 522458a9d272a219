// GameResultSuccess: the panel of a cleared stage. It names the stage, shows the coin income of the
// clear ("+25", counting up from +0 as the card opens), runs the skin gauge when a skin is left to win,
// and on its button shows the income going into the coins (the coin counter counts up) and moves on:
// to the next stage, or first to the choice of taking the newly won skin into use. What the clear
// earns (the income and the gauge's points) is credited at the goal by CreditClear, before the game
// saves: the card only shows it, so leaving on the card loses nothing and gives nothing twice.
#pragma once
#include "common/TimerHandle.h"
#include "engine/gui/Text.h"
#include "engine/tween/Tweens.h"
#include "progression/GameResult.h"

#include <cstdint>

namespace Project::Game {

class SkinProgress;

class GameResultSuccess : public GameResult {
public:
    static constexpr float IncomeTextAnimeDuration = 0.3f;  // seconds of the coin count-up on payment
    // Seconds of game time over which the card's income counts up from +0 once the card shows.
    static constexpr float IncomeCountUpDuration = 0.5f;
    // The panel fades in after a beat (seconds of game time), so the goal's confetti is seen before
    // the shade covers the stage; it needs a CanvasGroup on the panel, else it shows at once.
    static constexpr float RevealDelay = 0.6f;
    static constexpr float RevealDuration = 0.25f;
    // While a made stage is played (from the editor, My stages or a link): its name, which the title
    // shows instead of "STAGE N" ("RECEIVED 1"), and the card credits nothing (no income, no gauge
    // points, no skin): a made stage pays nothing, or a stage of one flat run would be a coin and skin
    // farm. Empty for the campaign's stages.
    static inline std::string madeStage;

    // --- configured ---
    float _nextScreenInterval = 1.0f;  // seconds of game time from opening to the skin gauge
    Engine::Ref<Engine::Text> _incomeText;
    Engine::Ref<Engine::Text> _titleText;  // "STAGE 3 CLEAR!" (the stage just cleared)
    int titleFontSize = 0;                 // the title's own font size (0: not yet read)
    // The gauge on this panel; found below the panel when not configured.
    Engine::Ref<SkinProgress> _skinProgress;

    // Credits the clear of `clearedStage` to the player's data: the income into the coins and the
    // gauge's points (and a skin it wins). Once per card; the caller saves.
    void CreditClear(int clearedStage);
    void Open() override;
    void OnClickOkButton() override;
    void ShowClimbButton();
    // The coin counter counts up from the coins before the clear to the credited total, then calls
    // `onComplete`.
    void SaveIncome(MyLib::Action onComplete);

    // The coins one clear pays at the player's income level; fails loudly (0) without a row.
    static int32_t CurrentIncome();

private:
    SkinProgress* Gauge() const;

    bool credited = false;
    int clearedStage = 0;
    int32_t coinsBefore = 0;  // the player's coins before the income of this clear

    MyLib::TimerHandle gaugeTimer;
    Engine::TweenHandle incomeCountUp;
    Engine::TweenHandle reveal;
};

}  // namespace Project::Game
