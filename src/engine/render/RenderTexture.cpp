#include "engine/render/RenderTexture.h"

#include "engine/render/DeviceTextures.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

RenderTexture::~RenderTexture() {
    if (texture && DeviceTextures::IsLive(owner, ownerSerial)) {
        RenderDevice::TexturesChanging();
        SDL_DestroyTexture(texture);
    }
}

SDL_Texture* RenderTexture::DeviceTexture(SDL_Renderer* renderer) {
    if (texture && (owner != renderer || !DeviceTextures::IsLive(owner, ownerSerial))) {
        if (DeviceTextures::IsLive(owner, ownerSerial)) {
            RenderDevice::TexturesChanging();
            SDL_DestroyTexture(texture);
        }
        texture = nullptr;
    }
    if (!texture) {
        RenderDevice::TexturesChanging();
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        owner = renderer;
        ownerSerial = DeviceTextures::SerialOf(renderer);
    }
    return texture;
}

}  // namespace Engine
