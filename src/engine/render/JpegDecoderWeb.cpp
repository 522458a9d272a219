/*
 * Decodes a picture held in memory to RGBA pixels with stb_image, copying them into the caller's
 * vector.
 */
#include "engine/render/JpegDecoder.h"

#include <stb_image.h>

#include <cstring>
#include <limits>

namespace Engine {

bool JpegDecoder::Decode(std::span<const uint8_t> bytes, size_t maxPixels, int& width, int& height,
                         std::vector<uint32_t>& rgba) {
    rgba.clear();
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    // The size is read from the header first, so a picture over maxPixels is refused before its
    // pixels are decoded.
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &n) || size_t(w) * size_t(h) > maxPixels) return false;
    // The final 4 asks for four channels whatever the file holds.
    unsigned char* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &n, 4);
    if (!data) return false;
    rgba.resize(size_t(w) * size_t(h));
    std::memcpy(rgba.data(), data, rgba.size() * 4);
    stbi_image_free(data);
    width = w;
    height = h;
    return true;
}

}  // namespace Engine
