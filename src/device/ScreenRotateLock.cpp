/*
 * Applies one configured rotate state through ScreenExtensions, at the start and after each
 * reported orientation change, and registers the state's names and the handler under their names.
 */
#include "device/ScreenRotateLock.h"

#include "device/ChangeDeviceOrientationEvent.h"
#include "device/ScreenExtensions.h"
#include "engine/core/Registry.h"

ENGINE_ENUM_NAMES(MyLib::ScreenRotateState, {"Free", MyLib::ScreenRotateState::Free},
                  {"LandscapeOnly", MyLib::ScreenRotateState::LandscapeOnly},
                  {"PortraitOnly", MyLib::ScreenRotateState::PortraitOnly});

namespace MyLib {

void ScreenRotateLock::Start() { ScreenExtensions::ChangeScreenRotateState(this, state); }

// The reported orientation is ignored: only the configured state is passed on, so a repeated event
// applies the same state again.
void ScreenRotateLock::OnChangeDeviceOrientation(Engine::DeviceOrientation /*orientation*/) {
    ScreenExtensions::ChangeScreenRotateState(this, state);
}

}  // namespace MyLib

using MyLib::ScreenRotateLock;

REGISTER_COMPONENT(ScreenRotateLock, "ScreenRotateLock") {
    t.Field("state", &ScreenRotateLock::state);
    t.Method("OnChangeDeviceOrientation", &ScreenRotateLock::OnChangeDeviceOrientation);
}
