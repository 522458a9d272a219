// Texture2D: an RGBA picture in memory (decoded from PNG or JPEG, or drawn pixel by pixel) with a
// device texture made from it on first use and refreshed after its pixels change.
#pragma once
#include "engine/core/Math.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class Texture2D {
public:
    Texture2D(int width, int height, Color fill = Color::White());
    // The largest picture decoded, in pixels (256 MB of RGBA); a file that claims more is refused.
    static constexpr size_t kMaxPicturePixels = size_t(8192) * 8192;
    // Decodes a PNG (or JPEG) file; null when it cannot be read.
    static std::shared_ptr<Texture2D> LoadImageFile(const std::string& path);
    // Decodes the bytes of a PNG (or JPEG) file; null when they are not a whole picture (damaged,
    // cut short, or more than kMaxPicturePixels).
    static std::shared_ptr<Texture2D> DecodeImage(std::span<const uint8_t> bytes);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;
    int width() const { return w; }
    int height() const { return h; }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Marks the pixels as changed so the device copy is refreshed before the next draw.
    void Apply() { uploaded = false; }
    const std::vector<uint32_t>& pixels() const { return rgba; }
    std::vector<uint32_t>& mutablePixels() {
        changed = true;
        return rgba;
    }
    SDL_Texture* DeviceTexture(SDL_Renderer* renderer);

private:
    friend class RenderDevice;  // draws the device copy from `rgba` while the two are the same
    int w, h;
    std::vector<uint32_t> rgba;  // 0xAABBGGRR in memory order R, G, B, A
    SDL_Texture* texture = nullptr;
    SDL_Renderer* owner = nullptr;
    uint64_t ownerSerial = 0;  // which renderer at that address made it
    bool uploaded = false;
    bool changed = false;  // `rgba` may differ from the device copy (written since the last upload)
};

}  // namespace Engine
