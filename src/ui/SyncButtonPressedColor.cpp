/*
 * Tints the graphics below a button in response to pointer events. A press sets isPressed and
 * starts the fades to the pressed tint; a release clears it and fades back. Enter and exit act
 * only while it is set, so passing over an unpressed button changes nothing. Each change cancels
 * the fades in timerList before starting its own, and relies on the graphics and colours recorded
 * by Awake.
 */
#include "ui/SyncButtonPressedColor.h"

#include "common/BehaviourTimers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "ui/SyncButtonColor.h"

namespace MyLib {

void SyncButtonPressedColor::Awake() {
    button = gameObject()->GetComponent<Engine::Button>();
    for (auto* g : SyncButtonColor::GraphicsBelow(gameObject())) {
        syncGraphics.emplace_back(g);
        graphic2DefaultColorMap.emplace_back(g, g->color);
    }
    isPressed = false;
}

Engine::Color SyncButtonPressedColor::PressedColor() const {
    // White multiplies by 1, so without a button the graphics keep their colours.
    return button ? button->colors.pressedColor : Engine::Color::White();
}

void SyncButtonPressedColor::OnPointerDown(Engine::PointerEventData&) {
    isPressed = true;
    ChangeColor(syncGraphics, PressedColor());
}

void SyncButtonPressedColor::OnPointerUp(Engine::PointerEventData&) {
    isPressed = false;
    ToDefaultColor(syncGraphics);
}

void SyncButtonPressedColor::OnPointerEnter(Engine::PointerEventData&) {
    if (isPressed) ChangeColor(syncGraphics, PressedColor());
}

void SyncButtonPressedColor::OnPointerExit(Engine::PointerEventData&) {
    if (isPressed) ToDefaultColor(syncGraphics);
}

// Has to come before new fades are started, or two timers would write one graphic's colour.
void SyncButtonPressedColor::StopFades() {
    for (const auto& h : timerList) BehaviourTimers::SafeStopRoutine(this, h);
    timerList.clear();
}

void SyncButtonPressedColor::Fade(Engine::Graphic* g, Engine::Color to) {
    // Read after the old fades have stopped, so the new one carries on from the colour on screen
    // without a jump.
    const Engine::Color from = g->color;
    Engine::Ref<Engine::Graphic> ref = g;
    timerList.push_back(BehaviourTimers::CallLerpSmooth(this, fadeDuration, [ref, from, to](float p) {
        if (ref) ref->color = Engine::Lerp(from, to, Engine::Mathf::Clamp01(p));
    }));
}

void SyncButtonPressedColor::ChangeColor(const std::vector<Engine::Ref<Engine::Graphic>>& graphics,
                                         Engine::Color syncedColor) {
    StopFades();
    for (const auto& ref : graphics) {
        Engine::Graphic* g = ref.get();
        if (!g) continue;
        const Engine::Color c = g->color;
        // The target is the current colour times the tint, alpha included: red 0.8 with a pressed
        // red of 0.75 fades to 0.6.
        Fade(g, {c.r * syncedColor.r, c.g * syncedColor.g, c.b * syncedColor.b, c.a * syncedColor.a});
    }
    // Drops the handles once the fades have had their time. This timer's own handle is in the list
    // too, so StopFades cancels it; otherwise an old one could drop the handles of newer fades.
    timerList.push_back(BehaviourTimers::CallWaitForSeconds(this, fadeDuration, [this] { timerList.clear(); }));
}

void SyncButtonPressedColor::ToDefaultColor(const std::vector<Engine::Ref<Engine::Graphic>>& graphics) {
    StopFades();
    for (const auto& ref : graphics) {
        Engine::Graphic* g = ref.get();
        if (!g) continue;
        // Matches by graphic, so one passed in without a recorded colour gets no fade and stays as
        // it is.
        for (const auto& [recorded, colour] : graphic2DefaultColorMap)
            if (recorded.get() == g) Fade(g, colour);
    }
    timerList.push_back(BehaviourTimers::CallWaitForSeconds(this, fadeDuration, [this] { timerList.clear(); }));
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::SyncButtonPressedColor, "SyncButtonPressedColor") {
    t.Field("fadeDuration", &MyLib::SyncButtonPressedColor::fadeDuration);
}
