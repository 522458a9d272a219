// Every shipped stage is cleared by its own solution strokes, without a single failure, with the
// first skin's car and a new player's engine power.
#include "StageFixture.h"
#include "StagePlayer.h"
#include "engine/app/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::string StageAddress(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Stages/Stage%02d.json", n);
    return buf;
}

class StagePlaythroughTest : public StageFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Project::Game::Car::PowerSource() = [] { return 6.0f; };  // skin 1 and power level 1
    }
    void TearDown() override {
        Project::Game::Car::PowerSource() = nullptr;
        StageFixture::TearDown();
    }
};

TEST_P(StagePlaythroughTest, SolutionsClearTheStageWithoutAFailure) {
    Engine::LogCapture log;
    StagePlayer player(StageAddress(GetParam()), "Cars/Car01.json");
    // STRETCHCAR_STAGE_SHOTS=DIR writes a picture of the run every half second (for tuning stages).
    std::unique_ptr<Engine::RenderDevice> device;
    if (const char* dir = std::getenv("STRETCHCAR_STAGE_SHOTS")) {
        SDL_Init(SDL_INIT_EVENTS);
        device = Engine::RenderDevice::CreateHeadless(900, 500);
        auto* cam = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 7;
        player.follow = cam->gameObject();
        const auto out = std::filesystem::path(dir) / ("stage" + std::to_string(GetParam()));
        std::filesystem::create_directories(out);
        Engine::Runtime::SetScreenshots(std::getenv("STRETCHCAR_STAGE_SHOTS_EVERY") ? std::atoi(std::getenv("STRETCHCAR_STAGE_SHOTS_EVERY")) : 30, out.string());
    }
    auto r = player.Play();
    Engine::Runtime::SetScreenshots(0, "");
    std::string story;
    for (const auto& l : r.log) story += "\n  " + l;
    ASSERT_TRUE(r.loaded);
    EXPECT_TRUE(r.goal) << "stopped at x " << r.lastX << " after " << r.seconds << " s" << story;
    EXPECT_EQ(r.fails, 0) << story;
    EXPECT_EQ(r.strokes, static_cast<int>(player.Stage()->SlowAreas().size())) << story;
}

INSTANTIATE_TEST_SUITE_P(Shipped, StagePlaythroughTest, testing::Range(1, 13));

}  // namespace
