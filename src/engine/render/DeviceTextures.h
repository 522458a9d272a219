// DeviceTextures: which SDL renderers still exist (a texture made by one that is gone was freed with
// it) and which Texture2D each device texture was uploaded from, so that the device can draw a
// picture from its pixels in memory. Shared by Texture2D, RenderTexture and RenderDevice.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace Engine {

class Texture2D;

struct DeviceTextures {
    // A renderer made: it gets a serial number, since a new one may reuse a gone one's address.
    static void AddRenderer(SDL_Renderer* renderer);
    static void RemoveRenderer(SDL_Renderer* renderer);
    static bool IsLive(SDL_Renderer* renderer, uint64_t serial);
    // The serial number of a live renderer; 0 when it is not live.
    static uint64_t SerialOf(SDL_Renderer* renderer);
    // The picture `texture` holds the pixels of (null: none known).
    static Texture2D* PictureOf(SDL_Texture* texture);
    static void SetPicture(SDL_Texture* texture, Texture2D* picture);
    // Forgets `texture` when it belongs to `picture`.
    static void ForgetPicture(SDL_Texture* texture, const Texture2D* picture);
};

}  // namespace Engine
