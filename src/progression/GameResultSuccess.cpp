/*
 * Credits a stage clear to the player's data once, then plays the card that shows it. CreditClear
 * keeps the stage number and the coins from before the credit in members, from which Open builds
 * the title and SaveIncome the counter's climb. It must run before the card is filled, so Open
 * runs it when no one has yet. A tap on the button hands the next step to SaveIncome, which passes
 * it on to the counter animation or, with no counter, runs it at once.
 */
#include "progression/GameResultSuccess.h"

#include "common/BehaviourTimers.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/CanvasGroup.h"
#include "persistence/GameDataManager.h"
#include "progression/HudLinks.h"
#include "progression/MasterDataStore.h"
#include "progression/SkinProgress.h"
#include "common/CommonDefine.h"
#include "progression/UiManager.h"
#include "ui/AnimationButton.h"
#include "ui/CounterText.h"

#include <cmath>
#include <string>

namespace Project::Game {

// A gauge configured on the panel wins over the one UiManager holds, and a search below the panel
// comes last. The result can still be null, so callers test it.
SkinProgress* GameResultSuccess::Gauge() const {
    if (_skinProgress) return _skinProgress.get();
    if (UiManager* ui = HudLinks::Ui(); ui && ui->SkinProgress()) return ui->SkinProgress();
    return gameObject()->GetComponentInChildren<SkinProgress>(true);
}

int32_t GameResultSuccess::CurrentIncome() {
    if (!madeStage.empty()) return 0;
    const int32_t level = GameDataManager::GameData().upgradeIncome;
    const UpgradeIncomeMasterData* row = HudLinks::MasterData().UpgradeIncome().GetData(level);
    if (!row) {
        Engine::Log::Error("GameResultSuccess: no income row for level " + std::to_string(level));
        return 0;
    }
    return row->Income();
}

void GameResultSuccess::CreditClear(int stage) {
    // The flag is not cleared again here, so a second call returns early even for another stage
    // number, and coinsBefore keeps the balance from before the first credit.
    if (credited) return;
    credited = true;
    clearedStage = stage;
    const int32_t income = CurrentIncome();
    GameData& data = GameDataManager::GameData();
    // Taken before the addition, so that the later total minus coinsBefore is what really arrived;
    // near MaxCoin that is less than the income. The sum is made in 64 bits, so it cannot overflow
    // before the clamp.
    coinsBefore = data.coin;
    // The same limit the coin counter keeps (0 … MaxCoin).
    data.coin = MyLib::Counter::Clamp(int64_t{data.coin} + income, 0, CommonDefine::MaxCoin);
    Engine::EventLog::Emit("income", {{"income", income}, {"before", coinsBefore}, {"after", data.coin}});
    if (SkinProgress* gauge = Gauge()) gauge->CreditClear();
}

void GameResultSuccess::Open() {
    // A card opened without a goal first (a preview) credits now.
    if (!credited) CreditClear(GameDataManager::GameData().stage);
    gameObject()->SetActive(true);
    float countUpDelay = 0;
    if (auto* group = gameObject()->GetComponent<Engine::CanvasGroup>()) {
        Engine::Ref<Engine::CanvasGroup> ref = group;
        // Hides the panel at once instead of leaving that to the tween, which waits out
        // RevealDelay first.
        group->alpha = 0;
        Engine::Tweens::Kill(reveal);
        Engine::TweenSettings fade;
        fade.delay = RevealDelay;
        reveal = Engine::Tweens::To(gameObject(), 0.0f, 1.0f, RevealDuration,
                                    [ref](float a) {
                                        if (ref) ref->alpha = a;
                                    },
                                    std::move(fade));
        countUpDelay = RevealDelay;
    }
    SkinProgress* gauge = Gauge();
    if (gauge && gauge->CanOpen()) {
        // The button stays hidden until the gauge calls back into ShowClimbButton, so the player
        // cannot move on while the gauge runs.
        if (OkButton()) OkButton()->gameObject()->SetActive(false);
        MyLib::BehaviourTimers::SafeStopRoutine(this, gaugeTimer);
        Engine::Ref<SkinProgress> gaugeRef = gauge;
        gaugeTimer = MyLib::BehaviourTimers::CallWaitForSeconds(this, _nextScreenInterval, [this, gaugeRef] {
            if (gaugeRef) gaugeRef->Open([this] { ShowClimbButton(); });
        });
    }
    if (_titleText) {
        _titleText->text = (madeStage.empty() ? "STAGE " + std::to_string(clearedStage) : madeStage) + " CLEAR!";
        // The band holds "STAGE 36 CLEAR!"; a made stage's longer name gets a smaller font.
        if (titleFontSize == 0) titleFontSize = _titleText->fontSize;
        const size_t length = _titleText->text.size();
        // A 21-character title with an original size of 42 gets 42 * 15 / 21 = 30. titleFontSize
        // keeps the original, so opening again does not shrink the text further.
        _titleText->fontSize = length > 15 ? titleFontSize * 15 / static_cast<int>(length) : titleFontSize;
    }
    if (_incomeText) {
        const int32_t income = CurrentIncome();
        Engine::Ref<Engine::Text> text = _incomeText;
        auto show = [text](float value) {
            if (!text) return;
            std::string shown = "+";
            shown += std::to_string(static_cast<int64_t>(std::lround(value)));
            text->text = shown;
        };
        show(0);
        Engine::Tweens::Kill(incomeCountUp);
        Engine::TweenSettings settings;
        settings.ease = Engine::Ease::OutQuad;
        // With a CanvasGroup the count waits the same 0.6 seconds as the fade; without one it has
        // no delay.
        settings.delay = countUpDelay;
        incomeCountUp = Engine::Tweens::To(gameObject(), 0.0f, static_cast<float>(income), IncomeCountUpDuration,
                                           show, std::move(settings));
    }
}

void GameResultSuccess::ShowClimbButton() {
    if (OkButton()) OkButton()->gameObject()->SetActive(true);
}

void GameResultSuccess::OnClickOkButton() {
    if (OkButton()) OkButton()->SetEnable(false);  // a second tap does nothing
    SkinProgress* gauge = Gauge();
    MyLib::Action followUp;
    if (gauge && gauge->CanOpen() && gauge->IsGetSkin()) {
        if (OkButton()) OkButton()->gameObject()->SetActive(false);
        Engine::Ref<SkinProgress> gaugeRef = gauge;
        followUp = [gaugeRef] {
            if (gaugeRef) gaugeRef->ShowSkinGetButton();
        };
    } else {
        // The qualified call runs the base version; a plain one would come back to this override
        // and start the payment again.
        followUp = [this] { GameResult::OnClickOkButton(); };
    }
    SaveIncome(std::move(followUp));
}

void GameResultSuccess::SaveIncome(MyLib::Action onComplete) {
    const int32_t total = GameDataManager::GameData().coin;
    UiManager* ui = HudLinks::Ui();
    MyLib::CounterText* counter = ui ? ui->CoinCounter() : nullptr;
    // With 180 coins before and 25 credited, the counter is put back to 180 and climbs by 25 to
    // 205, even if it already showed 205.
    if (counter) {
        // The income was credited at the goal: the counter shows it arriving, from the coins before it.
        if (counter->Value() != coinsBefore) counter->Counter().SetValue(coinsBefore);
        counter->AddValueWithAnime(total - coinsBefore, IncomeTextAnimeDuration, std::move(onComplete));
    } else if (onComplete) {
        onComplete();  // no coin display in this scene: move on at once
    }
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::GameResultSuccess, "GameResultSuccess") {
    using G = Project::Game::GameResultSuccess;
    t.Inherit<Project::Game::GameResult>();
    t.Field("_nextScreenInterval", &G::_nextScreenInterval);
    t.Field("_incomeText", &G::_incomeText);
    t.Field("_titleText", &G::_titleText);
    t.Field("_skinProgress", &G::_skinProgress);
}
