// The stuck watch: which motions of a car's front count as standing still for good.
#include "flow/StuckWatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using Project::Game::StuckWatch;

namespace {
struct Motion {
    const char* name;
    std::function<Engine::Vector2(float)> front;  // position at game time t (seconds)
    float seconds;                                // how long it is watched
    float stuckAt;                                // game time of the report, < 0: never
};
}  // namespace

class StuckWatchMotions : public testing::TestWithParam<Motion> {};

TEST_P(StuckWatchMotions, ReportsOnlyACarThatStaysPut) {
    const Motion& m = GetParam();
    StuckWatch watch;
    const float dt = 1.0f / 60.0f;
    float reported = -1;
    for (int i = 1; i * dt <= m.seconds; ++i) {
        const float t = static_cast<float>(i) * dt;
        if (watch.Update(m.front(t), dt) && reported < 0) reported = t;
    }
    if (m.stuckAt < 0) EXPECT_LT(reported, 0) << m.name;
    else EXPECT_NEAR(reported, m.stuckAt, 2 * dt) << m.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StuckWatchMotions,
    testing::Values(
        // Plainly standing still: called after 1.2 s, not 3.
        Motion{"at rest", [](float) { return Engine::Vector2(4, 1); }, 10, 1.2f},
        Motion{"driving", [](float s) { return Engine::Vector2(3 * s, 0); }, 20, -1},
        // A car crawling up a steep slope at a tenth of a unit a second makes 0.3 units in 3 s.
        Motion{"crawling up a slope", [](float s) { return Engine::Vector2(0.08f * s, 0.06f * s); }, 30, -1},
        Motion{"rocking in a pit", [](float s) { return Engine::Vector2(0.08f * std::sin(s * 5), 0); }, 10, 3},
        // Drives for 2 s at 3 units/s, stands against a wall: stuck 1.2 s after it stood still.
        Motion{"drives into a wall", [](float s) { return Engine::Vector2(3 * std::min(s, 2.0f), 0); }, 10,
               2 + 0.05f / 3 + 1.2f},
        // Teetering on an edge for a second, then rolling off: never stuck.
        Motion{"teeters then rolls on", [](float s) { return Engine::Vector2(s < 1 ? 0 : 2 * (s - 1), 0); }, 10, -1}),
    [](const testing::TestParamInfo<Motion>& p) {
        std::string n = p.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(StuckWatch, FrozenTimeAndForgettingStartTheWatchAgain) {
    StuckWatch watch;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(watch.Update({0, 0}, dt));  // 1 s at rest
    for (int i = 0; i < 600; ++i) EXPECT_FALSE(watch.Update({0, 0}, 0));  // a pause adds nothing
    watch.Forget();                                                       // a stroke, say
    for (int i = 0; i < 65; ++i) EXPECT_FALSE(watch.Update({0, 0}, dt));
    bool stuck = false;
    for (int i = 0; i < 20; ++i) stuck = watch.Update({0, 0}, dt) || stuck;
    EXPECT_TRUE(stuck) << "1.2 s at rest after the watch began again";
}
