// The software renderer's own triangle fill: shared edges are covered once (a half-transparent quad
// of two triangles blends evenly), a frame drawn in clipped pieces equals the frame drawn whole,
// gradients and blends give the colours they should, bad triangles draw nothing, and on the device
// it looks as SDL's own fill does.
#include "engine/render/RenderDevice.h"
#include "engine/render/SoftRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Engine;

namespace {

SDL_Vertex V(float x, float y, SDL_Color c) {
    SDL_Vertex v{};
    v.position = {x, y};
    v.color = c;
    return v;
}

// A 64 × 64 surface (ABGR: r in the low byte) cleared to one colour.
struct Canvas {
    static constexpr int kSize = 64;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSize * kSize);
    SoftRaster::Target target;
    explicit Canvas(uint32_t fill = 0xff000000u) {
        std::fill(pixels.begin(), pixels.end(), fill);
        target.pixels = pixels.data();
        target.pitch = target.width = target.height = kSize;
        target.clip = {0, 0, kSize, kSize};
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * kSize + x)]; }
    int Red(int x, int y) const { return static_cast<int>(At(x, y) & 0xff); }
    void Fill(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx, bool blend = true) {
        SoftRaster::FillTriangles(target, v.data(), static_cast<int>(v.size()), idx.empty() ? nullptr : idx.data(),
                                  static_cast<int>(idx.size()), blend);
    }
};

// Corners of a quad, in order round it.
struct QuadCase {
    const char* name;
    SDL_FPoint corners[4];
};

}  // namespace

TEST(SoftRasterTest, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    // Half-transparent white over black: a pixel covered twice would be lighter, one missed black.
    const QuadCase cases[] = {
        {"whole pixels", {{8, 8}, {40, 8}, {40, 40}, {8, 40}}},
        {"fractions", {{8.3f, 7.6f}, {41.2f, 8.1f}, {40.7f, 39.4f}, {7.9f, 40.5f}}},
        {"turned", {{32, 4}, {58.5f, 30.25f}, {32, 59}, {5.5f, 31.75f}}},
        {"sliver", {{2, 10}, {60, 11}, {60, 12.5f}, {2, 11.5f}}},
    };
    const SDL_Color half{255, 255, 255, 128};
    for (const QuadCase& q : cases) {
        Canvas canvas;
        std::vector<SDL_Vertex> v;
        for (const SDL_FPoint& p : q.corners) v.push_back(V(p.x, p.y, half));
        canvas.Fill(v, {0, 1, 2, 0, 2, 3});
        int covered = 0;
        for (int y = 0; y < Canvas::kSize; ++y)
            for (int x = 0; x < Canvas::kSize; ++x) {
                const int r = canvas.Red(x, y);
                ASSERT_TRUE(r == 0 || r == 128) << q.name << " at " << x << "," << y << ": " << r;
                covered += r == 128;
            }
        // Every pixel whose centre is inside the quad, and no other: as many as its area, near enough.
        double area = 0;
        for (int i = 0; i < 4; ++i) {
            const SDL_FPoint a = q.corners[i], b = q.corners[(i + 1) % 4];
            area += a.x * b.y - b.x * a.y;
        }
        EXPECT_NEAR(covered, std::fabs(area) / 2, std::fabs(area) * 0.05 + 4) << q.name;
    }
}

TEST(SoftRasterTest, AFrameDrawnInClippedPiecesEqualsTheWholeFrame) {
    // Overlapping gradients, blended and opaque, in both directions of change.
    const std::vector<SDL_Vertex> v = {
        V(3.2f, 2.7f, {255, 0, 0, 255}),   V(61.5f, 9.1f, {0, 255, 0, 255}),   V(20.4f, 60.3f, {0, 0, 255, 255}),
        V(50.6f, 1.5f, {255, 255, 0, 90}), V(58.2f, 62.4f, {0, 255, 255, 200}), V(1.1f, 40.8f, {255, 0, 255, 30}),
        V(0, 20, {10, 200, 30, 160}),      V(64, 20, {10, 200, 30, 160}),       V(32, 50, {200, 10, 30, 160}),
        V(5, 60, {250, 250, 20, 100}),     V(60, 60, {250, 250, 20, 100}),      V(30.5f, 3, {20, 90, 250, 220}),
        V(9.5f, 11, {70, 20, 220, 77}),    V(57.5f, 11, {70, 20, 220, 77}),     V(33, 47.5f, {70, 20, 220, 77}),
    };
    Canvas whole;
    whole.Fill(v, {});
    Canvas pieces;
    for (int y = 0; y < Canvas::kSize; y += 13)
        for (int x = 0; x < Canvas::kSize; x += 17) {
            pieces.target.clip = {x, y, 17, 13};
            pieces.Fill(v, {});
        }
    for (int y = 0; y < Canvas::kSize; ++y)
        for (int x = 0; x < Canvas::kSize; ++x) ASSERT_EQ(pieces.At(x, y), whole.At(x, y)) << x << "," << y;
}

