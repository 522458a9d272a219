/*
 * Turns the safe area's pixels into anchor fractions of the screen. Update compares a single
 * change count per frame, so the layout is touched only after the screen has changed.
 */
#include "device/SafeArea.h"

#include "device/ScreenExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/RectTransform.h"

namespace MyLib {

void SafeArea::Start() { Fit(); }

void SafeArea::Update() {
    if (Engine::Screen::changeCount() != fittedChange) Fit();
}

void SafeArea::Fit() {
    // Noted before the early return, so an object without a RectTransform is not tried again each
    // frame.
    fittedChange = Engine::Screen::changeCount();
    auto* rect = gameObject()->GetComponent<Engine::RectTransform>();
    const float W = static_cast<float>(Engine::Screen::width()), H = static_cast<float>(Engine::Screen::height());
    if (!rect || W <= 0 || H <= 0) return;
    const Engine::Rect safe = ScreenExtensions::GetSafeArea();
    rect->anchorMin = {safe.x / W, safe.y / H};
    // On a screen 2000 high, a safe area with y 100 and height 1800 gives anchors from 0.05 to
    // 0.95.
    rect->anchorMax = {(safe.x + safe.width) / W, (safe.y + safe.height) / H};
}

}  // namespace MyLib

using MyLib::SafeArea;

REGISTER_COMPONENT(SafeArea, "SafeArea") {}
