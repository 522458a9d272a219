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

    // A picture's device texture (Texture2D's, RenderTexture's) is kept with the renderer that made it
    // (`owner`) and that renderer's serial number. Whether `texture` is one that `renderer` made and
    // that is still there (false for none).
    static bool MadeBy(SDL_Texture* texture, SDL_Renderer* owner, uint64_t serial, SDL_Renderer* renderer);
    // Lets `texture` go and sets it to null: destroyed while the renderer that made it lives (a gone
    // renderer freed it with itself).
    static void Destroy(SDL_Texture*& texture, SDL_Renderer* owner, uint64_t serial);
    // A new device texture of `renderer`'s, `w` x `h` RGBA pixels blended over what is below, with
    // `access` (static: uploaded pixels; target: drawn into); sets `owner` and `serial` to its maker.
    // Null, and `owner` and `serial` untouched, when the device refuses.
    static SDL_Texture* Create(SDL_Renderer* renderer, SDL_TextureAccess access, int w, int h, SDL_Renderer*& owner,
                               uint64_t& serial);
};

}  // namespace Engine
