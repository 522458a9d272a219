// Retained frames: a frame the same as the one on screen is neither drawn nor presented, anything that
// changes is drawn in its frame, reading the pixels always gives the current picture, and a retained
// frame draws exactly what drawing at once would. Also the window renderer choice's text helpers.
#include "EngineFixture.h"
#include "engine/render/RenderDevice.h"

#include <functional>

using namespace Engine;

namespace {
constexpr int kW = 40, kH = 30;

Color PixelAt(const std::vector<uint8_t>& px, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
    return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, px[i + 3] / 255.0f};
}

void ExpectColor(Color got, Color want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 0.01f) << where;
    EXPECT_NEAR(got.g, want.g, 0.01f) << where;
    EXPECT_NEAR(got.b, want.b, 0.01f) << where;
}
}  // namespace

class RetainedFramesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        device = RenderDevice::CreateHeadless(kW, kH);
        device->SetRetainedFrames(true);
    }
    void TearDown() override {
        device.reset();
        EngineFixture::TearDown();
    }
    // One frame of draws, presented.
    void Show(const std::function<void()>& draws) {
        draws();
        device->Present();
    }
    std::unique_ptr<RenderDevice> device;
};

TEST_F(RetainedFramesTest, OnlyFramesThatDifferFromTheScreenAreDrawn) {
    Color fill = Color::Hex(0xff0000);
    auto frame = [&] {
        device->Clear(Color::Hex(0x0000ff));
        device->FillRect(10, 10, 10, 10, fill);
    };
    Show(frame);
    Show(frame);
    Show(frame);
    EXPECT_EQ(device->frameStats().shown, 1u);
    EXPECT_EQ(device->frameStats().unchanged, 2u);

    fill = Color::Hex(0x00ff00);  // an animation moves on: drawn in that frame
    Show(frame);
    EXPECT_EQ(device->frameStats().shown, 2u);
    ExpectColor(PixelAt(device->ReadPixels(), 15, 15), fill, "after the change");

    device->Invalidate();  // the window was exposed: shown again though the same
    Show(frame);
    EXPECT_EQ(device->frameStats().shown, 3u);
    Show(frame);
    EXPECT_EQ(device->frameStats().shown, 3u);
}

TEST_F(RetainedFramesTest, ReadingAnUnchangedFrameGivesTheCurrentPicture) {
    auto frame = [&] {
        device->Clear(Color::Hex(0x202020));
        device->FillRect(0, 0, 5, 5, Color::Hex(0xffff00));
    };
    Show(frame);
    frame();
    // A capture in a frame that would not be drawn: it is drawn for the capture and shown.
    const auto px = device->ReadPixels();
    ExpectColor(PixelAt(px, 2, 2), Color::Hex(0xffff00), "rectangle");
    ExpectColor(PixelAt(px, 30, 20), Color::Hex(0x202020), "background");
    device->Present();
    EXPECT_EQ(device->frameStats().shown, 2u);
}

TEST_F(RetainedFramesTest, ChangedTextureContentsAreDrawnAgainWithTheSameDraws) {
    Texture2D texture(2, 2, Color::Hex(0xff0000));
    auto frame = [&] { device->DrawTexture(texture, 0, 0, kW, kH, Color::White()); };
    Show(frame);
    Show(frame);
    EXPECT_EQ(device->frameStats().shown, 1u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) texture.SetPixel(x, y, Color::Hex(0x00ff00));
    texture.Apply();
    Show(frame);
    EXPECT_EQ(device->frameStats().shown, 2u);
    ExpectColor(PixelAt(device->ReadPixels(), 20, 15), Color::Hex(0x00ff00), "new texture contents");
}

