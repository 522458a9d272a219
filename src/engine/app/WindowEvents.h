// WindowEvents: the window's event queue, read once per frame before the frame runs. Mouse and
// fingers become the game's pointer (PointerTranslator), Escape and the phone's back button the back
// key, other key presses the game's key events, and losing or regaining the focus sends the game to the
// background and back (sound paused, application pause hooks). A minimised or hidden window (a hidden
// page) also becomes a Background / Foreground input event (Application::isInBackground(), recorded and
// replayed). One per window, owned by the frame loop's driver.
#pragma once
#include "engine/input/PointerTranslator.h"

namespace Engine {

class RenderDevice;

class WindowEvents {
public:
    // Handles every queued event; false once the window was closed.
    bool Pump(RenderDevice& device);
    // Going to the background and back (focus, or a hidden browser page).
    void SetBackground(bool background);
    // In the browser, follows the page being hidden and shown, and the screen's safe area as the page
    // measures it (nothing on the desktop).
    void WatchPage();
    // Whether the browser canvas keeps its drawing buffer between frames (the page asks its WebGL
    // context for that), so a frame may be drawn only where it changed; false on the desktop.
    static bool CanvasKeepsPixels();

private:
    PointerTranslator pointer;
    bool inBackground = false;
};

}  // namespace Engine
