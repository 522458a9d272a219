/*
 * Slides a button between its resting place and offsets from it. The CutIn and CutOut calls reduce
 * to a target place and alpha for Slide, which runs one tween from wherever the button stands.
 * Reads and writes of the place choose the same coordinate, anchored or local, so the two agree.
 */
#include "ui/CutInButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/RectTransform.h"

namespace MyLib {

namespace {
// Lies outside the 0 to 1 alpha range, so Slide can tell it from a real target.
constexpr float kKeepAlpha = -1.0f;
}

Engine::Vector2 CutInButton::CurrentPosition() const {
    // On a canvas the layout owns the local position: the anchored position is the place.
    if (auto* rt = gameObject()->GetComponent<Engine::RectTransform>()) return rt->anchoredPosition;
    const Engine::Vector3& p = transform().localPosition();
    return {p.x, p.y};
}

void CutInButton::SetPosition(Engine::Vector2 p) {
    if (auto* rt = gameObject()->GetComponent<Engine::RectTransform>()) {
        rt->SetAnchoredPosition(p);
        return;
    }
    transform().setLocalPosition({p.x, p.y, 0.0f});
}

void CutInButton::InitDefaultPosition() {
    // Only the first call records the place; recording again during or after a slide would take a
    // displaced position for the default.
    if (_isInitDefaultPosition) return;
    _isInitDefaultPosition = true;
    _defaultPosition = CurrentPosition();
}

void CutInButton::SetOutPosition(Engine::Vector2 move) {
    InitDefaultPosition();
    SetPosition(_defaultPosition + move);
}

void CutInButton::Slide(Engine::Vector2 to, float alphaTo, float duration, Engine::Ease ease, Action onComplete) {
    InitDefaultPosition();
    SetEnable(false, true);
    // The old tween goes before the start values are read, so the new slide continues from the
    // place reached and two tweens do not both write the position.
    Engine::Tweens::Kill(_cutInAnimation);  // without its completion
    const Engine::Vector2 from = CurrentPosition();
    const float alphaFrom = _fadeAlphaGroup ? _fadeAlphaGroup->alpha : 0.0f;
    Engine::TweenSettings settings;
    settings.ease = Engine::Ease::Linear;  // the curve is applied below, to position and alpha alike
    settings.onComplete = [this, onComplete = std::move(onComplete)] {
        // Cleared before the callback, which may start another slide; clearing afterwards would
        // lose that slide's handle.
        _cutInAnimation = {};
        if (onComplete) onComplete();
    };
    _cutInAnimation = Engine::Tweens::To(
        gameObject(), 0.0f, 1.0f, duration,
        [this, from, to, alphaFrom, alphaTo, ease](float p) {
            const float e = Engine::Evaluate(ease, p);
            // Each step is worked out from the captured start, not from the previous step: from x
            // = -200 to 0, e = 0.25 gives -150.
            SetPosition(from + (to - from) * e);
            if (alphaTo != kKeepAlpha && _fadeAlphaGroup) _fadeAlphaGroup->alpha = alphaFrom + (alphaTo - alphaFrom) * e;
        },
        std::move(settings));
}

void CutInButton::CutIn(float duration, Engine::Ease ease, Action onComplete) {
    // Slide's own call would come too late: its target is copied from _defaultPosition before
    // Slide runs, and would still be {0, 0} on first use.
    InitDefaultPosition();
    Slide(_defaultPosition, kKeepAlpha, duration, ease, std::move(onComplete));
}

void CutInButton::CutInAlpha(float duration, Engine::Ease ease, Action onComplete) {
    InitDefaultPosition();
    Slide(_defaultPosition, 1.0f, duration, ease, std::move(onComplete));
}

void CutInButton::CutOut(Engine::Vector2 move, float duration, Engine::Ease ease, Action onComplete) {
    InitDefaultPosition();
    Slide(_defaultPosition + move, kKeepAlpha, duration, ease, std::move(onComplete));
}

void CutInButton::CutOutAlpha(Engine::Vector2 move, float duration, Engine::Ease ease, Action onComplete) {
    InitDefaultPosition();
    Slide(_defaultPosition + move, 0.0f, duration, ease, std::move(onComplete));
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::CutInButton, "CutInButton") {
    t.Inherit<MyLib::AnimationButton>();
    t.Field("_fadeAlphaGroup", &MyLib::CutInButton::_fadeAlphaGroup);
}
