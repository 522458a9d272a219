/*
 * Runs one capture at a time and, when its picture is there, copies it to the pictures folder,
 * reports the outcome to the log and the event log, and offers it for sharing if asked. The
 * capture handle is static, so the key and other callers of Take share the same limit.
 */
#include "device/ScreenShotKey.h"

#include "device/PictureExport.h"
#include "device/ScreenShotManager.h"
#include "device/ShareManager.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"

namespace MyLib {

void ScreenShotKey::Update() {
    if (Engine::Input::GetKeyDown(key)) Take(false);
}

bool ScreenShotKey::Take(bool share) {
    if (Engine::Scheduler::IsRunning(capture)) return false;
    auto* manager = ScreenShotManager::Instance();
    if (!manager) return false;
    // Take returns as soon as the routine is started, so true means started, not saved. The path
    // and the share choice are copied into the callback because it runs after this call has ended.
    capture = manager->CaptureScreenShot(ActionExtensions::EmptyAction, ActionExtensions::EmptyAction,
                                         [source = manager->ImagePath(), share] {
        const PictureExport::Result copy = PictureExport::CopyToPictures(source);
        if (copy.ok()) {
            Engine::Log::Info("screenshot saved as " + copy.path.string());
            Engine::EventLog::Emit("screenshot", {{"path", copy.path.string()}, {"result", "ok"}});
        } else {
            Engine::Log::Warning("the screenshot could not be saved: " + copy.error);
            Engine::EventLog::Emit("screenshot", {{"path", ""}, {"result", "failed"}, {"error", copy.error}});
        }
        // The saved copy is shared (it keeps its name); the capture itself when the copy failed.
        if (share)
            if (auto* sharing = ShareManager::Instance())
                sharing->CreateChooser("Stretch Car", copy.ok() ? copy.path.string() : source);
    });
    return true;
}

}  // namespace MyLib

using MyLib::ScreenShotKey;
REGISTER_COMPONENT(ScreenShotKey, "ScreenShotKey") { t.Field("key", &ScreenShotKey::key); }
