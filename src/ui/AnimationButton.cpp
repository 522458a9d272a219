/*
 * Turns pointer events into clicks and runs the action on top of a stack, then the shared action.
 * A press sets two flags, sliding off clears one and notes the time, and the release uses both
 * flags and that time to decide on a click. Separately, one progress value from 0 to 1 drives
 * scale and alpha, so a close can pick up where an opening stopped. Init must come before clicks
 * do anything, and SetupOpenAnimation before the open and close animations.
 */
#include "ui/AnimationButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"

#include <cmath>

namespace MyLib {

AnimationButton::CommonClickAction& AnimationButton::OnClickCommonAction() {
    static CommonClickAction action;
    return action;
}

void AnimationButton::Init(Action onClick, bool isIgnoreCommonClickAction) {
    isDown = false;
    pressBegan = false;
    _isIgnoreCommonClickAction = isIgnoreCommonClickAction;
    // The action is pushed, not replaced, so a second Init covers the earlier action and leaves it
    // underneath.
    _stackClickActions.push_back(std::move(onClick));
    _button = gameObject()->GetComponent<Engine::Button>();
    selfAnimationMachine = gameObject()->GetComponent<Engine::Animator>();
}

void AnimationButton::SetEnable(bool value, bool isIgnoreDisabledMask) {
    isEnabled = value;
    if (auto* b = ToolkitButton()) b->interactable = value;
    // When the mask is ignored it keeps its present state, shown or hidden.
    if (!isIgnoreDisabledMask && _disabledMask) _disabledMask->SetActive(!value);
}

Engine::Button* AnimationButton::ToolkitButton() const {
    // The search on the object covers calls made before Init has stored the button.
    if (_button) return _button.get();
    return gameObject() ? gameObject()->GetComponent<Engine::Button>() : nullptr;
}

Engine::Animator* AnimationButton::SelfAnimationMachine() const { return selfAnimationMachine.get(); }
void AnimationButton::SetSelfAnimationMachine(Engine::Animator* machine) { selfAnimationMachine = machine; }

void AnimationButton::OnClick() {
    // A button that was never initialised has nothing to run, not even the tap sound.
    if (_stackClickActions.empty()) return;
    if (const Action& top = _stackClickActions.back()) top();
    // The shared action runs after the button's own, and also when the top action is empty.
    if (!_isIgnoreCommonClickAction && OnClickCommonAction()) OnClickCommonAction()(this);
}

void AnimationButton::PushClickAction(Action onClick) { _stackClickActions.push_back(std::move(onClick)); }

void AnimationButton::PopClickAction() {
    // This can remove even the action given to Init, after which a click does nothing until
    // another is pushed.
    if (!_stackClickActions.empty()) _stackClickActions.pop_back();
}

// ---------------------------------------------------------------- press and release

void AnimationButton::OnPointerDown(Engine::PointerEventData&) {
    if (!isEnabled) return;
    isDown = true;
    pressBegan = true;
    PlayAnimePointerDown();
}

void AnimationButton::OnPointerExit(Engine::PointerEventData&) {
    if (!isDown) return;
    // The press itself is not forgotten here: pressBegan stays set, so a lift shortly after
    // sliding off can still click.
    isDown = false;
    pointerExitTime = Engine::Time::time();
    PlayAnimePointerExit();
}

void AnimationButton::OnPointerUp(Engine::PointerEventData& e) { OnPointerUpCore(e); }

bool AnimationButton::AcceptRelease(Engine::PointerEventData& e) {
    // A lift that ends no press of ours (the press began elsewhere, or on the disabled button) never
    // clicks, even when the clock stands still and the exit time happens to match.
    const bool began = pressBegan;
    // Cleared before any test, so one press gives at most one click, whether or not the release is
    // accepted.
    pressBegan = false;
    if (!began) return false;
    // With a physics step of 0.02 s, sliding off at 10.00 and lifting at 10.01 clicks, while
    // lifting at 10.05 does not.
    if (!isDown && std::fabs(Engine::Time::time() - pointerExitTime) > Engine::Time::fixedDeltaTime()) return false;
    isDown = false;
    screenPosition = e.pressPosition;
    return true;
}

void AnimationButton::OnPointerUpCore(Engine::PointerEventData& e) {
    if (!AcceptRelease(e)) return;
    PlayAnimePointerUp();
    OnClick();
}

void AnimationButton::CrossFade(const char* state, float normalizedTransition) {
    if (auto* m = SelfAnimationMachine()) m->CrossFade(state, normalizedTransition, 0, 0.0f);
}

void AnimationButton::PlayAnimePointerDown() { CrossFade("Down", 0.05f); }
void AnimationButton::PlayAnimePointerExit() { CrossFade("Normal", 0.1f); }
void AnimationButton::PlayAnimePointerUp() { CrossFade("Up", 0.0f); }

// ---------------------------------------------------------------- open and close

void AnimationButton::SetupOpenAnimation(float minScale, float duration, bool isCloseWait) {
    _openMinScale = minScale;
    _openDuration = duration;
    _alphaGroup = gameObject()->GetComponent<Engine::CanvasGroup>();
    // The fade needs a canvas group, so one is added if the object has none.
    if (!_alphaGroup) _alphaGroup = gameObject()->AddComponent<Engine::CanvasGroup>();
    // A button set up to wait for its close starts fully shown, any other starts at the closed
    // look.
    ApplyOpen(isCloseWait ? 1.0f : 0.0f);
}

void AnimationButton::ApplyOpen(float t) {
    openProgress = Engine::Mathf::Clamp01(t);
    // With a minimum scale of 0.8, progress 0.5 gives 0.8 + 0.2 * 0.5 = 0.9.
    const float s = _openMinScale + (1.0f - _openMinScale) * Engine::Mathf::Clamp01(t);
    transform().setLocalScale({s, s, s});
    if (_alphaGroup) _alphaGroup->alpha = t;
}

void AnimationButton::AnimateOpen(float from, float to, Action onComplete) {
    Engine::Tweens::Kill(_openAnimationHandle);  // the interrupted animation's completion never runs
    // A close that interrupts an opening starts where the opening stood and keeps the same speed.
    const float duration = _openDuration * std::fabs(to - from);
    // For a full duration of 0.4 s, closing from progress 0.5 therefore takes 0.2 s.
    Engine::TweenSettings settings;
    settings.ease = Engine::Ease::Linear;
    settings.onComplete = [this, onComplete = std::move(onComplete)] {
        // The handle is emptied before the callback, so an animation started inside the callback
        // keeps its own handle.
        _openAnimationHandle = {};
        if (onComplete) onComplete();
    };
    _openAnimationHandle =
        Engine::Tweens::To(gameObject(), from, to, duration, [this](float t) { ApplyOpen(t); }, std::move(settings));
}

void AnimationButton::PlayOpenAnimation(Action onComplete) {
    gameObject()->SetActive(true);
    // The button also stays disabled after the animation ends; enabling it is up to the caller,
    // for instance in onComplete.
    SetEnable(false, true);
    // Shows the closed look at once, so the object just activated does not appear at its earlier
    // scale.
    ApplyOpen(0.0f);
    AnimateOpen(0.0f, 1.0f, std::move(onComplete));
}

void AnimationButton::PlayCloseAnimation(Action onComplete) {
    // Closes from wherever the button stands now (scale and alpha are not reset).
    SetEnable(false, true);
    AnimateOpen(openProgress, 0.0f, std::move(onComplete));
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::AnimationButton, "AnimationButton") {
    t.Field("_disabledMask", &MyLib::AnimationButton::_disabledMask);
}
