// Pictures from outside (a screenshot read back, a sprite file) decode or are refused whole, however
// they are damaged: PNG through stb_image after a check of its chunks, JPEG through libjpeg.
// Labels: outside-input
#include "engine/render/PngFile.h"
#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <cstring>

#ifndef __EMSCRIPTEN__  // the browser's JPEG decoder is stb_image's; the tests encode with libjpeg
#include <jpeglib.h>
#endif

using namespace Engine;

// Unusual and damaged PNG files: an empty data chunk (allowed; it leaves the picture as it is) and bytes
// after the end chunk decode; a chunk that claims more bytes than the file holds, and a file cut short,
// are refused.
TEST(DecodeImageTest, PngFilesThatAreDamagedOrUnusualDecodeOrAreRefused) {
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 128, 10, 20, 30, 40};
    const std::vector<uint8_t> png = PngFile::Encode(rgba, 3, 1);
    auto chunkAt = [&](const char* type) {
        size_t at = 8;
        while (at + 12 <= png.size() && std::memcmp(png.data() + at + 4, type, 4) != 0)
            at += 12 + ((size_t(png[at]) << 24) | (size_t(png[at + 1]) << 16) | (size_t(png[at + 2]) << 8) | png[at + 3]);
        return static_cast<std::ptrdiff_t>(at);
    };
    const std::ptrdiff_t data = chunkAt("IDAT"), end = chunkAt("IEND");
    ASSERT_LT(size_t(end), png.size());
    std::vector<uint8_t> emptyData = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
    const uLong crc = crc32(crc32(0, nullptr, 0), emptyData.data() + 4, 4);
    for (int shift = 24; shift >= 0; shift -= 8) emptyData.push_back(static_cast<uint8_t>(crc >> shift));
    auto with = [](std::vector<uint8_t> bytes, std::ptrdiff_t at, const std::vector<uint8_t>& inserted) {
        bytes.insert(bytes.begin() + at, inserted.begin(), inserted.end());
        return bytes;
    };
    std::vector<uint8_t> claimsTooMuch = png;
    claimsTooMuch[size_t(data)] = 0x7f;  // the data chunk's length: 2 GB
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decodes;
    } cases[] = {
        {"empty data chunk first", with(png, data, emptyData), true},
        {"empty data chunk last", with(png, end, emptyData), true},
        {"empty data chunks first and last", with(with(png, end, emptyData), data, emptyData), true},
        {"bytes after the end", with(png, std::ptrdiff_t(png.size()), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), true},
        {"chunk longer than the file", claimsTooMuch, false},
        {"cut inside the data", std::vector<uint8_t>(png.begin(), png.begin() + data + 14), false},
        {"cut before the end chunk", std::vector<uint8_t>(png.begin(), png.begin() + end), false},
    };
    for (const auto& c : cases) {
        auto decoded = Texture2D::DecodeImage(c.bytes);
        if (!c.decodes) {
            EXPECT_FALSE(decoded) << c.name;
            continue;
        }
        ASSERT_TRUE(decoded) << c.name;
        ASSERT_EQ(decoded->width(), 3) << c.name;
        ASSERT_EQ(decoded->height(), 1) << c.name;
        EXPECT_EQ(std::memcmp(decoded->pixels().data(), rgba, sizeof rgba), 0) << c.name;
    }
}

#ifndef __EMSCRIPTEN__
namespace {

// A small JPEG of one colour, through libjpeg.
std::vector<uint8_t> EncodeJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) row.insert(row.end(), {r, g, b});
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

}  // namespace

// A JPEG decodes to its colours; a Huffman table that lists more than 256 codes (which once overran
// stb_image's table), a picture larger than the limit, a file with nothing after its start and an
// empty table segment are refused.
TEST(DecodeImageTest, JpegFilesDecodeOrAreRefused) {
    const std::vector<uint8_t> jpeg = EncodeJpeg(20, 12, 200, 40, 90);
    auto decoded = Texture2D::DecodeImage(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 20);
    EXPECT_EQ(decoded->height(), 12);
    const Color c = decoded->GetPixel(7, 5);
    EXPECT_NEAR(c.r, 200 / 255.0f, 0.03f);
    EXPECT_NEAR(c.g, 40 / 255.0f, 0.03f);
    EXPECT_NEAR(c.b, 90 / 255.0f, 0.03f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);

    std::vector<uint8_t> tooManyCodes = {0xff, 0xd8, 0xff, 0xc4, 0x01, 0x13, 0x00};
    for (int i = 0; i < 16; ++i) tooManyCodes.push_back(0xff);
    tooManyCodes.resize(tooManyCodes.size() + 256, 0x01);
    std::vector<uint8_t> huge = jpeg;  // the frame header's height and width: 65535 × 65535
    for (size_t at = 2; at + 9 < huge.size(); ++at)
        if (huge[at] == 0xff && huge[at + 1] == 0xc0) {
            huge[at + 5] = huge[at + 6] = huge[at + 7] = huge[at + 8] = 0xff;
            break;
        }
    ASSERT_NE(huge, jpeg);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } refused[] = {
        {"more than 256 codes", tooManyCodes},
        {"65535 x 65535", huge},
        {"start only", {0xff, 0xd8, 0xff}},
        {"empty table", {0xff, 0xd8, 0xff, 0xc4, 0x00, 0x02, 0xff, 0xd9}},
    };
    for (const auto& bad : refused) EXPECT_FALSE(Texture2D::DecodeImage(bad.bytes)) << bad.name;
}
#endif
