// SyncButtonPressedColor: makes every graphic below a button darken with the button's pressed colour
// while the finger holds it (and is over it), and fade back when it lifts or slides off.
#pragma once
#include "common/TimerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/Button.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/PointerEventData.h"

#include <vector>

namespace MyLib {

class SyncButtonPressedColor : public Engine::Component,
                               public Engine::IPointerDownHandler,
                               public Engine::IPointerUpHandler,
                               public Engine::IPointerEnterHandler,
                               public Engine::IPointerExitHandler {
public:
    // --- configured ---
    float fadeDuration = 0.1f;  // seconds of game time

    std::vector<Engine::Ref<Engine::Graphic>> syncGraphics;
    std::vector<std::pair<Engine::Ref<Engine::Graphic>, Engine::Color>> graphic2DefaultColorMap;
    bool isPressed = false;
    Engine::Ref<Engine::Button> button;
    std::vector<TimerHandle> timerList;

    void Awake() override;
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerEnter(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;

    void ChangeColor(const std::vector<Engine::Ref<Engine::Graphic>>& graphics, Engine::Color syncedColor);
    void ToDefaultColor(const std::vector<Engine::Ref<Engine::Graphic>>& graphics);

private:
    Engine::Color PressedColor() const;
    void StopFades();
    void Fade(Engine::Graphic* g, Engine::Color to);
};

}  // namespace MyLib
