// On the desktop there is no page: the window's focus events send the game to the background.
#include "engine/app/WindowEvents.h"

namespace Engine {

void WindowEvents::WatchPage() {}

bool WindowEvents::CanvasKeepsPixels() { return false; }

}  // namespace Engine
