// The game's own picture blits against SDL's software renderer, pixel for pixel (alpha byte
// included): the same copy or the same textured triangles are drawn by SDL onto one surface and by
// SoftBlit onto another that held the same pixels, for both surface layouts the game draws into (the
// headless screen's RGBA and a window's XRGB), then compared whole.
#include "engine/render/RenderDevice.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/SoftRaster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Pictures and vectors of surface pixels are tight rows of kW, so pixel x,y sits at y * kW + x.
// Several cases use the size as it stands: "one row" is exactly 64 wide, and a left edge of 70
// lies past the right side.
constexpr int kW = 64, kH = 48;

// Mixes by shifts and by multiplications that wrap in 32 bits, so the same input gives the same
// pixels on each run and a failing case can be repeated.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    return x ^ (x >> 16);
}

// A picture of every kind of pixel: clear, opaque and see-through, any colour.
std::vector<uint32_t> Picture(int w, int h, uint32_t seed) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (size_t i = 0; i < px.size(); ++i) {
        uint32_t p = Hash(static_cast<uint32_t>(i) * 2654435761u + seed);
        // The kind comes from a second hash, so it isn't simply read from bits of the pixel
        // itself. Kinds 2 and 3 keep the alpha they were hashed with, which gives the see-through
        // pixels.
        const uint32_t kind = Hash(p) % 4;
        if (kind == 0) p &= 0x00ffffffu;  // clear (colour left in: it must not show)
        if (kind == 1) p |= 0xff000000u;  // opaque
        px[i] = p;
    }
    return px;
}

// One surface layout, and a software renderer drawing into a surface of it, with a picture as texture.
struct Bench {
    // The destructor frees these three, so a Bench is built in place and must not be copied: two
    // copies would free the same surface, renderer and texture twice.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<uint32_t> picture;
    int pw, ph;
    std::vector<uint32_t> background;
    Bench(Uint32 format, int pictureW, int pictureH) : pw(pictureW), ph(pictureH) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
        renderer = SDL_CreateSoftwareRenderer(surface);
        picture = Picture(pw, ph, 7);
        // The texture keeps this layout whatever the surface's format is, because Pic() hands the
        // same words to SoftBlit. Both sides then start from one picture, and only the target's
        // layout changes between benches.
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, pw, ph);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(texture, nullptr, picture.data(), pw * 4);
        background = Picture(kW, kH, 99);  // the alpha (or spare) byte varies too
    }
    // The order matters: destroying a renderer also destroys its textures, so the texture goes
    // first, and the surface goes last because the renderer draws into it.
    ~Bench() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t* Pixels() const { return static_cast<uint32_t*>(surface->pixels); }
    // Puts the background back before each of the two drawings, so that both blend over the same
    // pixels. It copies row by row because the pitch is in bytes and may be longer than kW * 4.
    void Reset() {
        for (int y = 0; y < kH; ++y) std::memcpy(Pixels() + y * surface->pitch / 4, background.data() + y * kW, kW * 4);
    }
    // Drops any padding at the row ends, so the result can be compared directly with another
    // reading or with the background.
    std::vector<uint32_t> Read() const {
        std::vector<uint32_t> out(kW * kH);
        for (int y = 0; y < kH; ++y) std::memcpy(out.data() + y * kW, Pixels() + y * surface->pitch / 4, kW * 4);
        return out;
    }
    // SDL measures the clip from the viewport's corner, not the surface's. No clip passes null,
    // which also turns off the clip left by the case before.
    void SetClip(const std::optional<SDL_Rect>& clip) { SDL_RenderSetClipRect(renderer, clip ? &*clip : nullptr); }
    // The checks are EXPECT because ASSERT can't be used in a function that returns a value.
    SoftRaster::Target Target(const std::optional<SDL_Rect>& clip) const {
        SoftRaster::Target t;
        EXPECT_TRUE(SoftRaster::TargetFor(surface, clip ? &*clip : nullptr, t));
        EXPECT_TRUE(SoftBlit::Supports(t));
        return t;
    }
    SoftBlit::Picture Pic() const { return {picture.data(), pw, ph}; }
};

// The first pixel where the two differ, as text; empty when they are the same.
std::string FirstDifference(const std::vector<uint32_t>& sdl, const std::vector<uint32_t>& own) {
    // Both vectors must be equally long. The index gives the place back: 200 is column 200 % 64 =
    // 8, row 200 / 64 = 3.
    for (size_t i = 0; i < sdl.size(); ++i)
        if (sdl[i] != own[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "at %d,%d SDL %08x, game %08x", static_cast<int>(i % kW), static_cast<int>(i / kW), sdl[i], own[i]);
            return text;
        }
    return "";
}