// Sequences of draws give the same pixels recorded and replayed as drawn at once (the screen's
// clear is left out only where a camera's opaque clear covers it).
TEST_F(RetainedFramesTest, RecordedDrawsGiveThePixelsOfDrawsMadeAtOnce) {
    RenderTexture target(8, 8);
    std::vector<SDL_Vertex> tri = {{{0, 0}, {255, 0, 0, 255}, {0, 0}}, {{40, 0}, {255, 0, 0, 255}, {0, 0}},
                                   {{0, 30}, {255, 0, 0, 128}, {0, 0}}};
    const std::vector<int> idx = {0, 1, 2};
    const SDL_Rect whole{0, 0, kW, kH}, part{5, 5, 10, 10};
    // Backdrops: quads of a vertical gradient from x0 to x1 and y0 to y1, of an alpha.
    auto backdrop = [](float x0, float x1, float y0, float y1, Uint8 alpha) {
        const SDL_Color top{30, 60, 200, alpha}, bottom{220, 140, 90, alpha};
        return std::vector<SDL_Vertex>{{{x0, y0}, top, {0, 0}}, {{x1, y0}, top, {0, 0}}, {{x1, y1}, bottom, {0, 0}},
                                       {{x0, y0}, top, {0, 0}}, {{x1, y1}, bottom, {0, 0}}, {{x0, y1}, bottom, {0, 0}}};
    };
    Texture2D picture(4, 4, Color(1, 1, 0, 0.5f));
    picture.SetPixel(1, 2, Color::Hex(0x00ffff));
    const std::vector<SDL_Vertex> pictureQuad = {{{2, 20}, {255, 255, 255, 255}, {0, 0}}, {{30, 20}, {255, 255, 255, 255}, {1, 0}},
                                                 {{30, 28}, {255, 255, 255, 255}, {1, 1}}, {{2, 20}, {255, 255, 255, 255}, {0, 0}},
                                                 {{30, 28}, {255, 255, 255, 255}, {1, 1}}, {{2, 28}, {255, 255, 255, 255}, {0, 1}}};
    // What a stage's frame draws before its backdrop: clears, a rectangle, pictures.
    auto under = [&](RenderDevice& d) {
        d.Clear(Color::Hex(0x0000ff));
        d.ClearRect(whole, Color::Hex(0x00ff00));
        d.FillRect(3, 3, 20, 6, Color::Hex(0xff00ff));
        d.DrawTexture(picture, 4, 10, 12, 12, Color::White());
        d.DrawGeometry(picture.DeviceTexture(d.renderer()), pictureQuad);
    };
    struct Case {
        const char* name;
        std::function<void(RenderDevice&)> draw;
    };
    const Case cases[] = {
        {"clear covered by a whole-screen camera clear",
         [&](RenderDevice& d) {
             d.Clear(Color::Hex(0x0000ff));
             d.ClearRect(whole, Color::Hex(0x00ff00));
             d.DrawGeometry(nullptr, tri, &idx);
         }},
        {"camera clear of part of the screen",
         [&](RenderDevice& d) {
             d.Clear(Color::Hex(0x0000ff));
             d.ClearRect(part, Color::Hex(0x00ff00));
         }},
        {"whole-screen clear under a clip",
         [&](RenderDevice& d) {
             d.Clear(Color::Hex(0x0000ff));
             d.SetClip(&part);
             d.ClearRect(whole, Color::Hex(0x00ff00));
             d.SetClip(nullptr);
         }},
        {"something drawn before the camera clear",
         [&](RenderDevice& d) {
             d.Clear(Color::Hex(0x0000ff));
             d.FillRect(0, 0, 20, 20, Color::Hex(0xff00ff));
             d.ClearRect(part, Color::Hex(0x00ff00));
         }},
        {"an off-screen camera first, then the screen",
         [&](RenderDevice& d) {
             d.Clear(Color::Hex(0x0000ff));
             d.SetTarget(target.DeviceTexture(d.renderer()));
             d.ClearRect({0, 0, 8, 8}, Color::Hex(0xffffff));
             d.SetTarget(nullptr);
             d.UseVertices(tri);
             d.DrawIndexed(nullptr, idx.data(), 3);
             d.DrawIndexed(nullptr, idx.data(), 3);
         }},
        // Rows a later opaque fill overwrites from edge to edge are left out of the draws before it.
        {"an opaque backdrop over the whole screen, a see-through triangle over it",
         [&](RenderDevice& d) {
             under(d);
             d.DrawGeometry(nullptr, backdrop(0, kW, 0, kH, 255));
             d.DrawGeometry(nullptr, tri, &idx);
         }},
        {"an opaque backdrop over the lower rows only, with fractional edges",
         [&](RenderDevice& d) {
             under(d);
             d.DrawGeometry(nullptr, backdrop(-3.5f, kW + 0.25f, 12.5f, 26.3f, 255));
         }},
        {"a backdrop in two halves side by side, drawn in two batches",
         [&](RenderDevice& d) {
             under(d);
             d.DrawGeometry(nullptr, backdrop(0, 21.5f, 0, kH, 255));
             d.DrawGeometry(nullptr, backdrop(21.5f, kW, 0, kH, 255));
         }},
        {"a see-through backdrop",
         [&](RenderDevice& d) {
             under(d);
             d.DrawGeometry(nullptr, backdrop(0, kW, 0, kH, 200));
         }},
        {"an opaque backdrop under a clip",
         [&](RenderDevice& d) {
             under(d);
             d.SetClip(&part);
             d.DrawGeometry(nullptr, backdrop(0, kW, 0, kH, 255));
             d.SetClip(nullptr);
         }},
        {"an opaque backdrop on an off-screen target",
         [&](RenderDevice& d) {
             under(d);
             d.SetTarget(target.DeviceTexture(d.renderer()));
             d.DrawGeometry(nullptr, backdrop(0, kW, 0, kH, 255));
             d.SetTarget(nullptr);
         }},
    };
    for (const auto& c : cases) {
        device->SetRetainedFrames(false);
        c.draw(*device);
        const auto atOnce = device->ReadPixels();
        device->Present();
        device->Clear(Color::Black());
        device->SetRetainedFrames(true);
        c.draw(*device);
        EXPECT_EQ(device->ReadPixels(), atOnce) << c.name;
        device->Present();
    }
}