TEST(SoftRasterTest, RowsOverwrittenWholeByLaterOpaqueFillsAreFoundAndLeftOut) {
    // Quads from x0 to x1 and y0 to y1 of an alpha, each a draw of its own, in drawing order.
    struct Quad {
        float x0, x1, y0, y1;
        Uint8 alpha;
    };
    struct Case {
        const char* name;
        std::vector<Quad> draws;
        int covered;  // rows hidden from the first draw
        int left = 0, right = Canvas::kSize;  // the columns drawn to (a frame drawn only where it changed)
    };
    const Case cases[] = {
        {"one opaque quad over everything", {{0, 64, 0, 64, 255}}, 64},
        {"an opaque band with fractional edges", {{-5, 70.5f, 10.5f, 20.2f, 255}}, 10},
        {"two halves side by side", {{0, 30.5f, 0, 64, 255}, {30.5f, 64, 0, 64, 255}}, 64},
        {"halves that leave a column open", {{0, 30, 0, 64, 255}, {31, 64, 0, 64, 255}}, 0},
        {"see-through", {{0, 64, 0, 64, 254}}, 0},
        {"narrow strips are not counted", {{0, 8, 0, 64, 255}, {8, 16, 0, 64, 255}, {16, 64, 0, 64, 255}}, 0},
        {"a band over the columns drawn to", {{12.5f, 50, 0, 64, 255}}, 64, 16, 48},
        {"a band leaving a column drawn to open", {{12.5f, 47, 0, 64, 255}}, 0, 16, 48},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<SDL_Vertex>> draws;
        draws.push_back({V(0, 0, {200, 0, 0, 255}), V(64, 0, {200, 0, 0, 255}), V(0, 64, {0, 200, 0, 128})});  // under them all
        for (const Quad& q : c.draws) {
            const SDL_Color top{20, 90, 250, q.alpha}, bottom{250, 200, 20, q.alpha};
            draws.push_back({V(q.x0, q.y0, top), V(q.x1, q.y0, top), V(q.x1, q.y1, bottom), V(q.x0, q.y0, top),
                             V(q.x1, q.y1, bottom), V(q.x0, q.y1, bottom)});
        }
        // Numbered from 1, a number per triangle, added from the last draw to the first.
        std::vector<uint32_t> first(draws.size());
        for (size_t i = 0, n = 1; i < draws.size(); n += draws[i].size() / 3, ++i) first[i] = static_cast<uint32_t>(n);
        Canvas plain, covered;
        plain.target.clip = covered.target.clip = {c.left, 0, c.right - c.left, Canvas::kSize};
        SoftRaster::RowCover cover;
        cover.Reset(Canvas::kSize, Canvas::kSize, c.left, c.right);
        for (size_t i = draws.size(); i-- > 0;)
            cover.AddBackwards(covered.target, draws[i].data(), static_cast<int>(draws[i].size()), nullptr, 0, first[i]);
        EXPECT_EQ(cover.CoveredRows(), c.covered) << c.name;
        for (size_t i = 0; i < draws.size(); ++i) {
            SoftRaster::FillTriangles(plain.target, draws[i].data(), static_cast<int>(draws[i].size()), nullptr, 0, true);
            SoftRaster::FillTriangles(covered.target, draws[i].data(), static_cast<int>(draws[i].size()), nullptr, 0, true,
                                      &cover, first[i]);
        }
        EXPECT_EQ(covered.pixels, plain.pixels) << c.name;
    }
}

