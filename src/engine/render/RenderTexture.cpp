/*
 * Makes the device texture on demand and replaces it when another renderer asks.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/DeviceTextures.h"

namespace Engine {

RenderTexture::~RenderTexture() { DeviceTextures::Destroy(texture, owner, ownerSerial); }

SDL_Texture* RenderTexture::DeviceTexture(SDL_Renderer* renderer) {
    // A texture belongs to the renderer that made it, so a foreign one is dropped first.
    if (texture && !DeviceTextures::MadeBy(texture, owner, ownerSerial, renderer))
        DeviceTextures::Destroy(texture, owner, ownerSerial);
    if (!texture) texture = DeviceTextures::Create(renderer, SDL_TEXTUREACCESS_TARGET, w, h, owner, ownerSerial);
    return texture;
}

}  // namespace Engine
