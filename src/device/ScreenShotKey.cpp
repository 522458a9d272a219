/*
 * Watches one key each frame and, on a press, starts a capture routine whose final callback copies
 * the file to the pictures folder and records the outcome.
 */
#include "device/ScreenShotKey.h"

#include "device/PictureExport.h"
#include "device/ScreenShotManager.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"

namespace MyLib {

void ScreenShotKey::Update() {
    if (!Engine::Input::GetKeyDown(key) || Engine::Scheduler::IsRunning(capture)) return;
    auto* manager = ScreenShotManager::Instance();
    if (!manager) return;
    // The source path is read now and held by value, so the callback uses neither this component
    // nor the manager. It does not run for a capture that times out; the manager emits the
    // "failed" event for that case itself.
    capture = manager->CaptureScreenShot(ActionExtensions::EmptyAction, ActionExtensions::EmptyAction,
                                         [source = manager->ImagePath()] {
        const PictureExport::Result copy = PictureExport::CopyToPictures(source);
        if (copy.ok()) {
            Engine::Log::Info("screenshot saved as " + copy.path.string());
            Engine::EventLog::Emit("screenshot", {{"path", copy.path.string()}, {"result", "ok"}});
        } else {
            Engine::Log::Warning("the screenshot could not be saved: " + copy.error);
            Engine::EventLog::Emit("screenshot", {{"path", ""}, {"result", "failed"}, {"error", copy.error}});
        }
    });
}

}  // namespace MyLib

using MyLib::ScreenShotKey;
REGISTER_COMPONENT(ScreenShotKey, "ScreenShotKey") { t.Field("key", &ScreenShotKey::key); }
