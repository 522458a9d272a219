// PngFile: turns RGBA pixels into PNG files. Encoding is tuned for screen captures (fast deflate
// through zlib, one filter for every row), so a 450 × 800 frame encodes in a few milliseconds. A file
// appears whole: it is written under a temporary name in the same folder and then renamed, so a reader
// that waits for it never sees half a picture.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

class PngFile {
public:
    // The PNG bytes of `rgba` (width × height pixels, 4 bytes each, rows from the top).
    static std::vector<uint8_t> Encode(const uint8_t* rgba, int width, int height);
    // Encodes and writes `path`, replacing it; false (and a warning naming the file) on failure, and no
    // temporary file is left behind.
    static bool Write(const std::filesystem::path& path, const uint8_t* rgba, int width, int height);
    // Writes `bytes` to `path` through a temporary file and a rename; false (and errno set) on failure.
    static bool WriteWhole(const std::filesystem::path& path, const void* bytes, size_t size);
};

}  // namespace Engine
