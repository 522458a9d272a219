#include "device/CanvasFitter.h"

#include "device/ScreenExtensions.h"
#include "engine/core/Registry.h"

namespace MyLib {

void CanvasFitter::Awake() {
    if (!canvasScaler) return;
    // Screens a hair taller than the layout but not yet narrow (1440 × 2576) would otherwise lose a few
    // pixels at the sides of a full-width layout.
    const float w = static_cast<float>(Engine::Screen::width()), h = static_cast<float>(Engine::Screen::height());
    const Engine::Vector2 reference = canvasScaler->referenceResolution;
    const bool tallerThanLayout = w > 0 && reference.x > 0 && h / w > reference.y / reference.x;
    if (ScreenExtensions::IsNarrowScreen() || tallerThanLayout) canvasScaler->matchWidthOrHeight = 0;
}

}  // namespace MyLib

using MyLib::CanvasFitter;

REGISTER_COMPONENT(CanvasFitter, "CanvasFitter") { t.Field("canvasScaler", &CanvasFitter::canvasScaler); }
