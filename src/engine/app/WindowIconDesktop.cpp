/*
 * Tries the installed icon's place before the build's, both relative to the executable's folder,
 * and gives an empty path when SDL knows no folder or neither is a regular file.
 */
#include "engine/app/WindowIcon.h"

#include "InstallLayout.h"

#include <SDL.h>

namespace Engine {

std::filesystem::path WindowIcon::Find() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    const std::filesystem::path folder(base);
    SDL_free(base);
    std::error_code ec;
    for (const char* relative : {STRETCHCAR_ICON_FROM_EXECUTABLE, STRETCHCAR_ICON_IN_BUILD}) {
        const std::filesystem::path icon = (folder / relative).lexically_normal();
        if (std::filesystem::is_regular_file(icon, ec)) return icon;
    }
    return {};
}

}  // namespace Engine