TEST(SoftRasterTest, GradientsAndBlendsGiveTheirColours) {
    {  // Down the screen: 0 at the top edge to 255 at the bottom, sampled at pixel centres.
        Canvas c;
        c.Fill({V(0, 0, {0, 0, 0, 255}), V(64, 0, {0, 0, 0, 255}), V(64, 64, {255, 0, 0, 255}), V(0, 64, {255, 0, 0, 255})},
               {0, 1, 2, 0, 2, 3});
        for (int y : {0, 10, 31, 63})
            for (int x : {0, 30, 63}) EXPECT_NEAR(c.Red(x, y), (y + 0.5) * 255 / 64, 1) << x << "," << y;
    }
    {  // Across the screen (a colour per pixel).
        Canvas c;
        c.Fill({V(0, 0, {0, 0, 0, 255}), V(64, 0, {255, 0, 0, 255}), V(64, 64, {255, 0, 0, 255}), V(0, 64, {0, 0, 0, 255})},
               {0, 1, 2, 0, 2, 3});
        for (int x : {0, 10, 31, 63}) EXPECT_NEAR(c.Red(x, 40), (x + 0.5) * 255 / 64, 1) << x;
    }
    {  // A quarter of white over grey 100 keeps an opaque surface opaque; alpha 0 leaves it alone.
        Canvas c(0xff646464u);
        c.Fill({V(0, 0, {255, 255, 255, 64}), V(32, 0, {255, 255, 255, 64}), V(0, 64, {255, 255, 255, 64}),
                V(32, 0, {255, 0, 0, 0}), V(64, 0, {255, 0, 0, 0}), V(64, 64, {255, 0, 0, 0})},
               {});
        const uint32_t p = c.At(4, 4);
        EXPECT_NEAR(static_cast<int>(p & 0xff), std::lround(255 * 64 / 255.0 + 100 * 191 / 255.0), 1);
        EXPECT_EQ(p >> 24, 255u);
        EXPECT_EQ(c.At(60, 10), 0xff646464u);
    }
    {  // Not blending: the colour is written as it is, alpha included.
        Canvas c(0xff646464u);
        c.Fill({V(0, 0, {10, 20, 30, 40}), V(64, 0, {10, 20, 30, 40}), V(0, 64, {10, 20, 30, 40})}, {}, false);
        EXPECT_EQ(c.At(2, 2), 0x281e140au);
    }
}

TEST(SoftRasterTest, AStripWhoseColourBarelyChangesAcrossIsOneColourARowWithinALevel) {
    // A tall narrow strip of a gradient down the screen whose top and bottom lean (a rock layer's
    // strip): across it the colour changes by under two levels, so each row takes one colour, within
    // a level of the colour the plane rounds to at each pixel's centre; leaning more, a colour a pixel.
    struct Case {
        const char* name;
        float lean;  // how far the strip's right side is lower than its left, pixels
        bool oneColourARow;
    };
    const Case cases[] = {{"level", 0, true}, {"leaning a little", 0.8f, true}, {"leaning more", 9, false}};
    for (const Case& c : cases) {
        Canvas canvas;
        const SDL_Color top{199, 107, 74, 255}, bottom{94, 36, 22, 255};
        const float x0 = 20.3f, x1 = 43.7f, y0 = 2.2f, y1 = 61.6f;
        canvas.Fill({V(x0, y0, top), V(x1, y0 + c.lean, top), V(x1, y1 + c.lean, bottom), V(x0, y1, bottom)}, {0, 1, 2, 0, 2, 3});
        // The plane through the first triangle's corners, red channel.
        auto exact = [&](double x, double y) {
            const double t = (y - y0 - (x - x0) / (x1 - x0) * c.lean) / (y1 - y0);
            return top.r + (bottom.r - top.r) * t;
        };
        bool oneColour = true;
        for (int y = 12; y < 55; ++y) {
            for (int x = 21; x < 43; ++x) {
                ASSERT_LE(std::abs(canvas.Red(x, y) - static_cast<int>(std::floor(exact(x + 0.5, y + 0.5) + 0.5))), 1) << c.name << " at " << x << "," << y;
                oneColour = oneColour && canvas.At(x, y) == canvas.At(21, y);
            }
        }
        EXPECT_EQ(oneColour, c.oneColourARow) << c.name;
    }
}

TEST(SoftRasterTest, BadTrianglesDrawNothingAndFarCornersAreClipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const SDL_Color white{255, 255, 255, 255};
    Canvas c;
    c.Fill({V(nan, 0, white), V(60, 0, white), V(0, 60, white), V(0, 0, white), V(inf, 0, white), V(0, 60, white),
            V(5, 5, white), V(30, 5, white), V(60, 5, white)},  // NaN, infinite, no area
           {});
    c.Fill({V(0, 0, white), V(60, 0, white), V(0, 60, white)}, {0, 1, 7, -1, 0, 1, 2, 2});  // out of range, then cut short
    for (uint32_t p : c.pixels) ASSERT_EQ(p, 0xff000000u);
    // Corners millions of pixels away: the part on the surface is filled, nothing beyond it.
    c.Fill({V(-3e6f, -2e6f, white), V(4e6f, -1e6f, white), V(30, 3e7f, white)}, {});
    for (uint32_t p : c.pixels) ASSERT_EQ(p, 0xffffffffu);
}

