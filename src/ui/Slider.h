// Slider: a horizontal value control from 0 to 1. A press anywhere on its bar or a drag along it sets
// the value from the finger's position across the bar, shown by a fill image and a knob; the value is
// reported live while the finger moves and committed once when it lifts (the settings save then, not
// every frame of a drag). The bar is the object's own rectangle.
#pragma once
#include "engine/core/Component.h"
#include "engine/gui/PointerEventData.h"

#include <functional>

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace MyLib {

class Slider : public Engine::Component,
               public Engine::IPointerDownHandler,
               public Engine::IPointerUpHandler,
               public Engine::IInitializePotentialDragHandler,
               public Engine::IBeginDragHandler,
               public Engine::IDragHandler,
               public Engine::IEndDragHandler {
public:
    // --- configured ---
    Engine::Ref<Engine::Image> _fill;            // horizontal filled image: shows the value
    Engine::Ref<Engine::RectTransform> _knob;    // moved along the bar, anchored at its left edge
    float _value = 1;

    float Value() const { return _value; }
    // Shows `value` (limited to 0…1) without reporting it.
    void SetValueWithoutNotify(float value);
    // While the finger moves, and once when it lifts.
    std::function<void(float)> onValueChanged = [](float) {};
    std::function<void(float)> onValueCommitted = [](float) {};

    void Start() override;
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

private:
    void SetFromScreen(Engine::Vector2 screen);
    void Show();
    bool held = false;
};

}  // namespace MyLib
