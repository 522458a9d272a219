/*
 * Builds a four-button pause menu on AnimationButtonDialog: Setup binds the fixed button actions,
 * while each Open supplies the action to run after closing.
 */
#include "progression/PauseDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Project::Game {

void PauseDialog::Setup(Engine::EventSystem* eventSystem, MyLib::Action onRetry, MyLib::Action onHome,
                        MyLib::Action onSettings) {
    Engine::Ref<PauseDialog> self = this;
    auto resume = [self] {
        if (self) self->Close();
    };
    Init(eventSystem, resume, {resume, std::move(onRetry), std::move(onHome), std::move(onSettings)});
}

void PauseDialog::Open(MyLib::Action onResume) {
    // Leaves early so that a second call cannot replace the onResume of the dialog already shown.
    if (IsShown()) return;
    SetOnCompleteClose(std::move(onResume));
    AnimationButtonDialog::Open();
}

bool PauseDialog::IsShown() const { return gameObject()->activeSelf(); }

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::PauseDialog, "PauseDialog") { t.Inherit<MyLib::AnimationButtonDialog>(); }