// The first has red in its low byte, the other two have blue there. The second has a spare byte
// where the third has alpha, and that byte is compared as well.
const Uint32 kLayouts[] = {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888};

SDL_Vertex V(float x, float y, float u, float v, SDL_Color c = {255, 255, 255, 255}) { return {{x, y}, c, {u, v}}; }

}  // namespace

TEST(SoftBlitTest, CopiesAreSdlsPixelForPixel) {
    struct Case {
        const char* name;
        // Empty means the whole picture; an empty clip below means no clip. The flag draws tells
        // whether the case changes the surface when there are no bars.
        std::optional<SDL_Rect> from;
        SDL_FRect to;
        SDL_Color tint;
        std::optional<SDL_Rect> clip;
        bool draws = true;
    };
    const SDL_Color white{255, 255, 255, 255}, tinted{200, 120, 255, 255}, faded{255, 255, 255, 140}, both{90, 200, 30, 77};
    // The picture is 20 by 16, so a target of that size is not scaled. In "part reaching past the
    // picture" only 20 - 15 = 5 columns and 16 - 10 = 6 rows exist, and SDL stretches those over
    // the whole 10 by 12 target.
    const Case cases[] = {
        {"at size", {}, {10, 8, 20, 16}, white, {}},
        {"at size, fractional corner", {}, {10.7f, 8.9f, 20.4f, 16.2f}, white, {}},
        {"at size, tinted", {}, {3, 5, 20, 16}, tinted, {}},
        {"at size, faded", {}, {3, 5, 20, 16}, faded, {}},
        {"at size, tinted and faded", {}, {3, 5, 20, 16}, both, {}},
        {"scaled up", {}, {2, 1, 47, 37}, white, {}},
        {"scaled down", {}, {5, 6, 13, 7}, white, {}},
        {"scaled, fractional, tinted", {}, {4.6f, 2.2f, 31.9f, 40.7f}, both, {}},
        {"only wider", {}, {1, 1, 33, 16}, faded, {}},
        {"part of the picture", SDL_Rect{3, 2, 9, 7}, {20, 20, 27, 14}, white, {}},
        {"part reaching past the picture", SDL_Rect{15, 10, 30, 30}, {2, 2, 10, 12}, tinted, {}},
        {"off the left and top, scaled", {}, {-9.5f, -7.25f, 41, 29}, white, {}},
        {"off the right and bottom, scaled", {}, {40, 30, 37, 27}, both, {}},
        {"off the left, at size", {}, {-6, 4, 20, 16}, white, {}},
        {"clipped, at size", {}, {10, 8, 20, 16}, white, SDL_Rect{13, 11, 9, 20}},
        {"clipped, scaled inside the surface", {}, {4, 3, 45, 35}, faded, SDL_Rect{11, 9, 17, 13}},
        {"clipped, scaled across the edge", {}, {-5, 3, 45, 35}, white, SDL_Rect{0, 9, 17, 13}},
        {"clip outside the surface", {}, {4, 3, 45, 35}, white, SDL_Rect{70, 0, 5, 5}, false},
        {"one pixel", {}, {30, 30, 1, 1}, white, {}},
        {"one row", {}, {0, 12, 64, 1}, tinted, {}},
        {"under a pixel wide", {}, {30, 30, 0.6f, 9}, white, {}, false},
        {"off the surface", {}, {70, 10, 20, 16}, white, {}, false},
    };
    // The whole surface, and a screen between bars (a portrait screen in a landscape window): there
    // SDL still tells pictures crossing the surface's edge from those the viewport cuts.
    const std::optional<SDL_Rect> viewports[] = {std::nullopt, SDL_Rect{12, 0, 40, kH}, SDL_Rect{9, 5, 44, 36}};
    for (Uint32 layout : kLayouts) {
        Bench bench(layout, 20, 16);
        for (const std::optional<SDL_Rect>& view : viewports) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(SDL_GetPixelFormatName(layout)) + (view ? " between bars: " : ": ") + c.name);
                bench.Reset();
                // The renderer and texture keep their viewport, clip, colour and alpha between
                // draws, and one bench serves all the cases of a layout, so each of them is set
                // again every time.
                SDL_RenderSetViewport(bench.renderer, view ? &*view : nullptr);
                bench.SetClip(c.clip);
                SDL_SetTextureColorMod(bench.texture, c.tint.r, c.tint.g, c.tint.b);
                SDL_SetTextureAlphaMod(bench.texture, c.tint.a);
                SDL_RenderCopyF(bench.renderer, bench.texture, c.from ? &*c.from : nullptr, &c.to);
                // SDL queues its draws; without the flush the surface would still hold the
                // background when it is read.
                SDL_RenderFlush(bench.renderer);
                const auto sdl = bench.Read();
                bench.Reset();
                // SoftBlit has no viewport of its own, so the target is moved instead: its first
                // pixel becomes the viewport's corner and its size the viewport's. The pitch here
                // counts pixels, not bytes, so for the viewport at 9,5 with a pitch of 64 the
                // start moves by 5 * 64 + 9 = 329.
                SoftRaster::Target target = bench.Target({});
                const SDL_Rect v = view.value_or(SDL_Rect{0, 0, kW, kH});
                target.pixels += v.y * target.pitch + v.x;
                target.width = v.w;
                target.height = v.h;
                const SDL_Rect screen{0, 0, v.w, v.h};
                // The clip is already relative to the viewport and only has to be cut to it. When
                // the two don't meet, as with the clip at x 70, an empty one is set explicitly
                // rather than relying on what the failed intersection left.
                if (!c.clip) target.clip = screen;
                else if (!SDL_IntersectRect(&*c.clip, &screen, &target.clip)) target.clip = {0, 0, 0, 0};
                // The real surface as seen from the viewport's corner. With the bar of 12 it
                // starts at x -12, so the picture at x -5 is cut by the viewport but begins at
                // surface column 7 and does not cross the surface's edge.
                const SDL_Rect surface{-v.x, -v.y, kW, kH};
                // Copy has to accept the cases that draw nothing too; the first refusal ends the
                // test.
                ASSERT_TRUE(SoftBlit::Copy(target, bench.Pic(), c.from ? &*c.from : nullptr, c.to, c.tint, &surface));
                const auto own = bench.Read();
                EXPECT_EQ(FirstDifference(sdl, own), "");
                if (!view) {
                    // Checked without bars only, since a viewport can hide a picture: one starting
                    // at x 40 draws on the whole surface but lies just outside a viewport 40 wide.
                    EXPECT_EQ(sdl != bench.background, c.draws);
                }
            }
        }
    }
}

