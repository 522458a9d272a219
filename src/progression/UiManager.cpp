/*
 * Connects the HUD's buttons, panels and dialogs to scene events and callbacks, and switches which
 * controls are visible as a stage goes from title to play to result. Initialize does the wiring
 * and shows the title controls, OnPlay swaps them for pause and retry, and OpenResult hides those
 * two and opens one result panel. Update runs beside this and times the pause button, sharing
 * pauseHoldTaken with that button's click callback so that a long press does not also pause.
 * Configured parts are checked before use, so a HUD may leave some of them out.
 */
#include "progression/UiManager.h"

#include "device/ScreenShotKey.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "feedback/GameSoundManager.h"
#include "common/CommonDefine.h"
#include "persistence/GameDataManager.h"
#include "progression/GameResult.h"
#include "progression/GameResultSuccess.h"
#include "engine/gui/EventSystem.h"
#include "progression/HudLinks.h"
#include "progression/PauseDialog.h"
#include "progression/SettingsDialog.h"
#include "progression/SkinButton.h"
#include "progression/SkinDialog.h"
#include "progression/SkinProgress.h"
#include "progression/UpgradeManager.h"
#include "stage/StageServices.h"
#include "ui/AnimationButton.h"
#include "ui/CounterText.h"

namespace Project::Game {

namespace {
// Coins picked up on the stage show on the counter of the HUD that is up at the time.
const bool kCoinDisplayInstalled = [] {
    // Installed during static initialisation, before a HUD can be relied on, so the HUD is looked
    // up on each call and a call without one does nothing. The counter receives the new total, not
    // the amount picked up.
    StageServices::CoinTotalDisplay() = [](int32_t total) {
        if (UiManager* ui = HudLinks::Ui())
            if (MyLib::CounterText* counter = ui->CoinCounter()) counter->SetValue(total);
    };
    // The value itself carries no information; initialising the constant is what makes the
    // installation run.
    return true;
}();
}  // namespace

MyLib::CounterText* UiManager::CoinCounter() const { return _coinCounter.get(); }
Game::SkinProgress* UiManager::SkinProgress() const { return _skinProgress.get(); }

void UiManager::Initialize(MyLib::Action onNextStage) {
    // The result panels and the skin gauge all receive this action, so an empty one is replaced
    // once here with one that can be called.
    if (!onNextStage) onNextStage = MyLib::ActionExtensions::EmptyAction;
    if (_resultSuccess) _resultSuccess->Init(onNextStage);
    if (_resultFailure) _resultFailure->Init(onNextStage);
    if (_coinCounter) _coinCounter->Init(GameDataManager::GameData().coin, 0, CommonDefine::MaxCoin);
    if (_upgrade) {
        _upgrade->Init();
        _upgrade->Open(true, nullptr);
    }
    // One tap sound for every animated button; the handle reads as empty once this HUD is gone, so a
    // button that outlives the scene stays silent instead of reaching a destroyed manager.
    Engine::Ref<UiManager> self = this;
    MyLib::AnimationButton::OnClickCommonAction() = [self](MyLib::AnimationButton* button) {
        if (self) self->OnClickCommonAction(button);
    };
    // Only a default: an opener assigned before Initialize is kept.
    if (!openSkinDialog) openSkinDialog = [](const UpdateSkinAction& onChangedSkin) { SkinDialog::OpenDialog(onChangedSkin); };
    if (_skinButton) _skinButton->Init([this] { OnClickSkinButton(); }, false);
    if (_skinProgress) _skinProgress->Initialize(onNextStage);
    if (_startButton) {
        // The game manager's own start sound plays; no tap sound on top.
        _startButton->Init([this] { OnClickStart(); }, true);
        _startButton->gameObject()->SetActive(true);
    }
    if (_pauseButton) {
        _pauseButton->Init([this] {
            // The release after a screenshot still arrives as a click. It is swallowed once and
            // the mark cleared, so the next tap pauses as usual.
            if (pauseHoldTaken) {
                pauseHoldTaken = false;
                return;
            }
            _onPause.Invoke();
        });
        _pauseButton->gameObject()->SetActive(false);
    }
    if (_retryButton) {
        _retryButton->Init([this] { _onRetry.Invoke(); });
        _retryButton->gameObject()->SetActive(false);
    }
    if (_settingsButton) {
        _settingsButton->Init([this] { OpenSettingsDialog(); });
        _settingsButton->gameObject()->SetActive(true);
    }
    if (_makeButton) {
        _makeButton->Init([] {
            if (openEditor) openEditor();
        });
        // Visibility is decided once, so openEditor has to be set before Initialize for the button
        // to appear. The click tests it again in case it has been cleared since.
        _makeButton->gameObject()->SetActive(static_cast<bool>(openEditor));
    }
    Engine::EventSystem* input = HudLinks::UiInput();
    if (_settingsDialog) _settingsDialog->Setup(input);
    // The dialog gets retry, home and settings as callbacks, so its retry raises the same event as
    // the HUD's own retry button.
    if (_pauseDialog)
        _pauseDialog->Setup(input, [this] { _onRetry.Invoke(); }, [this] { _onHome.Invoke(); }, [this] { OpenSettingsDialog(); });
}

void UiManager::Update() {
    // A hidden button counts as not pressed, so a hold cannot keep running after the control has
    // gone.
    if (!_pauseButton || !_pauseButton->IsDown() || !_pauseButton->gameObject()->activeInHierarchy()) {
        pauseHeld = -1;
        // A long press that slid off the button never clicked; its mark must not eat the next tap.
        if (_pauseButton && !_pauseButton->IsDown()) pauseHoldTaken = false;
        return;
    }
    // The first frame of a press only starts the count. Adding its delta would include time from
    // before the button went down.
    if (pauseHeld < 0) {
        pauseHeld = 0;
        pauseHoldTaken = false;
        return;
    }
    // Unscaled time keeps the hold the same length in real seconds when game time is slowed or
    // stopped.
    pauseHeld += Engine::Time::unscaledDeltaTime();
    // With frames of 0.25 s the count runs 0, 0.25, 0.5, 0.75 and passes 0.6 on the fourth frame.
    // Once a shot is taken the mark stops further ones in the same press; if Take returns false,
    // the next frame tries again and a release still pauses.
    if (!pauseHoldTaken && pauseHeld >= kScreenShotHold) pauseHoldTaken = MyLib::ScreenShotKey::Take(true);
}

void UiManager::OpenPauseDialog(MyLib::Action onResume) {
    if (_pauseDialog) _pauseDialog->Open(std::move(onResume));
    else if (onResume) onResume();  // a HUD without the dialog cannot hold the game paused
}

void UiManager::OpenSettingsDialog() {
    if (_settingsDialog) _settingsDialog->Open();
}

// A HUD without the dialog reports it as closed.
bool UiManager::IsPauseDialogOpen() const { return _pauseDialog && _pauseDialog->IsShown(); }
bool UiManager::IsSettingsDialogOpen() const { return _settingsDialog && _settingsDialog->IsShown(); }

void UiManager::OnClickStart() {
    // Disabled before the event is raised, so listeners already find the button off and a second
    // tap cannot start the stage again.
    if (_startButton) _startButton->SetEnable(false, true);  // one start per stage
    _onStart.Invoke();
}

// Registered by name below, so it can be called from scene wiring as well as from code. The title
// controls go and the upgrade panel closes as pause and retry appear.
void UiManager::OnPlay() {
    if (_skinButton) _skinButton->gameObject()->SetActive(false);
    if (_startButton) _startButton->gameObject()->SetActive(false);
    if (_settingsButton) _settingsButton->gameObject()->SetActive(false);
    if (_makeButton) _makeButton->gameObject()->SetActive(false);
    if (_pauseButton) _pauseButton->gameObject()->SetActive(true);
    if (_retryButton) _retryButton->gameObject()->SetActive(true);
    if (_upgrade) _upgrade->Close(true);
}

void UiManager::OnClickCommonAction(MyLib::AnimationButton*) {
    if (GameSoundManager* sound = HudLinks::Sound()) sound->PlaySe(GameSe::ButtonTap, true);
}

void UiManager::OnClickSkinButton() {
    // The callback is read at the moment of the click, so one set through SetOnUpdateSkin after
    // Initialize is still the one passed on.
    if (openSkinDialog) openSkinDialog(onUpdateSkin);
}

void UiManager::OnCloseSkinDialog() {
    if (_skinButton) _skinButton->UpdateButton();
}

void UiManager::OpenResult(bool isSuccess) {
    // The stage is over: nothing left to pause or retry.
    if (_pauseButton) _pauseButton->gameObject()->SetActive(false);
    if (_retryButton) _retryButton->gameObject()->SetActive(false);
    if (isSuccess) {
        // A success without a success panel opens nothing; it does not fall through to the failure
        // panel.
        if (_resultSuccess) _resultSuccess->Open();
    } else if (_resultFailure) {
        _resultFailure->Open();
    }
}

void UiManager::CreditClear(int clearedStage) {
    // The crediting is done by the success panel, so a HUD without that panel credits nothing.
    if (_resultSuccess) _resultSuccess->CreditClear(clearedStage);
}

// To be called after coins are spent outside the upgrade panel, as SkinView::Purchase does, so
// that its buttons are brought up to date with the new balance.
void UiManager::UpdateCost() {
    if (_upgrade) _upgrade->UpdateAllButton();
}

}  // namespace Project::Game

