/*
 * Awake takes the magnification from the screen once, and LateUpdate writes it times `size` to the
 * camera on each call, so a change to `size` takes effect but a later screen resize does not.
 */
#include "car/CameraPivot.h"

#include "car/CameraFitting.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderDevice.h"

namespace Project::Game {

void CameraPivot::Awake() {
    sizeMagnification = CameraFitting::SizeMagnification(Engine::Screen::width(), Engine::Screen::height());
}

void CameraPivot::LateUpdate() {
    if (mainCamera) mainCamera->fieldOfView = sizeMagnification * size;
}

}  // namespace Project::Game

using Project::Game::CameraPivot;

REGISTER_COMPONENT(CameraPivot, "CameraPivot") {
    t.Field("size", &CameraPivot::size);
    t.Field("mainCamera", &CameraPivot::mainCamera);
}
