// When a window's loop may rest between frames: after a still frame until the next wake asked for (or the
// longest rest), after a changed frame only with a wake to come and a still frame seen lately, never
// with input, a finger down, a running tween or a frame that keeps it awake.
#include "EngineFixture.h"
#include "engine/app/FrameRest.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <vector>

using namespace Engine;

namespace {
constexpr double kDisplay = 1.0 / 60.0;
constexpr double kNoWake = -1;  // no wake asked for in that frame

// One frame as the loop reports it.
struct Frame {
    double at;       // seconds on the loop's clock
    bool changed;    // the picture changed
    bool input;
    double wake;     // a wake asked for during the frame, seconds from then (kNoWake: none)
};

double RestAfter(const std::vector<Frame>& frames) {
    FrameRest::Reset();
    double rest = 0;
    for (const Frame& f : frames) {
        if (f.wake != kNoWake) FrameRest::WakeWithin(f.wake);
        rest = FrameRest::AfterFrame(f.changed, f.input, f.at, kDisplay);
    }
    return rest;
}
}  // namespace

class FrameRestTest : public EngineFixture {};

TEST_F(FrameRestTest, RestsOnlyWhileNothingOnScreenMovesByItself) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        double rest;  // after the last frame
    };
    const Case cases[] = {
        {"a still frame with nothing to come rests the longest", {{10, false, false, kNoWake}}, FrameRest::kLongestRest},
        {"a still frame rests until the wake asked for", {{10, false, false, 0.05}}, 0.05},
        {"the earliest of two wakes", {{9.98, false, false, kNoWake}, {10, false, false, 0.03}}, 0.03},
        {"a wake later than the longest rest is not waited for", {{10, false, false, 0.5}}, FrameRest::kLongestRest},
        {"a wake within a display frame: no rest", {{10, false, false, 0.01}}, 0},
        {"kept awake", {{10, false, false, 0}}, 0},
        {"input this frame", {{10, false, true, 0.05}}, 0},
        {"input just before", {{9.7, false, true, kNoWake}, {10, false, false, 0.05}}, 0},
        {"input long enough ago", {{9.4, false, true, kNoWake}, {10, false, false, 0.05}}, 0.05},
        {"a changed frame without a wake to come", {{9.9, false, false, kNoWake}, {10, true, false, kNoWake}}, 0},
        {"a changed frame, a wake to come and a still frame lately",
         {{9.9, false, false, kNoWake}, {10, true, false, 0.066}}, 0.066},
        {"a changed frame, a wake to come, but no still frame lately",
         {{9.4, false, false, kNoWake}, {9.7, true, false, kNoWake}, {10, true, false, 0.066}}, 0},
        {"a changed frame never rests longer than the longest rest",
         {{9.9, false, false, kNoWake}, {10, true, false, 0.3}}, FrameRest::kLongestRest},
    };
    for (const Case& c : cases) EXPECT_NEAR(RestAfter(c.frames), c.rest, 1e-9) << c.what;
}

TEST_F(FrameRestTest, ARestEndsOnTimeOrOnWakeAndTheFrameAfterItIsKnown) {
    // The wakes of a frame are used up by it: the next frame starts afresh.
    FrameRest::WakeWithin(0);
    EXPECT_EQ(FrameRest::AfterFrame(false, false, 10, kDisplay), 0);
    EXPECT_FALSE(FrameRest::FollowsRest());
    EXPECT_NEAR(FrameRest::AfterFrame(false, false, 10.02, kDisplay), FrameRest::kLongestRest, 1e-9);
    EXPECT_TRUE(FrameRest::FollowsRest());
    EXPECT_TRUE(FrameRest::Resting(10.05));
    EXPECT_NEAR(FrameRest::Remaining(10.05), 10.02 + FrameRest::kLongestRest - 10.05, 1e-9);
    EXPECT_FALSE(FrameRest::Resting(10.02 + FrameRest::kLongestRest));
    FrameRest::Wake();  // an event
    EXPECT_FALSE(FrameRest::Resting(10.05));

    // A running tween keeps the loop awake, whatever it animates.
    GameObject* box = GameObject::Create("Box");
    float value = 0;
    Tweens::To(box, 0, 1, 1.0f, [&](float v) { value = v; });
    EXPECT_EQ(FrameRest::AfterFrame(false, false, 11, kDisplay), 0);
    EXPECT_FALSE(FrameRest::FollowsRest());
}
