// PauseDialog: the dialog that the game shows while it is paused, over the stage in play: resume,
// retry, home and settings. Resuming (its button, a tap outside its card, or the back key) closes it,
// and the game goes on once it has closed; retry restarts the stage at once, straight into play; home
// goes back to the stage's title screen; settings opens the settings dialog on top of it.
#pragma once
#include "ui/AnimationButtonDialog.h"

namespace Project::Game {

class PauseDialog : public MyLib::AnimationButtonDialog {
public:
    // Wires the buttons (resume, retry, home, settings, in that order) and hides the dialog.
    void Setup(Engine::EventSystem* eventSystem, MyLib::Action onRetry, MyLib::Action onHome, MyLib::Action onSettings);
    // Shows the dialog; `onResume` runs once it has closed again.
    void Open(MyLib::Action onResume);
    bool IsShown() const;

private:
    using MyLib::AnimationButtonDialog::Open;
};

}  // namespace Project::Game
