#include "engine/render/Texture2D.h"

#include "engine/render/DeviceTextures.h"
#include "engine/render/JpegDecoder.h"
#include "engine/render/RenderDevice.h"

#include <stb_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace Engine {
namespace {
uint32_t Pack(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// Walks a PNG's chunks before stb_image sees them. False when a chunk claims more bytes than the file
// has left (stb_image would first grow its buffer to the claimed size, up to gigabytes, before finding
// the bytes missing). Empty image-data chunks are taken out into `mended` (they add nothing to the
// image data, which is all its data chunks joined; stb_image copies an empty first one through a null
// pointer); `mended` stays empty when there are none. Not a PNG: true, and stb_image reads it as it is.
bool CheckPngChunks(std::span<const uint8_t> bytes, std::vector<uint8_t>& mended) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    mended.clear();
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return true;
    size_t at = 8;
    while (at < bytes.size()) {
        if (bytes.size() - at < 12) return false;
        const uint8_t* chunk = bytes.data() + at;
        const size_t length = (size_t(chunk[0]) << 24) | (size_t(chunk[1]) << 16) | (size_t(chunk[2]) << 8) | chunk[3];
        if (length > bytes.size() - at - 12) return false;
        const size_t next = at + 12 + length;
        if (length == 0 && std::memcmp(chunk + 4, "IDAT", 4) == 0) {
            if (mended.empty()) mended.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (!mended.empty()) {
            mended.insert(mended.end(), chunk, chunk + (next - at));
        }
        at = next;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;  // what follows the end is not read
    }
    return true;
}
}  // namespace

Texture2D::Texture2D(int width, int height, Color fill)
    : w(width > 0 ? width : 1), h(height > 0 ? height : 1), rgba(static_cast<size_t>(w) * static_cast<size_t>(h), Pack(fill)) {}

Texture2D::~Texture2D() {
    if (texture) DeviceTextures::ForgetPicture(texture, this);
    DeviceTextures::Destroy(texture, owner, ownerSerial);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    changed = true;
    rgba[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = Pack(c);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return Color::Clear();
    uint32_t p = rgba[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    return {(p & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, ((p >> 16) & 0xff) / 255.0f, ((p >> 24) & 0xff) / 255.0f};
}

SDL_Texture* Texture2D::DeviceTexture(SDL_Renderer* renderer) {
    if (texture && !DeviceTextures::MadeBy(texture, owner, ownerSerial, renderer)) {
        DeviceTextures::ForgetPicture(texture, this);
        DeviceTextures::Destroy(texture, owner, ownerSerial);
    }
    if (!texture) {
        texture = DeviceTextures::Create(renderer, SDL_TEXTUREACCESS_STATIC, w, h, owner, ownerSerial);
        if (!texture) return nullptr;
        uploaded = false;
        DeviceTextures::SetPicture(texture, this);
    }
    if (!uploaded) {
        RenderDevice::TexturesChanging();
        SDL_UpdateTexture(texture, nullptr, rgba.data(), w * 4);
        uploaded = true;
        changed = false;
    }
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeImage(bytes);
}

std::shared_ptr<Texture2D> Texture2D::DecodeImage(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
    static constexpr uint8_t kJpegStart[3] = {0xff, 0xd8, 0xff};
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), kJpegStart, 3) == 0) {
        int w = 0, h = 0;
        std::vector<uint32_t> pixels;
        if (!JpegDecoder::Decode(bytes, kMaxPicturePixels, w, h, pixels)) return nullptr;
        auto t = std::make_shared<Texture2D>(w, h);
        t->rgba = std::move(pixels);
        return t;
    }
    std::vector<uint8_t> mended;
    if (!CheckPngChunks(bytes, mended)) return nullptr;
    if (!mended.empty()) bytes = mended;
    int w = 0, h = 0, n = 0;
    const int size = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &n) || size_t(w) * size_t(h) > kMaxPicturePixels) return nullptr;
    unsigned char* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &n, 4);
    if (!data) return nullptr;
    auto t = std::make_shared<Texture2D>(w, h);
    std::memcpy(t->rgba.data(), data, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return t;
}

}  // namespace Engine
