#include "engine/assets/AssetPath.h"

#include "InstallLayout.h"

#include <SDL.h>

namespace Engine {

std::filesystem::path AssetPath::InstalledRoot() {
    char* base = SDL_GetBasePath();  // the executable's folder, with a trailing separator
    if (!base) return {};
    std::filesystem::path root = std::filesystem::path(base) / STRETCHCAR_ASSETS_FROM_EXECUTABLE;
    SDL_free(base);
    return root.lexically_normal();
}

}  // namespace Engine
