// ScreenShotKey: a key (F12) that takes a screenshot at any time, as in other desktop games. The screen
// as the player sees it is captured through ScreenShotManager and copied into the pictures folder
// (PictureExport); a "screenshot" event names the copy (or says "failed"). A press while the last
// capture still runs is ignored. Lives beside ScreenShotManager on the application-wide object.
// Take() is the same screenshot for other controls (the HUD's long press of pause), optionally
// offered to the system's share targets once saved.
#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Scheduler.h"

#include <string>

namespace MyLib {

class ScreenShotKey : public Engine::Component {
public:
    // Configured: the SDL name of the key.
    std::string key = "F12";

    void Update() override;

    // Takes a screenshot as the key does; with `share`, the saved picture then goes to ShareManager's
    // chooser (a "share" event tells its outcome). False when a capture is already running or there
    // is no screenshot manager.
    static bool Take(bool share);

private:
    static inline Engine::RoutineHandle capture;
};

}  // namespace MyLib
