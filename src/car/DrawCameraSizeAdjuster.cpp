#include "car/DrawCameraSizeAdjuster.h"

#include "car/CameraFitting.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderDevice.h"

namespace Project::Game {

void DrawCameraSizeAdjuster::Awake() {
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    if (!CameraFitting::IsNarrowScreen(w, h)) return;
    sizeMagnification = CameraFitting::SizeMagnification(w, h);
    if (camera) camera->orthographicSize = sizeMagnification * size;
}

}  // namespace Project::Game

using Project::Game::DrawCameraSizeAdjuster;

REGISTER_COMPONENT(DrawCameraSizeAdjuster, "DrawCameraSizeAdjuster") {
    t.Field("size", &DrawCameraSizeAdjuster::size);
    t.Field("camera", &DrawCameraSizeAdjuster::camera);
}