TEST(SoftBlitTest, TexturedTrianglesAreSdlsWhetherCopiedHereOrHandedBack) {
    // What SDL copies is drawn here; everything else is handed back and drawn by SDL in its place.
    struct Case {
        const char* name;
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;  // empty: unindexed
        // Both flags can be true for one case, when rectangles and other triangles are mixed. When
        // this one is false the callback must not run at all.
        bool handsBack;        // some of it is drawn by SDL
        bool drawsHere;        // some of it is drawn here
    };
    const SDL_Color tint{250, 180, 60, 200};
    // Corners go round from the top left, so the indices 0, 1, 2, 0, 2, 3 make two triangles that
    // share the diagonal from 0 to 2.
    auto quad = [](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, SDL_Color c) {
        return std::vector<SDL_Vertex>{V(x0, y0, u0, v0, c), V(x1, y0, u1, v0, c), V(x1, y1, u1, v1, c), V(x0, y1, u0, v1, c)};
    };
    // The second shape's indices start after the first's corners: joined to a quad, it begins at
    // 4.
    auto join = [](std::vector<SDL_Vertex> a, const std::vector<SDL_Vertex>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const auto q1 = quad(2, 3, 42, 35, 0, 0, 1, 1, {255, 255, 255, 255});
    // On the 16 by 12 picture this takes columns 4 to 12 and rows 1.5 to 10.5, so the part starts
    // and ends between rows of the picture.
    const auto q2 = quad(30.5f, 20.25f, 61.75f, 44.5f, 0.25f, 0.125f, 0.75f, 0.875f, tint);
    const auto flipped = quad(5, 5, 30, 30, 1, 0, 0, 1, {255, 255, 255, 255});
    auto turned = q1;
    turned[1].position = {44, 9};  // no longer upright
    auto twoColours = q1;
    twoColours[2].color = tint;
    const auto noPicture = quad(10, 10, 30, 30, 0.5f, 0.5f, 0.5f, 0.5f, tint);
    const std::vector<int> pair = {0, 1, 2, 0, 2, 3};
    // Two triangles make a rectangle only when they follow each other: in "a triangle that pairs
    // with none" the halves of the first rectangle are separated, and all is handed back. The
    // corner with u 1.5 belongs to no triangle, yet it alone makes that draw go back, as SDL
    // checks every vertex it is given. SDL also refuses the index 9 of 4 corners, so there both
    // surfaces keep the background.
    const Case cases[] = {
        {"a rectangle", q1, pair, false, true},
        {"a rectangle the other way round", q1, {2, 3, 0, 2, 0, 1}, false, true},
        {"a tinted, scaled part", q2, pair, false, true},
        {"unindexed, repeated corners", {q2[0], q2[1], q2[2], q2[0], q2[2], q2[3]}, {}, false, true},
        {"two rectangles", join(q1, q2), {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, false, true},
        {"flipped", flipped, pair, true, false},
        {"turned", turned, pair, true, false},
        {"corners of two colours", twoColours, pair, true, false},
        {"a rectangle of no picture", noPicture, pair, true, false},
        {"a lone triangle between rectangles", join(join(q1, turned), q2), {0, 1, 2, 0, 2, 3, 4, 5, 6, 8, 9, 10, 8, 10, 11}, true, true},
        {"a triangle that pairs with none", join(q1, q2), {0, 1, 2, 4, 5, 6, 0, 2, 3}, true, false},
        {"a texture point outside the picture", join(q1, {V(0, 0, 1.5f, 0)}), pair, true, false},
        {"an index out of range", q1, {0, 1, 2, 0, 2, 9}, true, false},
    };
    for (Uint32 layout : kLayouts) {
        Bench bench(layout, 16, 12);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(layout)) + ": " + c.name);
            // An unindexed draw needs a null pointer, and data() of an empty vector need not be
            // null.
            const int* idx = c.idx.empty() ? nullptr : c.idx.data();
            const int n = static_cast<int>(c.idx.size()), count = static_cast<int>(c.v.size());
            bench.Reset();
            SDL_RenderGeometry(bench.renderer, bench.texture, c.v.data(), count, idx, n);
            SDL_RenderFlush(bench.renderer);
            const auto sdl = bench.Read();
            bench.Reset();
            bool handedBack = false;
            // The callback gets a run of indices into the same vertices, so the whole vertex array
            // is passed on with it. A null run stands for an unindexed draw, whose index count is
            // then 0.
            SoftBlit::DrawTriangles(bench.Target({}), bench.Pic(), c.v.data(), count, idx, n, [&](const int* run, int runCount) {
                handedBack = true;
                SDL_RenderGeometry(bench.renderer, bench.texture, c.v.data(), count, run, run ? runCount : 0);
                // Flushed at once because SoftBlit writes straight into the surface: left in the
                // queue, the lone triangle would land over the second rectangle, which it
                // overlaps, instead of under it.
                SDL_RenderFlush(bench.renderer);
            });
            const auto own = bench.Read();
            EXPECT_EQ(FirstDifference(sdl, own), "");
            EXPECT_EQ(handedBack, c.handsBack);
            if (c.drawsHere) {
                EXPECT_NE(sdl, bench.background) << "the case draws nothing";
            }
        }
    }
}

