// AnimationButton: the game's tappable control. It sits beside a toolkit button, plays the "Down",
// "Up" and "Normal" press states of its own animation state machine, and clicks when the finger lifts
// (not through the toolkit's own click): the press must have begun on the enabled button, and the
// finger must lift on it or within one physics step of sliding off. Click actions are a stack so a
// screen can take a button over for a while; every click (unless told otherwise) also calls the one
// program-wide common click action, which the game uses for the tap sound. It can also scale and fade
// itself in and out.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/PointerEventData.h"
#include "engine/gui/Button.h"
#include "engine/tween/Tweens.h"

#include <functional>
#include <vector>

namespace Engine {
class Animator;
}

namespace MyLib {

class AnimationButton : public Engine::Component,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IPointerExitHandler {
public:
    using CommonClickAction = std::function<void(AnimationButton*)>;

    // --- configured ---
    Engine::Ref<Engine::GameObject> _disabledMask;  // optional overlay shown while disabled

    virtual void Init(Action onClick, bool isIgnoreCommonClickAction = false);
    void SetEnable(bool value, bool isIgnoreDisabledMask = false);
    virtual void OnClick();
    void PushClickAction(Action onClick);
    void PopClickAction();

    // Scale (uniform, from minScale to 1) and group alpha (0 to 1) over `duration` seconds of game time.
    void SetupOpenAnimation(float minScale, float duration, bool isCloseWait = false);
    virtual void PlayOpenAnimation(Action onComplete = nullptr);
    virtual void PlayCloseAnimation(Action onComplete = nullptr);

    Engine::Animator* SelfAnimationMachine() const;
    void SetSelfAnimationMachine(Engine::Animator* machine);
    bool IsEnabled() const { return isEnabled; }
    void SetIsEnabled(bool value) { isEnabled = value; }
    bool IsDown() const { return isDown; }
    // Scaled game clock (seconds) at the last slide-off while pressed.
    double PointerExitTime() const { return pointerExitTime; }
    void SetPointerExitTime(double seconds) { pointerExitTime = seconds; }
    // Screen position (pixels) where the press that ended in the last click-release began.
    Engine::Vector2 ScreenPosition() const { return screenPosition; }
    void SetScreenPosition(Engine::Vector2 p) { screenPosition = p; }
    Engine::Button* ToolkitButton() const;
    size_t ClickActionCount() const { return _stackClickActions.size(); }

    // One value for every button of the program; empty until the game sets it.
    static CommonClickAction& OnClickCommonAction();

    // Input events of the dispatcher.
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

protected:
    virtual void PlayAnimePointerExit();
    virtual void PlayAnimePointerDown();
    // The release: decides whether this lift of the finger is a click.
    virtual void OnPointerUpCore(Engine::PointerEventData& e);
    virtual void PlayAnimePointerUp();

    // The press test shared with the variants: true when the release ends a press of this button.
    bool AcceptRelease(Engine::PointerEventData& e);
    void CrossFade(const char* state, float normalizedTransition);

private:
    void AnimateOpen(float from, float to, Action onComplete);
    void ApplyOpen(float t);

    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Animator> selfAnimationMachine;
    bool isDown = false;
    // The finger that is down now went down on this button while it was enabled.
    bool pressBegan = false;
    bool isEnabled = true;
    double pointerExitTime = 0;
    bool _isIgnoreCommonClickAction = false;
    std::vector<Action> _stackClickActions;
    Engine::TweenHandle _openAnimationHandle;
    Engine::Ref<Engine::CanvasGroup> _alphaGroup;
    float _openMinScale = 1.0f;
    float _openDuration = 0.0f;  // seconds of game time
    float openProgress = 1.0f;   // 0 closed … 1 open, as last shown
    Engine::Vector2 screenPosition{0, 0};
};

}  // namespace MyLib
