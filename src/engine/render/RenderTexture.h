// RenderTexture: an off-screen picture that a camera renders into and a GUI raw image shows (the
// skin preview); its device texture is made for the renderer that first draws into it.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace Engine {

class RenderTexture {
public:
    RenderTexture(int width, int height) : w(width > 0 ? width : 1), h(height > 0 ? height : 1) {}
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    int width() const { return w; }
    int height() const { return h; }
    // The device texture, created for `renderer` on first use; null when the device refuses.
    SDL_Texture* DeviceTexture(SDL_Renderer* renderer);

private:
    int w, h;
    SDL_Texture* texture = nullptr;
    SDL_Renderer* owner = nullptr;
    uint64_t ownerSerial = 0;
};

}  // namespace Engine