// The strings are the names that scene wiring refers to. They are separate from the C++
// identifiers, so renaming a member leaves them valid, while changing a string breaks scenes that
// use it.
REGISTER_COMPONENT(Project::Game::UiManager, "UiManager") {
    using U = Project::Game::UiManager;
    t.Field("_resultSuccess", &U::_resultSuccess);
    t.Field("_resultFailure", &U::_resultFailure);
    t.Field("_coinCounter", &U::_coinCounter);
    t.Field("_skinButton", &U::_skinButton);
    t.Field("_skinProgress", &U::_skinProgress);
    t.Field("_upgrade", &U::_upgrade);
    t.Field("_startButton", &U::_startButton);
    t.Field("_onStart", &U::_onStart);
    t.Field("_pauseButton", &U::_pauseButton);
    t.Field("_retryButton", &U::_retryButton);
    t.Field("_settingsButton", &U::_settingsButton);
    t.Field("_makeButton", &U::_makeButton);
    t.Field("_onPause", &U::_onPause);
    t.Field("_onRetry", &U::_onRetry);
    t.Field("_onHome", &U::_onHome);
    t.Field("_pauseDialog", &U::_pauseDialog);
    t.Field("_settingsDialog", &U::_settingsDialog);
    t.Method("OnPlay", &U::OnPlay);
    t.Method("OnClickStart", &U::OnClickStart);
}
