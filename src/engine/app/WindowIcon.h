// WindowIcon: gives the game's window the desktop icon, for window managers and task bars that show
// the window's own picture rather than the one of its desktop entry. The picture is the installed
// hicolor icon (found from the executable's folder, like the assets) or, run from the build folder,
// the one the build drew. Without either the window keeps the system's default.
#pragma once
#include <SDL.h>

#include <filesystem>

namespace Engine {

class WindowIcon {
public:
    // The icon file for this executable, or empty when there is none.
    static std::filesystem::path Find();
    // Sets `window`'s icon from a PNG; false (and an info line) when the file cannot be read.
    static bool Set(SDL_Window* window, const std::filesystem::path& png);
};

}  // namespace Engine