TEST(SoftBlitTest, OnTheDevicePicturesLookAsSdlDrawsThemAndFollowTheirPixels) {
    // The device draws a picture from its pixels in memory only while they are what SDL's copy holds:
    // pixels written without Apply stay unseen (as SDL shows them), and show once applied.
    auto device = RenderDevice::CreateHeadless(96, 80);
    ASSERT_TRUE(device);
    Texture2D picture(12, 10);
    const auto px = Picture(12, 10, 3);
    std::copy(px.begin(), px.end(), picture.mutablePixels().begin());
    picture.Apply();
    // Draws the picture three ways in one frame: scaled with a tint, at its own size, and as an
    // indexed quad. The pixels are read before Present ends the frame, so each call returns its
    // own frame.
    auto frame = [&](bool own) {
        device->SetOwnPictureBlits(own);
        device->Clear(Color(0.2f, 0.4f, 0.6f, 1));
        device->DrawTexture(picture, 5.5f, 4.25f, 40, 30, Color(1, 0.8f, 0.5f, 0.9f));
        device->DrawTexture(picture, 60, 50, 12, 10, Color::White());
        SDL_Texture* t = picture.DeviceTexture(device->renderer());
        const std::vector<SDL_Vertex> v = {V(50, 5, 0, 0), V(90, 5, 1, 0), V(90, 45, 1, 1), V(50, 45, 0, 1)};
        device->UseVertices(v);
        const int idx[] = {0, 1, 2, 0, 2, 3};
        device->DrawIndexed(t, idx, 6);
        auto out = device->ReadPixels();
        device->Present();
        return out;
    };
    const auto sdl = frame(false);
    EXPECT_EQ(frame(true), sdl);
    picture.SetPixel(0, 0, Color(1, 0, 0, 1));  // not applied: the device copy is still the old picture
    EXPECT_EQ(frame(true), sdl);
    picture.Apply();
    // SDL's drawing is taken again as the new reference. It must differ from the old one, or the
    // last comparison would pass even if the own blits still showed the old picture.
    const auto applied = frame(false);
    EXPECT_NE(applied, sdl);
    EXPECT_EQ(frame(true), applied);
}
