#include "engine/app/WindowIcon.h"

#include "engine/app/Log.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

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
