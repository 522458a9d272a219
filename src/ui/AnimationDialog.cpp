/*
 * Runs a dialog through opening, open, closing and closed, with or without a state machine. With
 * one, Open and Close set its parameter, block input and start a watch, and Update polls the state
 * until the end is reached, then restores input and reports. Without one, the same end steps run
 * within the call itself. Update therefore has to keep running during an animation, or input stays
 * blocked.
 */
#include "ui/AnimationDialog.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/EventSystem.h"
#include "engine/time/Time.h"
#include "ui/BackButtonManager.h"

namespace MyLib {

int AnimationDialog::IsOpen() {
    static const int hash = Engine::StringToHash("IsOpen");
    return hash;
}

Engine::EventSystem* AnimationDialog::EventSystem() const { return _eventSystem.get(); }

void AnimationDialog::Init(Engine::EventSystem* eventSystem) {
    _eventSystem = eventSystem;
    // Every dialog starts hidden, and this does not call the close callback.
    gameObject()->SetActive(false);
}

void AnimationDialog::SetEnableInput() {
    if (_eventSystem) _eventSystem->setEnabled(true);
    if (auto* back = BackButtonManager::Instance()) back->SetEnable();
}

void AnimationDialog::SetDisableInput() {
    if (_eventSystem) _eventSystem->setEnabled(false);
    if (auto* back = BackButtonManager::Instance()) back->SetDisable();
}

void AnimationDialog::OpenNoAnimation() {
    isOpen = true;
    SetDisableInput();
    gameObject()->SetActive(true);
    if (auto* back = BackButtonManager::Instance()) {
        // The stored action holds a reference that is tested before use, so it does nothing once
        // the dialog is gone.
        Engine::Ref<AnimationDialog> self = this;
        // The dialog is passed along as the owner of the action, which is how RemoveBackAction
        // finds it later.
        back->SetAction(ActionBool([self](bool isPressedBackKey) {
            if (self) self->Close(isPressedBackKey);
        }), this);
    }
}

void AnimationDialog::OnCompleteOpenNoAnimation() {
    SetEnableInput();
    if (onCompleteOpen) onCompleteOpen();
}

void AnimationDialog::CloseNoAnimation(bool isPressedBackKey) {
    isOpen = false;
    SetDisableInput();
    RemoveBackAction(isPressedBackKey);
}

void AnimationDialog::RemoveBackAction(bool isPressedBackKey) {
    // The back key has already taken this dialog's action off the stack. Closed from code, the dialog
    // takes its own action off, wherever it is: a newer dialog's stays.
    if (!isPressedBackKey)
        if (auto* back = BackButtonManager::Instance()) back->RemoveAction(this);
}

void AnimationDialog::OnCompleteCloseNoAnimation() {
    watch = Watch::None;
    // Input returns before the callback runs, so if the callback opens another dialog, the block
    // set by that dialog stays in force.
    SetEnableInput();
    // Hiding also comes before the callback, so a callback that reopens this dialog leaves it
    // visible.
    gameObject()->SetActive(false);
    if (onCompleteClose) onCompleteClose();
}

void AnimationDialog::Open() {
    if (_dialogAnimationMachine) {
        OpenNoAnimation();
        _dialogAnimationMachine->SetBool(IsOpen(), true);
        StartWatch(Watch::ForWait);
        return;
    }
    if (auto* back = BackButtonManager::Instance()) {
        Engine::Ref<AnimationDialog> self = this;
        back->SetAction(ActionBool([self](bool isPressedBackKey) {
            if (self) self->Close(isPressedBackKey);
        }), this);
    }
    isOpen = true;
    // The object is shown before the callback, which can thus rely on an active dialog.
    gameObject()->SetActive(true);
    SetEnableInput();
    if (onCompleteOpen) onCompleteOpen();
}

void AnimationDialog::Close(bool isPressedBackKey) {
    // A dialog closes once: a second close (from code, or a stale action) would block input and wait
    // for an end that never comes.
    if (!isOpen) return;
    if (_dialogAnimationMachine) {
        CloseNoAnimation(isPressedBackKey);
        _dialogAnimationMachine->SetBool(IsOpen(), false);
        StartWatch(Watch::ForNone);
        return;
    }
    isOpen = false;
    RemoveBackAction(isPressedBackKey);
    // Shares the end of an animated close, so hiding, input and callback follow the same order.
    OnCompleteCloseNoAnimation();
}

void AnimationDialog::StartWatch(Watch w) {
    watch = w;
    // The state machine may still report its old state in the frame of the request. A watch
    // started in frame 100 first looks in frame 101.
    watchFromFrame = Engine::Time::frameCount() + 1;
}

void AnimationDialog::Update() {
    if (watch == Watch::None || Engine::Time::frameCount() < watchFromFrame || !_dialogAnimationMachine) return;
    const auto state = _dialogAnimationMachine->GetCurrentAnimatorStateInfo(0);
    if (watch == Watch::ForWait && state.IsName("Wait")) {
        // The watch ends before the completion runs, so a Close called from the callback can start
        // its own watch without losing it.
        watch = Watch::None;
        OnCompleteOpenNoAnimation();
    } else if (watch == Watch::ForNone && state.IsName("None")) {
        watch = Watch::None;
        OnCompleteCloseNoAnimation();
    }
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::AnimationDialog, "AnimationDialog") {
    t.Field("_dialogAnimationMachine", &MyLib::AnimationDialog::_dialogAnimationMachine);
}
