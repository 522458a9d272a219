// UiManager: the game scene's HUD. It holds the coin counter, the start control, the upgrade panel,
// the skin button, the skin gauge and the two result panels, wires them up when the scene's contents
// are loaded, switches them to play mode when the stage starts, and opens the result panel at the
// goal. It also gives every animated button of the program its tap sound. Held down for
// kScreenShotHold seconds, the pause button takes a screenshot and offers it for sharing instead of
// pausing (as the screenshot key does on a desktop); a short tap pauses.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

#include <functional>

namespace MyLib {
class AnimationButton;
class CounterText;
}  // namespace MyLib

namespace Project::Game {

class Car;
class GameResult;
class PauseDialog;
class SettingsDialog;
class GameResultSuccess;
class SkinButton;
class SkinProgress;
class UpgradeManager;

class UiManager : public Engine::Component {
public:
    using UpdateSkinAction = std::function<void(Car*)>;
    // How long the pause button is held for a screenshot, seconds of real time.
    static constexpr float kScreenShotHold = 0.6f;

    // --- configured ---
    Engine::Ref<GameResultSuccess> _resultSuccess;
    Engine::Ref<GameResult> _resultFailure;
    Engine::Ref<MyLib::CounterText> _coinCounter;
    Engine::Ref<SkinButton> _skinButton;
    Engine::Ref<Game::SkinProgress> _skinProgress;
    Engine::Ref<UpgradeManager> _upgrade;
    // The "tap to start" control and what it starts (the game manager's OnPlay, wired in the scene;
    // code may add listeners too). It is hidden once play starts.
    Engine::Ref<MyLib::AnimationButton> _startButton;
    Engine::PersistentEvent _onStart;
    // Play controls: pause and retry during play (what they do is wired in the scene: the game
    // manager's OnPause and OnReset), and the settings button of the title screen.
    Engine::Ref<MyLib::AnimationButton> _pauseButton;
    Engine::Ref<MyLib::AnimationButton> _retryButton;
    Engine::Ref<MyLib::AnimationButton> _settingsButton;
    Engine::Ref<MyLib::AnimationButton> _makeButton;  // the title's way into the stage editor
    // What the make button does (the editor scene sets it; nothing when unset).
    static inline void (*openEditor)() = nullptr;
    Engine::PersistentEvent _onPause;
    Engine::PersistentEvent _onRetry;
    Engine::PersistentEvent _onHome;  // the pause dialog's home button
    Engine::Ref<PauseDialog> _pauseDialog;
    Engine::Ref<SettingsDialog> _settingsDialog;

    MyLib::CounterText* CoinCounter() const;
    Game::SkinProgress* SkinProgress() const;
    const UpdateSkinAction& OnUpdateSkin() const { return onUpdateSkin; }
    void SetOnUpdateSkin(UpdateSkinAction action) { onUpdateSkin = std::move(action); }

    void Initialize(MyLib::Action onNextStage);
    // Times a press of the pause button (its long press).
    void Update() override;
    void OnPlay();
    void OnClickCommonAction(MyLib::AnimationButton* button);
    void OnClickSkinButton();
    void OnCloseSkinDialog();
    void OpenResult(bool isSuccess);
    // Credits a cleared stage's income and gauge points to the player's data (the success card shows
    // them when it opens); the caller saves.
    void CreditClear(int clearedStage);
    void UpdateCost();
    void OnClickStart();
    // Opens the pause dialog; `onResume` runs once the player has closed it.
    void OpenPauseDialog(MyLib::Action onResume);
    void OpenSettingsDialog();
    bool IsPauseDialogOpen() const;
    bool IsSettingsDialogOpen() const;

    // Opens the skin dialog with the skin-change callback; empty until the skin dialog exists.
    std::function<void(const UpdateSkinAction&)> openSkinDialog;

private:
    UpdateSkinAction onUpdateSkin = [](Car*) {};
    float pauseHeld = -1;          // seconds the pause button has been down; -1 while it is up
    bool pauseHoldTaken = false;   // this press took its screenshot: its release does not pause
};

}  // namespace Project::Game
