/*
 * Holds two process-wide tables, one of the renderers that exist and one from device textures to
 * the pictures they were uploaded from, and makes and frees textures with the help of the first.
 * Create hands back the renderer and its serial, which the caller keeps with the texture and
 * passes to MadeBy and Destroy later. AddRenderer has to run before Create on a renderer, or the
 * serial handed out is 0 and matches nothing.
 */
#include "engine/render/DeviceTextures.h"

#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Engine {
namespace {
struct LiveRenderer {
    SDL_Renderer* renderer;
    uint64_t serial;
};
std::vector<LiveRenderer>& LiveRenderers() {
    static std::vector<LiveRenderer> live;
    return live;
}
// Counts from 1, so that SerialOf's 0 can mean no live renderer.
uint64_t gNextSerial = 1;

// Never freed: pictures kept in static caches still leave it as the process ends.
std::unordered_map<SDL_Texture*, Texture2D*>& PictureOwners() {
    static auto* owners = new std::unordered_map<SDL_Texture*, Texture2D*>();
    return *owners;
}
}  // namespace

void DeviceTextures::AddRenderer(SDL_Renderer* renderer) { LiveRenderers().push_back({renderer, gNextSerial++}); }

void DeviceTextures::RemoveRenderer(SDL_Renderer* renderer) {
    auto& live = LiveRenderers();
    live.erase(std::remove_if(live.begin(), live.end(), [&](const LiveRenderer& x) { return x.renderer == renderer; }), live.end());
}

// Address and serial must both match: if renderer 1 goes and a new one lands on its address as 2,
// textures kept with serial 1 stay dead.
bool DeviceTextures::IsLive(SDL_Renderer* r, uint64_t serial) {
    for (const auto& x : LiveRenderers())
        if (x.renderer == r && x.serial == serial) return true;
    return false;
}

uint64_t DeviceTextures::SerialOf(SDL_Renderer* r) {
    for (const auto& x : LiveRenderers())
        if (x.renderer == r) return x.serial;
    return 0;
}

Texture2D* DeviceTextures::PictureOf(SDL_Texture* texture) {
    const auto& owners = PictureOwners();
    const auto it = owners.find(texture);
    return it == owners.end() ? nullptr : it->second;
}

void DeviceTextures::SetPicture(SDL_Texture* texture, Texture2D* picture) { PictureOwners()[texture] = picture; }

void DeviceTextures::ForgetPicture(SDL_Texture* texture, const Texture2D* picture) {
    auto& owners = PictureOwners();
    // The entry may by now name another picture, if SDL gave a new texture the same address; only
    // the picture it names may remove it.
    if (auto it = owners.find(texture); it != owners.end() && it->second == picture) owners.erase(it);
}

bool DeviceTextures::MadeBy(SDL_Texture* texture, SDL_Renderer* owner, uint64_t serial, SDL_Renderer* renderer) {
    return texture && owner == renderer && IsLive(owner, serial);
}

void DeviceTextures::Destroy(SDL_Texture*& texture, SDL_Renderer* owner, uint64_t serial) {
    if (texture && IsLive(owner, serial)) {
        RenderDevice::TexturesChanging();
        SDL_DestroyTexture(texture);
    }
    texture = nullptr;
}

SDL_Texture* DeviceTextures::Create(SDL_Renderer* renderer, SDL_TextureAccess access, int w, int h, SDL_Renderer*& owner,
                                    uint64_t& serial) {
    RenderDevice::TexturesChanging();
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, access, w, h);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    owner = renderer;
    serial = SerialOf(renderer);
    return texture;
}

}  // namespace Engine
