// ToggleSwitch: an on/off switch that is an animated button: a tap flips it and reports the new value.
// It shows its value by moving its knob to the right (on) or left (off) end of its track and by
// tinting the track.
#pragma once
#include "engine/core/Math.h"
#include "ui/AnimationButton.h"

#include <functional>

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace MyLib {

class ToggleSwitch : public AnimationButton {
public:
    // --- configured ---
    Engine::Ref<Engine::RectTransform> _knob;  // anchored at the track's middle
    Engine::Ref<Engine::Image> _track;
    Engine::Color _onColor{0.16f, 0.62f, 0.56f, 1};
    Engine::Color _offColor{0.55f, 0.6f, 0.68f, 1};
    float _knobTravel = 30;  // canvas units from the middle to either end
    bool _isOn = true;

    bool IsOn() const { return _isOn; }
    void SetIsOnWithoutNotify(bool on);
    // Called with the new value after every tap.
    std::function<void(bool)> onValueChanged = [](bool) {};

    // The switch's own click flips it; `onClick` runs after that (the tap sound comes as usual).
    void Init(Action onClick, bool isIgnoreCommonClickAction = false) override;

private:
    void Show();
};

}  // namespace MyLib
