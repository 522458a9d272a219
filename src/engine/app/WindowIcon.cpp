/*
 * Locates the icon file and hands its pixels to SDL. Set accepts the empty path Find returns when
 * there is no icon and just answers false, so the two can be chained without a check between them.
 */
#include "engine/app/WindowIcon.h"

#include "InstallLayout.h"
#include "engine/app/Log.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

std::filesystem::path WindowIcon::Find() {
#ifdef __EMSCRIPTEN__
    return {};  // a page's icon is the page's business
#else
    char* base = SDL_GetBasePath();
    if (!base) return {};
    const std::filesystem::path folder(base);
    SDL_free(base);
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    for (const char* relative : {STRETCHCAR_ICON_FROM_EXECUTABLE, STRETCHCAR_ICON_IN_BUILD}) {
        const std::filesystem::path icon = (folder / relative).lexically_normal();
        if (std::filesystem::is_regular_file(icon, ec)) return icon;
    }
    return {};
#endif
}

bool WindowIcon::Set(SDL_Window* window, const std::filesystem::path& png) {
    if (!window || png.empty()) return false;
    const auto picture = Texture2D::LoadImageFile(png.string());
    if (!picture) {
        Log::Info("window icon not readable: " + png.string());
        return false;
    }
    // Texture2D keeps R, G, B, A bytes in memory order: SDL's RGBA32 on any byte order.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(picture->pixels().data()), picture->width(), picture->height(), 32, picture->width() * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface);
    // The surface borrows the picture's pixels, so it is freed while the picture is alive; SDL
    // keeps its own copy of the icon.
    SDL_FreeSurface(surface);
    Log::Info("window icon from " + png.string());
    return true;
}

}  // namespace Engine
