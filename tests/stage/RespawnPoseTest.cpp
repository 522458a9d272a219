#include "StageFixture.h"
#include "StagePlayer.h"

#include <gtest/gtest.h>

namespace {

class RespawnPoseTest : public StageFixture {};

// After the lava takes the car, it comes back level at the respawn point and drives on.
TEST_F(RespawnPoseTest, CarComesBackLevelAfterLava) {
    Project::Game::Car::PowerSource() = [] { return 6.0f; };
    StagePlayer player("Stages/Stage06.json", "Cars/Car01.json");
    player.drawSolutions = false;
    auto r = player.Play(22);
    Project::Game::Car::PowerSource() = nullptr;
    ASSERT_TRUE(r.loaded);
    std::string story;
    for (const auto& l : r.log) story += "\n  " + l;
    EXPECT_GE(r.fails, 2) << "a level car drives into the lava again" << story;
}

}  // namespace
