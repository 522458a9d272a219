/*
 * Runs a screen capture as a stepped routine and serves the resulting file to other code. The
 * steps remove the old file, prepare the frame, capture it at the frame's end, then wait for the
 * new file to appear or the time to run out. The reading and sharing methods keep no copy of the
 * capture: each goes back to ImagePath(), so they work on whatever file is there when they are
 * called.
 */
#include "device/ScreenShotManager.h"

#include "device/ShareManager.h"
#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderContent.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"

#include <filesystem>

namespace MyLib {

std::string ScreenShotManager::ImagePath() const {
    return Engine::Application::persistentDataPath().string() + "/" + shareImageFileName;
}

void ScreenShotManager::Awake() { CheckInstance(); }

Engine::RoutineHandle ScreenShotManager::CaptureScreenShot(Action justBeforeAction, Action justAfterAction,
                                                           Action callback) {
    // The routine calls all three actions without testing them, so empty ones are replaced here.
    if (!justBeforeAction) justBeforeAction = ActionExtensions::EmptyAction;
    if (!justAfterAction) justAfterAction = ActionExtensions::EmptyAction;
    if (!callback) callback = ActionExtensions::EmptyAction;
    // Fixed for the whole routine: a later change of shareImageFileName does not make it wait for
    // a different file from the one it captures.
    const std::string path = ImagePath();
    // The scheduler runs copies of the step function: the step counter lives beside it.
    auto step = std::make_shared<int>(1);
    return Engine::Scheduler::Start(this, [=]() -> Engine::Wait {
        std::error_code ec;
        // Each resume runs one case and moves the counter on: the first call sees 1 and leaves 2,
        // and the call after case 4 sees 5 and lands in the default.
        switch ((*step)++) {
            case 1:
                // An old capture would end the wait below at once.
                std::filesystem::remove(path, ec);
                return Engine::Wait::NextFrame();
            case 2:
                // Both calls must come before the wait, since the next step resumes at the end of
                // this same frame.
                justBeforeAction();
                Engine::ScreenCapture::KeepFrame();
                return Engine::Wait::EndOfFrame();
            case 3:
                Engine::ScreenCapture::CaptureScreenshot(path);
                return Engine::Wait::NextFrame();
            case 4:
                // Runs before the file is known to exist, so it is also called when the capture
                // later times out, and whatever justBeforeAction hid can be shown again.
                justAfterAction();
                // The clock starts when this wait is made, not when the routine started: a wait
                // begun at 20.0 seconds gives up at 25.0. A failed file check counts as "not there
                // yet" and does not throw.
                return Engine::Wait::Until([path, since = Engine::Time::realtimeSinceStartup()] {
                    std::error_code e;
                    return std::filesystem::exists(path, e) || Engine::Time::realtimeSinceStartup() - since >= kCaptureTimeout;
                });
            default:
                // The wait ends for either of two reasons, so the file is checked once more.
                // Without it the callback gets no call.
                if (!std::filesystem::exists(path, ec)) {
                    Engine::Log::Error("the screen capture " + path + " was not written within 5 seconds");
                    Engine::EventLog::Emit("screenshot", {{"path", path}, {"result", "failed"}});
                    return Engine::Wait::Done();
                }
                callback();
                return Engine::Wait::Done();
        }
    });
}

bool ScreenShotManager::ExistsScreenShot() const {
    std::error_code ec;
    return std::filesystem::exists(ImagePath(), ec);
}

std::shared_ptr<Engine::Texture2D> ScreenShotManager::GetTexture() const {
    if (auto texture = Engine::Texture2D::LoadImageFile(ImagePath())) return texture;
    return defaultScreenShotTexture;
}

std::shared_ptr<Engine::Sprite> ScreenShotManager::GetSprite() const {
    auto texture = GetTexture();
    if (!texture) return nullptr;
    auto sprite = Engine::Sprite::Create(texture);
    sprite->pivot = {0, 0};
    return sprite;
}

void ScreenShotManager::ShareTwitter(const std::string& message, ActionBool callback) {
    // With no ShareManager instance nothing is posted and the callback is not called.
    if (auto* share = ShareManager::Instance()) share->ShareTwitter(message, ImagePath(), std::move(callback));
}

void ScreenShotManager::ShareFacebook(const std::string& message, ActionBool callback) {
    if (auto* share = ShareManager::Instance()) share->ShareFacebook(message, ImagePath(), std::move(callback));
}

}  // namespace MyLib

using MyLib::ScreenShotManager;
REGISTER_COMPONENT(ScreenShotManager, "ScreenShotManager") {
    t.Field("defaultScreenShotTexture", &ScreenShotManager::defaultScreenShotTexture);
    t.Field("shareImageFileName", &ScreenShotManager::shareImageFileName);
}
