// ScreenShotManager: captures the screen into "ScreenShot.png" in the data folder, reads the capture
// back as a texture or a sprite, and hands it to ShareManager for posting. The capture routine runs
// one step per frame: the old file goes first, so it waits for the new one; a capture the platform has
// not written after five seconds of real time ends the routine with an error (a "screenshot" event
// with result "failed") instead of waiting for ever. A scene singleton on the application-wide
// object; main thread only.
#pragma once
#include "common/ActionExtensions.h"
#include "common/SingletonBehaviour.h"
#include "engine/routine/Scheduler.h"

#include <memory>
#include <string>

namespace Engine {
class Sprite;
class Texture2D;
}  // namespace Engine

namespace MyLib {

class ScreenShotManager : public SingletonBehaviour<ScreenShotManager> {
public:
    static constexpr const char* kFullTypeName = "MyLib.ScreenShotManager";
    // Longest wait for the platform to write a capture, seconds of real time.
    static constexpr double kCaptureTimeout = 5.0;

    // Configured: what GetTexture gives when there is no usable capture.
    std::shared_ptr<Engine::Texture2D> defaultScreenShotTexture;
    std::string shareImageFileName = "ScreenShot.png";
    // "<data folder>/<shareImageFileName>".
    std::string ImagePath() const;

    void Awake() override;

    // Starts the capture routine: `justBeforeAction` runs in the frame that is captured, before it is
    // drawn (to hide interface elements), `justAfterAction` once it is captured, `callback` when the
    // file is there.
    Engine::RoutineHandle CaptureScreenShot(Action justBeforeAction, Action justAfterAction, Action callback);
    bool ExistsScreenShot() const;
    // The capture as a texture; defaultScreenShotTexture when the file is missing, empty or not a picture.
    std::shared_ptr<Engine::Texture2D> GetTexture() const;
    // A sprite covering all of GetTexture(), pivot at its lower-left corner; null when there is no texture.
    std::shared_ptr<Engine::Sprite> GetSprite() const;
    // Posts the capture with `message` (Facebook: without it) through ShareManager.
    void ShareTwitter(const std::string& message, ActionBool callback);
    void ShareFacebook(const std::string& message, ActionBool callback);
};

}  // namespace MyLib
