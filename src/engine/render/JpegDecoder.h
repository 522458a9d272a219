// JpegDecoder: the bytes of a JPEG file to RGBA pixels, for Texture2D::DecodeImage. On the desktop it
// is libjpeg-turbo; in the browser stb_image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class JpegDecoder {
public:
    // Fills `width`, `height` and `rgba` (one pixel a value, R in the lowest byte, rows from the top).
    // False, and `rgba` empty, when the bytes are not a whole JPEG picture or it has more than
    // `maxPixels` pixels.
    static bool Decode(std::span<const uint8_t> bytes, size_t maxPixels, int& width, int& height,
                       std::vector<uint32_t>& rgba);
};

}  // namespace Engine
