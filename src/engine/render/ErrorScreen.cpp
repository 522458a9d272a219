#include "engine/render/ErrorScreen.h"

#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace Engine {
namespace {

// One text block rendered wrapped to `width` pixels, drawn at (x, y); the height it took.
int DrawText(RenderDevice& device, const std::shared_ptr<Font>& font, int pixelSize, const std::string& text, int x, int y,
             int width, SDL_Color colour) {
    TTF_Font* face = font ? font->At(pixelSize) : nullptr;
    if (!face || text.empty()) return 0;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), colour, static_cast<Uint32>(std::max(width, 1)));
    if (!surface) return 0;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(device.renderer(), surface);
    const SDL_Rect to{x, y, surface->w, surface->h};
    if (texture) {
        SDL_RenderCopy(device.renderer(), texture, nullptr, &to);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
    return to.h;
}

}  // namespace

void ErrorScreen::Draw(RenderDevice& device, const std::string& line) {
    device.SetTarget(nullptr);
    device.SetClip(nullptr);
    device.Clear(Color::Hex(0x3a1c22));
    const int margin = std::max(12, device.width() / 16);
    const int width = device.width() - 2 * margin;
    const int title = std::clamp(device.width() / 14, 14, 48);
    int y = device.height() / 5;
    y += DrawText(device, Font::Default(true), title, "The game cannot start", margin, y, width, {255, 236, 236, 255});
    y += title;
    y += DrawText(device, Font::Default(false), std::max(11, title / 2), line, margin, y, width, {255, 255, 255, 255});
    y += title;
    DrawText(device, Font::Default(false), std::max(10, title * 2 / 5), "Close the window or press Escape to quit.", margin, y,
             width, {230, 200, 200, 255});
}

void ErrorScreen::Show(RenderDevice& device, const std::string& line, const std::function<bool()>& stop) {
    // The text goes straight to SDL, so every frame is drawn as it is made.
    device.SetRetainedFrames(false);
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return;
            if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_RETURN ||
                                          e.key.keysym.sym == SDLK_AC_BACK))
                return;
        }
        if (stop && stop()) return;
        Draw(device, line);
        device.Present();
        SDL_Delay(50);
    }
}

}  // namespace Engine
