// ErrorScreen: what a window shows when the game cannot go on (a content file that does not load):
// a plain screen with the title "The game cannot start" and the one line that says why, wrapped to
// the window, until the player closes the window or presses Escape or Enter.
#pragma once
#include "engine/render/RenderDevice.h"

#include <functional>
#include <string>

namespace Engine {

class ErrorScreen {
public:
    // Draws the screen and waits; `stop` is asked every frame too (a stop signal ends it).
    static void Show(RenderDevice& device, const std::string& line, const std::function<bool()>& stop);
    // Draws the screen once into the device's current frame (tests look at it headless).
    static void Draw(RenderDevice& device, const std::string& line);
};

}  // namespace Engine
