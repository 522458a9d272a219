/*
 * Turns finger positions into a value from 0 to 1 and draws it. Press, drag and release all pass
 * through SetFromScreen, which stores, redraws and reports a value only when it differs from the
 * current one. The held flag is set by a press and cleared by the release, so each press commits
 * at most once.
 */
#include "ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"

#include <algorithm>

namespace MyLib {

void Slider::Start() { Show(); }

void Slider::SetValueWithoutNotify(float value) {
    _value = std::clamp(value, 0.0f, 1.0f);
    Show();
}

void Slider::Show() {
    if (_fill) _fill->fillAmount = _value;
    if (_knob) {
        auto* bar = gameObject()->GetComponent<Engine::RectTransform>();
        const float width = bar ? bar->size().x : 0;
        // The offset is measured from the bar's left edge: a 400 wide bar at 0.25 puts the knob at
        // 100. Its height is left alone.
        _knob->SetAnchoredPosition(Engine::Vector2(width * _value, _knob->anchoredPosition.y));
    }
}

void Slider::SetFromScreen(Engine::Vector2 screen) {
    auto* bar = gameObject()->GetComponent<Engine::RectTransform>();
    Engine::Vector2 local;
    if (!bar || !bar->ScreenToLocal(screen, local)) return;
    const Engine::Rect r = bar->rect();
    if (r.width <= 0) return;
    // Subtracting the left edge makes the position start at 0: with x = -200 and width 400, a
    // local 100 gives 0.75. Positions beyond the ends stick to 0 or 1.
    const float v = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
    if (v == _value) return;
    _value = v;
    Show();
    onValueChanged(_value);
}

void Slider::OnPointerDown(Engine::PointerEventData& e) {
    held = true;
    SetFromScreen(e.position);
}

void Slider::OnInitializePotentialDrag(Engine::PointerEventData&) {}
void Slider::OnBeginDrag(Engine::PointerEventData& e) { SetFromScreen(e.position); }
void Slider::OnDrag(Engine::PointerEventData& e) { SetFromScreen(e.position); }

void Slider::OnEndDrag(Engine::PointerEventData& e) { SetFromScreen(e.position); }

void Slider::OnPointerUp(Engine::PointerEventData& e) {
    // The dispatcher sends the release before the end of a drag: the value is final here.
    if (!held) return;
    // Runs before the commit, so a last change is reported live first and the committed value
    // includes it.
    SetFromScreen(e.position);
    held = false;
    onValueCommitted(_value);
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::Slider, "Slider") {
    t.Field("_fill", &MyLib::Slider::_fill);
    t.Field("_knob", &MyLib::Slider::_knob);
    t.Field("_value", &MyLib::Slider::_value);
}