// The software renderer keeps its pixels: a frame that changes in one place is drawn again only
// there, and the picture is the one a whole redraw gives.
TEST_F(RetainedFramesTest, AFrameThatChangesInOnePlaceIsDrawnThereOnly) {
    auto reference = RenderDevice::CreateHeadless(kW, kH);
    std::vector<SDL_Vertex> background = {{{0, 0}, {255, 0, 0, 255}, {0, 0}},   {{kW, 0}, {0, 255, 0, 255}, {0, 0}},
                                          {{kW, kH}, {0, 0, 255, 255}, {0, 0}}, {{0, kH}, {255, 255, 0, 255}, {0, 0}}};
    const std::vector<int> quad = {0, 1, 2, 0, 2, 3};
    const SDL_Rect left{0, 0, kW / 2, kH};
    // A picture stretched across the screen, which the moving square's area cuts: SDL blits a
    // textured rectangle, and a blit cut short samples its picture differently.
    Texture2D stripes(7, 3), referenceStripes(7, 3);  // one for each device
    for (Texture2D* t : {&stripes, &referenceStripes})
        for (int y = 0; y < 3; ++y)
            for (int sx = 0; sx < 7; ++sx) t->SetPixel(sx, y, (sx + y) % 2 ? Color::Hex(0x00ffff) : Color(1, 0, 1, 0.5f));
    std::vector<SDL_Vertex> picture = {{{1, 11}, {255, 255, 255, 255}, {0, 0}},
                                       {{kW - 1.5f, 11}, {255, 255, 255, 255}, {1, 0}},
                                       {{kW - 1.5f, 19}, {255, 255, 255, 255}, {1, 1}},
                                       {{1, 19}, {255, 255, 255, 255}, {0, 1}}};
    float x = 2;
    auto frame = [&](RenderDevice& d) {
        d.Clear(Color::Hex(0x102030));
        d.DrawGeometry(nullptr, background, &quad);
        d.DrawGeometry((&d == device.get() ? stripes : referenceStripes).DeviceTexture(d.renderer()), picture, &quad);
        d.SetClip(&left);
        d.FillRect(0, 0, kW, kH, Color(1, 1, 1, 0.5f));  // blended: drawn twice it would show
        d.SetClip(nullptr);
        d.FillRect(x, 10, 6, 6, Color::Hex(0xff0000));
    };
    frame(*device);
    device->Present();
    for (float at : {3.5f, 9.0f, 17.0f, 30.0f}) {
        x = at;
        frame(*device);
        device->Present();
        frame(*reference);
        EXPECT_EQ(device->ReadPixels(), reference->ReadPixels()) << "square at " << at;
        reference->Present();
    }
    EXPECT_EQ(device->frameStats().partial, 4u);
}

TEST(RendererChoiceTest, NamesAndCpuRasterisers) {
    RendererChoice c = RendererChoice::Gl;
    EXPECT_TRUE(RenderDevice::ParseRendererChoice("software", c));
    EXPECT_EQ(c, RendererChoice::Software);
    EXPECT_TRUE(RenderDevice::ParseRendererChoice("auto", c));
    EXPECT_EQ(c, RendererChoice::Auto);
    EXPECT_FALSE(RenderDevice::ParseRendererChoice("GL", c));
    EXPECT_EQ(c, RendererChoice::Auto) << "left as it was";

    const struct {
        const char* glRenderer;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& k : cases) EXPECT_EQ(RenderDevice::IsSoftwareGl(k.glRenderer), k.cpu) << k.glRenderer;
}
