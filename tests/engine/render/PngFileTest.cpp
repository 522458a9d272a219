// PNG files the engine writes: what is encoded decodes to the same pixels (alpha included, odd
// sizes, rows that differ from the row above by wrapping bytes), and a file is replaced whole or not
// at all.
// Labels: outside-input
#include "engine/app/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

using namespace Engine;

TEST(PngFileTest, EncodedPicturesDecodeToTheSamePixels) {
    char pattern[] = "/tmp/stretchcar-png-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {1, 7}, {17, 5}, {64, 48}}) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
        uint32_t seed = 12345u + static_cast<uint32_t>(w * 31 + h);
        for (auto& b : rgba) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(seed >> 24);
        }
        char name[32];
        std::snprintf(name, sizeof name, "p%dx%d.png", w, h);
        const auto path = dir / name;
        ASSERT_TRUE(PngFile::Write(path, rgba.data(), w, h));
        auto decoded = Texture2D::LoadImageFile(path.string());
        ASSERT_TRUE(decoded) << path;
        ASSERT_EQ(decoded->width(), w);
        ASSERT_EQ(decoded->height(), h);
        EXPECT_EQ(std::memcmp(decoded->pixels().data(), rgba.data(), rgba.size()), 0) << w << "x" << h;
    }
    // Replacing a file leaves no temporary file beside it; a folder that does not exist fails cleanly.
    const uint8_t pixel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(PngFile::Write(dir / "p1x1.png", pixel, 1, 1));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++files;
        EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
    }
    EXPECT_EQ(files, 5u);
    LogCapture log;
    EXPECT_FALSE(PngFile::Write(dir / "missing" / "x.png", pixel, 1, 1));
    EXPECT_TRUE(log.Contains("missing/x.png"));
    std::filesystem::remove_all(dir);
}
