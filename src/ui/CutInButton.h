// CutInButton: an animated button that slides into place from an offset (and fades in with its
// group alpha) or slides out again. The place it slides to is where it stood when first asked.
// Every slide disables the button (its mask untouched); the caller enables it when the slide ends.
#pragma once
#include "engine/gui/CanvasGroup.h"
#include "engine/tween/Easing.h"
#include "ui/AnimationButton.h"

namespace MyLib {

class CutInButton : public AnimationButton {
public:
    // --- configured ---
    Engine::Ref<Engine::CanvasGroup> _fadeAlphaGroup;

    void InitDefaultPosition();
    // At once at default + move (local units).
    void SetOutPosition(Engine::Vector2 move);
    // Durations are seconds of game time.
    void CutIn(float duration, Engine::Ease ease, Action onComplete = nullptr);
    void CutInAlpha(float duration, Engine::Ease ease, Action onComplete = nullptr);
    void CutOut(Engine::Vector2 move, float duration, Engine::Ease ease, Action onComplete = nullptr);
    void CutOutAlpha(Engine::Vector2 move, float duration, Engine::Ease ease, Action onComplete = nullptr);

    Engine::Vector2 DefaultPosition() const { return _defaultPosition; }
    Engine::Vector2 CurrentPosition() const;

private:
    void SetPosition(Engine::Vector2 p);
    // from the current place to `to`; the alpha goes to `alphaTo` when it is 0 or 1, else stays.
    void Slide(Engine::Vector2 to, float alphaTo, float duration, Engine::Ease ease, Action onComplete);

    bool _isInitDefaultPosition = false;
    Engine::Vector2 _defaultPosition{0, 0};
    Engine::TweenHandle _cutInAnimation;
};

}  // namespace MyLib
