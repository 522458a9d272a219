/*
 * Keeps one on/off flag and draws the knob and track from it. A tap flips the flag, redraws, then
 * calls onValueChanged and last the caller's onClick, so both find the new state. Setting the flag
 * from code redraws without calling either.
 */
#include "ui/ToggleSwitch.h"

#include "engine/core/Registry.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"

namespace MyLib {

void ToggleSwitch::Init(Action onClick, bool isIgnoreCommonClickAction) {
    AnimationButton::Init(
        [this, onClick = std::move(onClick)] {
            _isOn = !_isOn;
            Show();
            onValueChanged(_isOn);
            if (onClick) onClick();
        },
        isIgnoreCommonClickAction);
    Show();
}

void ToggleSwitch::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    Show();
}

void ToggleSwitch::Show() {
    // With a travel of 30 the knob goes to x = 30 or -30 and keeps its y.
    if (_knob) _knob->SetAnchoredPosition(Engine::Vector2(_isOn ? _knobTravel : -_knobTravel, _knob->anchoredPosition.y));
    if (_track) _track->color = _isOn ? _onColor : _offColor;
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::ToggleSwitch, "ToggleSwitch") {
    t.Inherit<MyLib::AnimationButton>();
    t.Field("_knob", &MyLib::ToggleSwitch::_knob);
    t.Field("_track", &MyLib::ToggleSwitch::_track);
    t.Field("_onColor", &MyLib::ToggleSwitch::_onColor);
    t.Field("_offColor", &MyLib::ToggleSwitch::_offColor);
    t.Field("_knobTravel", &MyLib::ToggleSwitch::_knobTravel);
    t.Field("_isOn", &MyLib::ToggleSwitch::_isOn);
}
