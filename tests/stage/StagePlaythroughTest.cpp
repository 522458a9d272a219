// Every shipped stage is cleared by its own solution strokes, without a single failure, through the
// real game: a new player's save at that stage, the title's start control tapped, each stroke drawn on
// the drawing panel through the input when a slow area slows time.
// Labels: web
#include "driver/GameDriver.h"
#include "engine/app/Log.h"
#include "engine/app/Runtime.h"
#include "engine/render/RenderDevice.h"
#include "stage/StageManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// STRETCHCAR_STAGE_SHOTS=DIR writes the game's screen every STRETCHCAR_STAGE_SHOTS_EVERY frames (30 by
// default) into DIR/<name>, for tuning stages.
struct StageShots {
    std::unique_ptr<Engine::RenderDevice> device;
    explicit StageShots(const std::string& name) {
        const char* dir = std::getenv("STRETCHCAR_STAGE_SHOTS");
        if (!dir) return;
        SDL_Init(SDL_INIT_EVENTS);
        device = Engine::RenderDevice::CreateHeadless(450, 800);
        const auto out = std::filesystem::path(dir) / name;
        std::filesystem::create_directories(out);
        const char* every = std::getenv("STRETCHCAR_STAGE_SHOTS_EVERY");
        Engine::Runtime::SetScreenshots(every ? std::atoi(every) : 30, out.string());
    }
    ~StageShots() { Engine::Runtime::SetScreenshots(0, ""); }
};

class StagePlaythroughTest : public testing::TestWithParam<int> {};

TEST_P(StagePlaythroughTest, SolutionsClearTheStageWithoutAFailure) {
    Engine::LogCapture log;
    StageShots shots("stage" + std::to_string(GetParam()));
    GameDriver game({.stageNumber = GetParam()});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.StartPlay()) << "the title's start control starts play";
    std::string story;
    const bool cleared = game.PlaySolutions(20000, &story);
    Project::Game::Car* car = game.TheCar();
    EXPECT_TRUE(cleared) << "stopped at x " << (car ? car->FrontPosition().x : 0.0f) << story;
    EXPECT_EQ(game.Count("sdk", "notice", "level_failed"), 0) << story;
    EXPECT_EQ(game.Count("stroke"), static_cast<int>(game.Manager()->Stage()->SlowAreas().size())) << story;
    ASSERT_NE(game.Last("sdk"), nullptr);
    EXPECT_EQ((*game.Last("sdk"))["notice"], "level_completed");
    EXPECT_EQ((*game.Last("sdk"))["stage"], GetParam());
}

INSTANTIATE_TEST_SUITE_P(Shipped, StagePlaythroughTest, testing::Range(1, 37));

// The car driving into the lava of the lava stage, with no stroke drawn: every body that goes in
// splashes, but the car fails once per life; each time it comes back level and drives into the lava
// again.
TEST(StageLavaTest, CarDrivingIntoLavaFailsOncePerLife) {
    StageShots shots("lava");
    GameDriver game({.stageNumber = 6});
    ASSERT_TRUE(game.StartPlay());
    int fails = 0;
    float furthest = 0;
    for (int frame = 0; frame < 50 * 60; ++frame) {  // the slow areas before the lava hold time back
        const auto before = game.State();
        game.Frames(1);
        if (before != Project::Game::GameState::Fail && game.State() == Project::Game::GameState::Fail) ++fails;
        ASSERT_NE(game.State(), Project::Game::GameState::Goal);
        if (auto* car = game.TheCar()) furthest = std::max(furthest, car->FrontPosition().x);
    }
    std::string story;
    for (const auto& e : game.Events())
        if (e["event"] != "coin" && e["event"] != "sound") story += "\n  " + e.dump();
    EXPECT_GE(fails, 2) << "a respawned car drives on, level, into the lava again" << story;
    EXPECT_EQ(game.Count("respawn"), fails) << "one respawn per life, however many bodies go in";
    EXPECT_LT(furthest, game.Manager()->Stage()->GoalPosition().x);
}

}  // namespace

// No stage clears by itself: a player who draws nothing (slow areas letting go on their own, every
// obstacle met at driving speed) never reaches the goal, whatever the respawns.
class StageWithoutStrokesTest : public testing::TestWithParam<int> {};

TEST_P(StageWithoutStrokesTest, NoStageIsClearedWithoutAStroke) {
    GameDriver game({.stageNumber = GetParam()});
    ASSERT_TRUE(game.StartPlay());
    for (int frame = 0; frame < 120 * 60; ++frame) {
        game.Frames(1);
        ASSERT_NE(game.State(), Project::Game::GameState::Goal) << "stage " << GetParam() << " cleared with no stroke";
    }
    EXPECT_EQ(game.Count("sdk", "notice", "level_completed"), 0);
    EXPECT_EQ(game.Count("stroke"), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageWithoutStrokesTest, testing::Range(1, 37));
