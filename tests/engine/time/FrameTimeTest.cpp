/*
 * Steps the engine by frames of chosen lengths and compares the game clock, which is capped and
 * scaled, with the real one. The second half tests FrameJitter on its own: reading a
 * shortest:longest:seed text, and drawing a repeatable sequence of frame lengths from that range.
 * The clock tests need the fixture because time moves through its Frames call, and they set the
 * cap and scale before that call.
 */
#include "EngineFixture.h"

#include "engine/time/FrameJitter.h"

#include <cmath>

using Engine::FrameJitter;
using Engine::Time;

class FrameTimeTest : public EngineFixture {};

// A frame's game time in 60 fps frames: exactly one at 60 fps, so the per-frame tuning computes what it
// always did; limited like the frame's game time; nothing while time is frozen.
TEST_F(FrameTimeTest, FrameScaleCountsReferenceFramesOfGameTime) {
    struct Case {
        double seconds;
        float scale;
        float expected;
    };
    Time::setMaximumDeltaTime(0.1f);
    // The cap acts first: 0.25 s is cut to 0.1 s, which is 6 frames. A time scale of 0.1 still
    // expects 1, while a scale of 0 expects 0.
    for (const Case& c : {Case{1.0 / 60.0, 1, 1}, Case{1.0 / 60.0, 0.1f, 1}, Case{1.0 / 20.0, 1, 3}, Case{1.0 / 120.0, 1, 0.5f},
                          Case{0.25, 1, 6}, Case{1.0 / 30.0, 0, 0}}) {
        SCOPED_TRACE(c.seconds);
        Time::setTimeScale(c.scale);
        Frames(1, c.seconds);
        if (c.expected == 1)
            EXPECT_EQ(Time::frameScale(), 1.0f);  // exactly
        else
            EXPECT_NEAR(Time::frameScale(), c.expected, 1e-4f);
        // The time scale has no part in this value: the frozen 1/30 s case still gives 2.
        EXPECT_NEAR(Time::realFrameScale(), std::min(c.seconds, 0.1) * 60, 1e-4);
    }
}

TEST_F(FrameTimeTest, AHitchPlaysAsTheLongestFrameAndTheRealClockKeepsItsLength) {
    Time::setMaximumDeltaTime(0.1f);
    Time::setTimeScale(0.5f);
    Frames(1, 0.4);
    // Capped, then scaled: 0.4 becomes 0.1, then 0.05. Scaling first would give 0.2, capped to
    // 0.1.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.4f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.4, 1e-9);
    // Without a limit (the engine's start-up value) the frame is taken whole.
    Time::setMaximumDeltaTime(0);
    Frames(1, 0.4);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.2f);
}

TEST(FrameJitterTest, ParsesTheRangeAndRefusesWhatIsNotOne) {
    std::string error;
    auto j = FrameJitter::Parse("0.0166667:0.05:7", error);
    ASSERT_TRUE(j);
    EXPECT_DOUBLE_EQ(j->shortest(), 0.0166667);
    EXPECT_DOUBLE_EQ(j->longest(), 0.05);
    EXPECT_EQ(j->seed(), 7u);
    ASSERT_TRUE(FrameJitter::Parse("0.02:0.02", error));
    EXPECT_EQ(FrameJitter::Parse("0.02:0.02", error)->seed(), 1u);
    for (const char* bad : {"", "0.02", "0.02:", ":0.02", "0.05:0.02", "0:0.02", "0.02:2", "0.02:0.05:", "0.02:0.05:-1",
                            "0.02:0.05:1.5", "0.02:0.05:1:2", "nan:0.05", "0.02:inf", "0.02x:0.05"}) {
        // Clearing the error first makes each refusal supply its own message.
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(FrameJitter::Parse(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(FrameJitterTest, TheSameSeedGivesTheSameFramesWithinTheRange) {
    FrameJitter a(0.01, 0.05, 3), b(0.01, 0.05, 3), c(0.01, 0.05, 4);
    double lo = 1, hi = 0, sum = 0;
    bool differs = false;
    for (int i = 0; i < 2000; ++i) {
        const double x = a.Next();
        EXPECT_EQ(x, b.Next());
        // Once a difference is found, the short circuit stops drawing from c.
        differs = differs || x != c.Next();
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        sum += x;
    }
    EXPECT_TRUE(differs);
    EXPECT_GE(lo, 0.01);
    EXPECT_LT(hi, 0.05);
    EXPECT_NEAR(sum / 2000, 0.03, 0.002);  // uniform: the middle of the range on average
    EXPECT_LT(lo, 0.0105);
    EXPECT_GT(hi, 0.0495);
}
