// What the slow-motion countdown and the ink gauge tell the player.
#include "flow/InkGauge.h"
#include "flow/SlowMotionCue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Project::Game::InkGauge;
using Project::Game::SlowMotionCue;

// The expected values follow (right − rear) / (speed × scale): from 7 to 10 at 3 × 0.1 gives 3 /
// 0.3 = 10 seconds. A rear already past the edge gives 0 instead of a negative time. The value -1
// is kept for a car that will not get there, whether its speed is zero or negative or time itself
// stands still.
TEST(SlowMotionCountdown, SecondsOfRealTimeUntilTheCarRollsOutOfTheArea) {
    struct Case {
        float right, rear, speed, scale, seconds;
        const char* what;
    };
    for (const Case& c : {Case{10, 7, 3, 0.1f, 10.0f, "3 units at 3 u/s of game time, time at a tenth"},
                          Case{10, 9.7f, 3, 0.1f, 1.0f, "the last second"},
                          Case{10, 12, 3, 0.1f, 0.0f, "already out: no time left"},
                          Case{10, 7, 3, 1.0f, 1.0f, "normal time"},
                          Case{10, 7, 0, 0.1f, -1.0f, "standing: it will not roll out"},
                          Case{10, 7, -2, 0.1f, -1.0f, "rolling back"},
                          Case{10, 7, 3, 0.0f, -1.0f, "time stopped (the tutorial)"}})
        EXPECT_NEAR(SlowMotionCue::SecondsLeft(c.right, c.rear, c.speed, c.scale), c.seconds, 1e-4f) << c.what;
}

// The share is 1 − drawn / limit, so 5 of 20 leaves 0.75. A stroke can overrun its limit, hence
// the floor at 0 for 25 of 20, and a limit of 0 must give 0 instead of a division by zero.
TEST(InkGauge, ShowsTheShareOfTheStrokeLengthLeft) {
    EXPECT_FLOAT_EQ(InkGauge::InkLeft(0, 20), 1.0f);
    EXPECT_FLOAT_EQ(InkGauge::InkLeft(5, 20), 0.75f);
    EXPECT_FLOAT_EQ(InkGauge::InkLeft(20, 20), 0.0f);
    EXPECT_FLOAT_EQ(InkGauge::InkLeft(25, 20), 0.0f) << "never below empty";
    EXPECT_FLOAT_EQ(InkGauge::InkLeft(3, 0), 0.0f) << "no ink without a length limit";
    InkGauge gauge;
    // Compares red, green and blue only, so a difference in alpha would pass unnoticed.
    auto near = [](Engine::Color a, Engine::Color b) {
        return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f;
    };
    EXPECT_TRUE(near(gauge.FillColor(1), gauge.fullColor)) << "green while there is plenty";
    EXPECT_TRUE(near(gauge.FillColor(0.5f), gauge.lowColor)) << "amber at half";
    EXPECT_TRUE(near(gauge.FillColor(0), gauge.emptyColor)) << "red where the stroke is cut";
}

}  // namespace