TEST(SoftRasterTest, SurfacesOfOtherLayoutsAndDepths) {
    SDL_Surface* xrgb = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* rgb565 = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
    SoftRaster::Target t;
    EXPECT_FALSE(SoftRaster::TargetFor(rgb565, nullptr, t));
    const SDL_Rect clip{2, 2, 20, 20};
    ASSERT_TRUE(SoftRaster::TargetFor(xrgb, &clip, t));
    EXPECT_EQ(t.clip.w, 6);  // the clip is cut to the surface
    const std::vector<SDL_Vertex> v = {V(0, 0, {200, 100, 50, 128}), V(8, 0, {200, 100, 50, 128}), V(0, 8, {200, 100, 50, 128})};
    SoftRaster::FillTriangles(t, v.data(), 3, nullptr, 0, true);
    const auto* px = static_cast<const uint32_t*>(xrgb->pixels);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(px[2 * 8 + 3], xrgb->format, &r, &g, &b);
    EXPECT_NEAR(r, 100, 1);
    EXPECT_NEAR(g, 50, 1);
    EXPECT_NEAR(b, 25, 1);
    EXPECT_EQ(px[0], 0u);  // outside the clip
    // Alpha changing across the row (a colour per pixel) blends by each pixel's own alpha.
    const std::vector<SDL_Vertex> fade = {V(0, 0, {255, 255, 255, 0}), V(8, 0, {255, 255, 255, 255}), V(8, 8, {255, 255, 255, 255})};
    SoftRaster::FillTriangles(t, fade.data(), 3, nullptr, 0, true);
    for (int x : {6, 7}) {
        SDL_GetRGB(px[2 * 8 + x], xrgb->format, &r, &g, &b);
        EXPECT_NEAR(g, (x + 0.5) / 8 * 255, 2) << x;
    }
    SDL_FreeSurface(xrgb);
    SDL_FreeSurface(rgb565);
}

TEST(SoftRasterTest, OnTheDeviceItLooksAsSdlsOwnFill) {
    // The same frame of gradients, filled by SDL and by the game: inside the shapes (away from the
    // edges, where the two may place a boundary pixel differently) the colours agree.
    auto device = RenderDevice::CreateHeadless(96, 96);
    ASSERT_TRUE(device);
    const std::vector<SDL_Vertex> v = {
        V(0, 0, {40, 60, 200, 255}),     V(96, 0, {40, 60, 200, 255}),    V(96, 96, {250, 180, 90, 255}),
        V(0, 0, {40, 60, 200, 255}),     V(96, 96, {250, 180, 90, 255}),  V(0, 96, {250, 180, 90, 255}),
        V(10, 20, {255, 255, 255, 160}), V(86, 30, {255, 255, 255, 40}),  V(40, 90, {255, 0, 0, 220}),
    };
    auto draw = [&](bool own) {
        device->SetOwnTriangleFill(own);
        device->Clear(Color::Black());
        device->DrawGeometry(nullptr, v);
        auto px = device->ReadPixels();
        device->Present();
        return px;
    };
    const auto sdl = draw(false), own = draw(true);
    ASSERT_EQ(sdl.size(), own.size());
    int compared = 0;
    for (int y = 0; y < 96; y += 3)
        for (int x = 0; x < 96; x += 3) {
            // Well inside the blended triangle, or well outside it.
            const double d1 = (30 - 20.0) * (x - 10) - (86 - 10.0) * (y - 20), d2 = (90 - 30.0) * (x - 86) - (40 - 86.0) * (y - 30),
                         d3 = (20 - 90.0) * (x - 40) - (10 - 40.0) * (y - 90);
            const double n1 = std::hypot(10, 76), n2 = std::hypot(60, 46), n3 = std::hypot(70, 30);
            const double edge = std::min({std::fabs(d1) / n1, std::fabs(d2) / n2, std::fabs(d3) / n3});
            if (edge < 2) continue;
            const size_t o = static_cast<size_t>(y * 96 + x) * 4;
            for (int k = 0; k < 3; ++k) ASSERT_NEAR(own[o + k], sdl[o + k], 4) << x << "," << y << " channel " << k;
            ++compared;
        }
    EXPECT_GT(compared, 800);
}
