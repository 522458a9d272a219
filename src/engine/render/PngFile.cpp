#include "engine/render/PngFile.h"

#include "engine/app/Log.h"

#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Engine {
namespace {

// The CRC-32 table, built on the first call. Entry n is what eight shifts make of the byte n: 128
// shifts down to 1 in seven steps, and the eighth turns it into 0xedb88320.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length field counts the data alone, while the checksum covers type and data, so `start` is
// taken after the length is written. An empty chunk therefore takes 12 bytes. `data` may be null
// when `size` is 0.
void Chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    PutBE32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uint32_t crc = 0xffffffffu;
    for (size_t i = start; i < out.size(); ++i) crc = CrcTable()[(crc ^ out[i]) & 0xff] ^ (crc >> 8);
    PutBE32(out, crc ^ 0xffffffffu);
}

}  // namespace

std::vector<uint8_t> PngFile::Encode(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return {};
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    const size_t stride = w * 4;
    // Every row with the "up" filter (difference to the row above): screens are large flat areas and
    // vertical gradients, which it turns into runs of zeros; choosing a filter per row costs more than
    // it saves at a fast compression level.
    std::vector<uint8_t> raw(h * (stride + 1));
    for (size_t y = 0; y < h; ++y) {
        uint8_t* dst = raw.data() + y * (stride + 1);
        const uint8_t* row = rgba + y * stride;
        // The first row has no row above it, so reading one would leave the buffer; it is stored
        // unfiltered.
        if (y == 0) {
            dst[0] = 0;  // none
            std::memcpy(dst + 1, row, stride);
            continue;
        }
        dst[0] = 2;  // up
        const uint8_t* above = row - stride;
        // The difference wraps modulo 256 and the decoder's sum wraps back: 3 below 5 is stored as
        // 254, and 254 + 5 gives 3 again.
        for (size_t i = 0; i < stride; ++i) dst[1 + i] = static_cast<uint8_t>(row[i] - above[i]);
    }
    // The bound is the worst case, so the output fits. compress2 then lowers packedSize to the
    // real length, which is why the code below uses it and not packed.size().
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 2) != Z_OK) return {};

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.reserve(out.size() + packedSize + 64);
    std::vector<uint8_t> header;
    PutBE32(header, static_cast<uint32_t>(width));
    PutBE32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    Chunk(out, "IHDR", header.data(), header.size());
    Chunk(out, "IDAT", packed.data(), packedSize);
    Chunk(out, "IEND", nullptr, 0);
    return out;
}

bool PngFile::WriteWhole(const std::filesystem::path& path, const void* bytes, size_t size) {
    // The temporary name is unique to this process and hidden, so a folder watcher skips it:
    // ".NAME.PID.part". (Appended piece by piece: a dot put in front of the finished name makes GCC 12
    // at -O3 warn, falsely, of a copy beyond any object's size.)
    std::string hidden = ".";
    hidden += path.filename().string();
    hidden += '.';
    hidden += std::to_string(::getpid());
    hidden += ".part";
    std::filesystem::path temp = path;
    temp.replace_filename(hidden);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes, 1, size, f) == size;
    const int savedErrno = errno;
    if (std::fclose(f) != 0 || !written) {
        std::remove(temp.c_str());
        errno = written ? errno : savedErrno;
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        std::remove(temp.c_str());
        errno = renameErrno;
        return false;
    }
    return true;
}

bool PngFile::Write(const std::filesystem::path& path, const uint8_t* rgba, int width, int height) {
    const std::vector<uint8_t> png = Encode(rgba, width, height);
    if (png.empty()) {
        Log::Warning("cannot encode the picture " + path.string());
        return false;
    }
    if (!WriteWhole(path, png.data(), png.size())) {
        Log::Warning("cannot write the picture " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace Engine
