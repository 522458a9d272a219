// A window's screen, frame after frame: a landscape window letterboxes the portrait screen in every
// frame (not every other one), its picture sits centred between the bars, and window positions map to
// the screen the same way; the window shows exactly the screen's pixels there, with black bars beside
// them, in frames drawn whole and in frames drawn again only where they changed. Runs a real window on
// SDL's offscreen video driver.
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <array>
#include <gtest/gtest.h>

namespace {

struct WindowCase {
    int windowW, windowH;
    int screenW, screenH;  // the game's screen
    int pictureX;          // where its picture starts in the window
};

class WindowScreenTest : public testing::TestWithParam<WindowCase> {
protected:
    // Opens the case's window.
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        Engine::Screen::SetLetterboxAspect(750.0f / 1334.0f);
        const WindowCase c = GetParam();
        std::string error;
        device = Engine::RenderDevice::CreateWindowed(c.windowW, c.windowH, "test", error, Engine::RendererChoice::Auto, true);
        ASSERT_TRUE(device) << error;
        // The window opens fitted to the (small) offscreen desktop; the player then resizes it.
        SDL_SetWindowSize(device->sdlWindow(), c.windowW, c.windowH);
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(device->sdlWindow(), &w, &h);
        ASSERT_EQ(w, c.windowW);
        ASSERT_EQ(h, c.windowH);
    }
    void TearDown() override {
        device.reset();
        Engine::Screen::SetLetterboxAspect(0);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    }
    std::unique_ptr<Engine::RenderDevice> device;
};

TEST_P(WindowScreenTest, EveryFrameShowsTheSameScreenInTheSamePlace) {
    const WindowCase c = GetParam();
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        device->SyncScreen();
        EXPECT_EQ(device->width(), c.screenW);
        EXPECT_EQ(device->height(), c.screenH);
        EXPECT_EQ(Engine::Screen::width(), c.screenW);
        const SDL_Rect r = device->PresentRect();
        EXPECT_EQ(r.x, c.pictureX);
        EXPECT_EQ(r.w, c.screenW);
        EXPECT_EQ(r.h, c.screenH);
        // The window's centre is the screen's centre; a point on the left bar is the screen's left edge.
        const Engine::Vector2 centre = device->WindowToScreen(c.windowW / 2.0f, c.windowH / 2.0f);
        EXPECT_NEAR(centre.x, c.screenW / 2.0f, 1.0f);
        EXPECT_NEAR(centre.y, c.screenH / 2.0f, 1.0f);
        EXPECT_FLOAT_EQ(device->WindowToScreen(0, 0).x, 0.0f);
        device->Clear(Engine::Color::Hex(0x9fd8ef));
        device->Present();
    }
}

TEST_P(WindowScreenTest, TheWindowShowsTheScreensPixelsInItsPlaceBetweenBlackBars) {
    const WindowCase c = GetParam();
    auto corner = [](float x, float y, SDL_Color col) { return SDL_Vertex{{x, y}, col, {0, 0}}; };
    const SDL_Color top{30, 60, 200, 255}, bottom{220, 140, 90, 255};
    const float w = static_cast<float>(c.screenW), h = static_cast<float>(c.screenH);
    const std::vector<SDL_Vertex> backdrop = {corner(0, 0, top), corner(w, 0, top), corner(w, h, bottom),
                                              corner(0, 0, top), corner(w, h, bottom), corner(0, h, bottom)};
    Engine::Texture2D picture(4, 4, Engine::Color(1, 1, 0, 0.5f));
    // Frame 0 draws all of it; frames 1 and 2 move a see-through triangle (drawn again only around it).
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        device->SyncScreen();
        ASSERT_EQ(device->width(), c.screenW);
        const float at = 20.0f + 15.0f * static_cast<float>(frame);
        const std::vector<SDL_Vertex> moving = {corner(at, 40, {255, 255, 255, 120}), corner(at + 60, 50, {255, 0, 0, 200}),
                                                corner(at + 10, 120, {0, 255, 0, 90})};
        device->Clear(Engine::Color::Hex(0x9fd8ef));
        device->DrawGeometry(nullptr, backdrop);
        device->DrawTexture(picture, 10, 200, 40, 30, Engine::Color::White());
        device->DrawGeometry(nullptr, moving);
        const std::vector<uint8_t> screen = device->ReadPixels();
        device->Present();
        ASSERT_EQ(screen.size(), static_cast<size_t>(c.screenW) * static_cast<size_t>(c.screenH) * 4);
        // The screen's own picture: the backdrop's gradient at the top left, under the moving triangle's
        // path only at frame 0's place.
        EXPECT_EQ(screen[0], 30);
        EXPECT_EQ(screen[2], 200);
        if (device->rendererName() != "software") continue;  // what the window shows is read from its surface
        SDL_Surface* shown = SDL_GetWindowSurface(device->sdlWindow());
        ASSERT_TRUE(shown);
        ASSERT_EQ(shown->format->BytesPerPixel, 4);
        auto windowPixel = [&](int x, int y) {
            Uint8 r, g, b;
            const auto* row = static_cast<const uint8_t*>(shown->pixels) + static_cast<ptrdiff_t>(y) * shown->pitch;
            SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[x], shown->format, &r, &g, &b);
            return std::array<int, 3>{r, g, b};
        };
        for (int y = 0; y < c.windowH; y += 7)
            for (int x = 0; x < c.windowW; x += 5) {
                const int sx = x - c.pictureX;
                if (sx < 0 || sx >= c.screenW) {
                    ASSERT_EQ(windowPixel(x, y), (std::array<int, 3>{0, 0, 0})) << "bar at " << x << "," << y;
                    continue;
                }
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(c.screenW) + static_cast<size_t>(sx)) * 4;
                ASSERT_EQ(windowPixel(x, y), (std::array<int, 3>{screen[i], screen[i + 1], screen[i + 2]})) << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowScreenTest,
                         testing::Values(WindowCase{960, 540, 304, 540, 328},   // landscape: bars at the sides
                                         WindowCase{800, 800, 450, 800, 175},   // square counts as landscape
                                         WindowCase{450, 800, 450, 800, 0}));   // portrait: the window is the screen

}  // namespace
