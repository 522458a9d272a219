// A window's screen, frame after frame: a landscape window letterboxes the portrait screen in every
// frame (not every other one), its picture sits centred between the bars, and window positions map to
// the screen the same way. Runs a real window on SDL's offscreen video driver.
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

struct WindowCase {
    int windowW, windowH;
    int screenW, screenH;  // the game's screen
    int pictureX;          // where its picture starts in the window
};

class WindowScreenTest : public testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        Engine::Screen::SetLetterboxAspect(750.0f / 1334.0f);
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
    std::string error;
    device = Engine::RenderDevice::CreateWindowed(c.windowW, c.windowH, "test", error, Engine::RendererChoice::Auto, true);
    ASSERT_TRUE(device) << error;
    // The window opens fitted to the (small) offscreen desktop; the player then resizes it.
    SDL_SetWindowSize(device->sdlWindow(), c.windowW, c.windowH);
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(device->sdlWindow(), &w, &h);
    ASSERT_EQ(w, c.windowW);
    ASSERT_EQ(h, c.windowH);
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

INSTANTIATE_TEST_SUITE_P(Shapes, WindowScreenTest,
                         testing::Values(WindowCase{960, 540, 304, 540, 328},   // landscape: bars at the sides
                                         WindowCase{800, 800, 450, 800, 175},   // square counts as landscape
                                         WindowCase{450, 800, 450, 800, 0}));   // portrait: the window is the screen

}  // namespace
