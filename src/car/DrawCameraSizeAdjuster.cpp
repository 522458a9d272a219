/*
 * Fits the drawing camera to the screen in two steps: Awake sets the orthographic size once on
 * narrow screens, and LateUpdate recomputes the camera's height from that size, the panel's box
 * and the safe area. The height is derived afresh each time, so changes to any of these are
 * followed without stored state.
 */
#include "car/DrawCameraSizeAdjuster.h"

#include "car/CameraFitting.h"
#include "device/ScreenExtensions.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace Project::Game {

void DrawCameraSizeAdjuster::Awake() {
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    if (!MyLib::ScreenExtensions::IsNarrowScreen(w, h)) return;
    sizeMagnification = CameraFitting::SizeMagnification(w, h);
    if (camera) camera->orthographicSize = sizeMagnification * size;
}

// With panelBottom -10, margin 0.4, halfHeight 20, a full-height viewport and safeBottom 0.05, f
// is 0.05 and the result is 7.6. The safe bottom then shows world y 7.6 - 20 + 2 = -10.4, which is
// 0.4 below the panel.
float DrawCameraSizeAdjuster::CameraYFor(float panelBottom, float margin, float halfHeight, float viewportY,
                                         float viewportHeight, float safeBottom) {
    // Where the safe bottom falls inside the viewport, 0 … 1 (a viewport above it: its own bottom).
    const float f = viewportHeight > 0 ? std::clamp((safeBottom - viewportY) / viewportHeight, 0.0f, 1.0f) : 0.0f;
    // The world y at viewport fraction f is cameraY − halfHeight + f × 2 × halfHeight.
    return panelBottom - margin + halfHeight - f * 2.0f * halfHeight;
}

void DrawCameraSizeAdjuster::LateUpdate() {
    if (!camera || !drawArea) return;
    auto* box = drawArea->GetComponent<Engine::BoxCollider3D>();
    if (!box) return;
    // Uses the object's position and the raw box size, so the box must be centred on an unscaled
    // object.
    const float panelBottom = drawArea->transform().position().y - box->size.y * 0.5f;
    const float H = static_cast<float>(Engine::Screen::height());
    const float safeBottom = H > 0 ? Engine::Screen::safeArea().y / H : 0.0f;
    Engine::Transform& t = camera->transform();
    Engine::Vector3 p = t.position();
    p.y = CameraYFor(panelBottom, bottomMargin, camera->orthographicSize, camera->rect.y, camera->rect.w, safeBottom);
    t.setPosition(p);
}

}  // namespace Project::Game

using Project::Game::DrawCameraSizeAdjuster;

REGISTER_COMPONENT(DrawCameraSizeAdjuster, "DrawCameraSizeAdjuster") {
    t.Field("size", &DrawCameraSizeAdjuster::size);
    t.Field("camera", &DrawCameraSizeAdjuster::camera);
    t.Field("drawArea", &DrawCameraSizeAdjuster::drawArea);
    t.Field("bottomMargin", &DrawCameraSizeAdjuster::bottomMargin);
}
