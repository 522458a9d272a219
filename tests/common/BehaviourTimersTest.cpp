/*
 * Checks the delayed calls, lerps and repeating timers that run on behalf of an owner component. A
 * test starts a timer, advances time with Frames, and compares the values and completions that the
 * callbacks have collected in the fixture. The variants differ in what moves them forward: scaled
 * frame time, real time or physics steps. They also differ in whether they report something inside
 * the starting call, so many tests check the results before the first frame.
 */
#include "EngineFixture.h"
#include "common/BehaviourTimers.h"
#include "engine/core/Probe.h"

using MyLib::BehaviourTimers;
using Floats = std::vector<float>;
using Ints = std::vector<int>;

// The recorders append to the same list and counter for the whole test, so a test that starts a
// second timer has to clear the values or count on from the earlier completions.
class BehaviourTimersTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        owner = Engine::GameObject::Create("owner")->AddComponent<Probe>();
    }
    Probe* owner = nullptr;
    Floats values;
    int completions = 0;
    // The returned callbacks capture the fixture by pointer, so they must not run after the test
    // object is gone.
    MyLib::ActionFloat Record() {
        return [this](float v) { values.push_back(v); };
    }
    MyLib::Action Done() {
        return [this] { ++completions; };
    }
    static void ExpectNear(const Floats& actual, const Floats& expected) {
        // A failed assertion leaves only this helper, not the calling test. It also keeps the loop
        // from reading past the shorter list.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5) << "value " << i;
    }
};

TEST_F(BehaviourTimersTest, LerpDeliversZeroAtOnceThenRisingValuesThenOneWithTheCallback) {
    BehaviourTimers::CallLerp(owner, 1.0f, Record(), Done());
    ExpectNear(values, {0});
    Frames(3, 0.25);
    EXPECT_EQ(completions, 0);
    Frames(1, 0.25);
    ExpectNear(values, {0, 0.25f, 0.5f, 0.75f, 1});
    EXPECT_EQ(completions, 1);
    Frames(2, 0.25);
    EXPECT_EQ(values.size(), 5u);
}

TEST_F(BehaviourTimersTest, StoppedLerpNeverReachesOneNorCompletes) {
    auto h = BehaviourTimers::CallLerp(owner, 1.0f, Record(), Done());
    Frames(2, 0.25);
    BehaviourTimers::SafeStopRoutine(owner, h);
    // Two more frames would have been enough to finish the lerp, so four show that the stop is
    // final.
    Frames(4, 0.25);
    ExpectNear(values, {0, 0.25f, 0.5f});
    EXPECT_EQ(completions, 0);
    BehaviourTimers::SafeStopRoutine(owner, h);              // finished handle: nothing happens
    BehaviourTimers::SafeStopRoutine(owner, MyLib::TimerHandle{});  // empty handle: ignored
}

// A count of zero runs the callback inside the starting call, while a count of 2 skips the first
// frame and runs on the second.
TEST_F(BehaviourTimersTest, WaitForFrameRunsAtOnceForZeroAndOnTheNthFrameOtherwise) {
    int zero = 0, two = 0;
    BehaviourTimers::CallWaitForFrame(owner, 0, [&] { ++zero; });
    EXPECT_EQ(zero, 1);
    BehaviourTimers::CallWaitForFrame(owner, 2, [&] { ++two; });
    Frames(1);
    EXPECT_EQ(two, 0);
    Frames(1);
    EXPECT_EQ(two, 1);
    Frames(3);
    EXPECT_EQ(two, 1);
}

// Time is added in whole frames, so the scaled variant ends at 1.2, past the requested second. The
// real-time variant reports the same steps but cuts the last one to 1.0.
TEST_F(BehaviourTimersTest, WaitForSecondsPassesAccumulatedTimeRealTimeVariantClampsIt) {
    BehaviourTimers::CallWaitForSeconds(owner, 1.0f, Record(), Done());
    Frames(3, 0.4);
    ExpectNear(values, {0, 0.4f, 0.8f, 1.2f});
    EXPECT_EQ(completions, 1);

    values.clear();
    BehaviourTimers::CallWaitForRealTimeSeconds(owner, 1.0f, Record(), Done());
    Frames(3, 0.4);
    ExpectNear(values, {0, 0.4f, 0.8f, 1.0f});
    // The counter still holds the completion of the first wait.
    EXPECT_EQ(completions, 2);
}

// With an interval of 0.3 s the ticks fall at 0.3, 0.6 and 0.9 s, and their numbers begin at 2.
// The end at 1.0 s brings the completion but no further tick.
TEST_F(BehaviourTimersTest, TimerTicksFromTwoAtItsIntervalAndCompletesAtItsEnd) {
    Ints ticks;
    BehaviourTimers::CallTimer(owner, 1.0f, 0.3f, [&](int n) { ticks.push_back(n); }, Done());
    Frames(9, 0.1);
    EXPECT_EQ(ticks, (Ints{2, 3, 4}));
    EXPECT_EQ(completions, 0);
    Frames(1, 0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ticks, (Ints{2, 3, 4}));
}

// With the extra time argument equal to the interval, the first tick comes after a single 0.1 s
// frame instead of after 0.3 s, though still not inside the call.
TEST_F(BehaviourTimersTest, TimerWithFirstTimeEqualToIntervalTicksOnTheFirstFrame) {
    Ints ticks;
    BehaviourTimers::CallTimer(owner, 1.0f, 0.3f, 0.3f, [&](int n) { ticks.push_back(n); });
    EXPECT_TRUE(ticks.empty());
    Frames(1, 0.1);
    EXPECT_EQ(ticks, (Ints{2}));
}

// One frame covers the whole second, so the ticks due at 0.3, 0.6 and 0.9 s are caught up in order
// before the completion.
TEST_F(BehaviourTimersTest, LongFrameDeliversSeveralTicksBeforeCompletion) {
    std::vector<std::string> order;
    BehaviourTimers::CallTimer(owner, 1.0f, 0.3f, [&](int n) { order.push_back("tick" + std::to_string(n)); },
                               [&] { order.push_back("done"); });
    Frames(1, 1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"tick2", "tick3", "tick4", "done"}));
}

// Unlike CallTimer, this variant delivers tick 1 inside the starting call, and the later ticks go
// on from 2.
TEST_F(BehaviourTimersTest, RealtimeTimerTicksWithOneAtOnce) {
    Ints ticks;
    BehaviourTimers::CallTimerRealtime(owner, 1.0f, 0.3f, [&](int n) { ticks.push_back(n); }, Done());
    EXPECT_EQ(ticks, (Ints{1}));
    Frames(10, 0.1);
    EXPECT_EQ(ticks, (Ints{1, 2, 3, 4}));
    EXPECT_EQ(completions, 1);
}

// The real-time lerp finishes on the fourth frame, after 1 s, and the fifth adds no second
// completion. The scaled lerp may keep reporting while time is frozen, but only the value 0.
TEST_F(BehaviourTimersTest, FrozenTimeHoldsScaledTimersButNotRealTimeOnes) {
    Floats scaled, real;
    Ints ticks;
    int realDone = 0;
    Engine::Time::setTimeScale(0);
    BehaviourTimers::CallLerp(owner, 1.0f, [&](float v) { scaled.push_back(v); });
    BehaviourTimers::CallTimer(owner, 1.0f, 0.3f, [&](int n) { ticks.push_back(n); });
    BehaviourTimers::CallLerpRealtime(owner, 1.0f, [&](float v) { real.push_back(v); }, [&] { ++realDone; });
    Frames(5, 0.25);
    EXPECT_TRUE(ticks.empty());
    for (float v : scaled) EXPECT_EQ(v, 0);
    EXPECT_EQ(realDone, 1);
    EXPECT_EQ(real.back(), 1);
}

TEST_F(BehaviourTimersTest, FixedLerpAdvancesPerPhysicsStep) {
    // A step as long as the frame gives one physics step per frame, so each frame adds exactly one
    // value.
    Engine::Time::setFixedDeltaTime(0.25f);
    BehaviourTimers::CallFixedLerp(owner, 1.0f, Record(), Done());
    Frames(2, 0.25);
    ExpectNear(values, {0, 0.25f, 0.5f});
    Frames(2, 0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(values.back(), 1);
}

TEST_F(BehaviourTimersTest, TimersEndWithTheirOwnerWithoutCompleting) {
    BehaviourTimers::CallLerp(owner, 1.0f, Record(), Done());
    Frames(1, 0.25);
    // Switching the object off and on again does not revive the timer. The five frames that follow
    // would be more than enough to complete it.
    owner->gameObject()->SetActive(false);
    owner->gameObject()->SetActive(true);
    Frames(5, 0.25);
    ExpectNear(values, {0, 0.25f});
    EXPECT_EQ(completions, 0);
}

// With an interval of 0 a loop that catches up on due ticks would never end. One tick per frame is
// expected instead, and the duration still decides the end: 0.5 s takes five frames of 0.1 s.
TEST_F(BehaviourTimersTest, NonPositiveIntervalNeitherHangsNorEndsEarly) {
    Ints ticks;
    BehaviourTimers::CallTimer(owner, 0.5f, 0.0f, [&](int n) { ticks.push_back(n); }, Done());
    Frames(2, 0.1);
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(completions, 0);
    Frames(3, 0.1);
    EXPECT_EQ(completions, 1);
}

// Every lerp shape at constant 0.25 s frames and a 1/16 s physics step: 0 at once, then rising values,
// then exactly 1 with the completion in the same step. Zero-length lerps deliver 0 and then 1 with the
// completion at their first later step (never a division by zero, never a hang).
struct LerpCase {
    const char* name;
    // Default arguments do not apply when calling through a function pointer, so both actions have
    // to be passed.
    MyLib::TimerHandle (*start)(MyLib::BehaviourTimers::Owner, float, MyLib::ActionFloat, MyLib::Action);
    float duration;
    double frame;         // seconds per frame
    int framesToFinish;   // later frames until act(1) and the completion
};

class LerpShapes : public BehaviourTimersTest, public testing::WithParamInterface<LerpCase> {};

TEST_P(LerpShapes, DeliverZeroAtOnceRisingValuesThenOneWithTheCompletion) {
    const LerpCase& c = GetParam();
    Engine::Time::setFixedDeltaTime(0.0625f);  // exact in binary: four steps a frame, no drift
    c.start(owner, c.duration, Record(), Done());
    ExpectNear(values, {0});
    // Stops one frame before the expected end. For zero-length cases that is no frame at all, so
    // the check below looks at the state right after the starting call.
    for (int i = 0; i < c.framesToFinish - 1; ++i) Frames(1, c.frame);
    EXPECT_EQ(completions, 0) << "one frame early";
    // Only order and bounds are checked between the ends, so a lerp need not be linear to pass.
    // Zero-length cases hold just the initial 0 here and skip the loop.
    for (size_t i = 1; i < values.size(); ++i) {
        EXPECT_GT(values[i], values[i - 1]);
        EXPECT_LT(values[i], 1.0f);
    }
    Frames(1, c.frame);
    // Reading the last element of an empty vector is undefined, so the test stops here if nothing
    // was delivered.
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 1.0f);
    EXPECT_EQ(completions, 1);
    const size_t delivered = values.size();
    Frames(3, c.frame);
    EXPECT_EQ(values.size(), delivered) << "nothing after the completion";
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LerpShapes,
    testing::Values(LerpCase{"Lerp", &BehaviourTimers::CallLerp, 1.0f, 0.25, 4},
                    LerpCase{"LerpZero", &BehaviourTimers::CallLerp, 0.0f, 0.25, 1},
                    LerpCase{"LerpRealtime", &BehaviourTimers::CallLerpRealtime, 1.0f, 0.25, 4},
                    LerpCase{"LerpRealtimeZero", &BehaviourTimers::CallLerpRealtime, 0.0f, 0.25, 1},
                    // Physics-stepped lerps advance 1/16 s per step, four steps per 0.25 s frame.
                    LerpCase{"FixedLerp", &BehaviourTimers::CallFixedLerp, 1.0f, 0.25, 4},
                    LerpCase{"FixedLerpZero", &BehaviourTimers::CallFixedLerp, 0.0f, 0.25, 1},
                    LerpCase{"FixedLerpRealTime", &BehaviourTimers::CallFixedLerpRealTime, 1.0f, 0.25, 4},
                    LerpCase{"FixedLerpRealTimeZero", &BehaviourTimers::CallFixedLerpRealTime, 0.0f, 0.25, 1},
                    LerpCase{"LerpSmooth", &BehaviourTimers::CallLerpSmooth, 1.0f, 0.25, 4},
                    LerpCase{"LerpSmoothZero", &BehaviourTimers::CallLerpSmooth, 0.0f, 0.25, 1}),
    [](const testing::TestParamInfo<LerpCase>& lerp) { return std::string(lerp.param.name); });

// The physics-stepped lerps follow the physics steps, the real-time one the unscaled step: slowed game
// time slows one and not the other.
TEST_F(BehaviourTimersTest, FixedLerpRealTimeRunsOnTheUnscaledStep) {
    Engine::Time::setFixedDeltaTime(0.0625f);
    Engine::Time::setTimeScale(0.5f);
    Floats scaled, real;
    BehaviourTimers::CallFixedLerp(owner, 1.0f, [&](float v) { scaled.push_back(v); });
    BehaviourTimers::CallFixedLerpRealTime(owner, 1.0f, [&](float v) { real.push_back(v); });
    // Each frame is 0.0625 s of game time, exactly one step. Eight steps bring the scaled lerp to
    // 0.5 while the other reaches 1. These fractions are exact in binary, which permits the
    // comparisons without tolerance.
    Frames(8, 0.125);  // 1 s of real time, 0.5 s of game time: one step a frame
    ASSERT_FALSE(scaled.empty());
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(scaled.back(), 0.5f);
    EXPECT_EQ(real.back(), 1.0f);
}

// The plain delayed call waits for scaled time (never less than a frame); the one-frame and the
// physics-step waits run at their next resumption point, not inside the call.
TEST_F(BehaviourTimersTest, DelayedCallsRunAtTheirResumptionPoint) {
    Engine::Time::setFixedDeltaTime(0.0625f);  // two steps per 0.125 s frame (exact in binary)
    int seconds = 0, zeroSeconds = 0, oneFrame = 0, oneStep = 0, threeSteps = 0;
    BehaviourTimers::CallWaitForSeconds(owner, 0.375f, [&] { ++seconds; });
    BehaviourTimers::CallWaitForSeconds(owner, 0.0f, [&] { ++zeroSeconds; });
    BehaviourTimers::CallWaitForOneFrame(owner, [&] { ++oneFrame; });
    BehaviourTimers::CallWaitForOnePhysicsStep(owner, [&] { ++oneStep; });
    // At two steps per frame the third step falls in the second frame, so this call runs there,
    // while the 0.375 s delay needs three frames.
    BehaviourTimers::CallWaitForPhysicsSteps(owner, 3, [&] { ++threeSteps; });
    EXPECT_EQ(seconds + zeroSeconds + oneFrame + oneStep + threeSteps, 0) << "nothing inside the starting call";
    Frames(1, 0.125);
    EXPECT_EQ(zeroSeconds, 1) << "a zero delay still waits one frame";
    EXPECT_EQ(oneFrame, 1);
    EXPECT_EQ(oneStep, 1);
    EXPECT_EQ(threeSteps, 0) << "two steps so far";
    EXPECT_EQ(seconds, 0);
    Frames(1, 0.125);
    EXPECT_EQ(threeSteps, 1);
    EXPECT_EQ(seconds, 0);
    Frames(1, 0.125);
    EXPECT_EQ(seconds, 1) << "after 0.375 s of game time";
    // Further frames show that none of the calls repeats, since a second run would push the sum
    // above 5.
    Frames(3, 0.125);
    EXPECT_EQ(seconds + zeroSeconds + oneFrame + oneStep + threeSteps, 5) << "each ran once";
}

// Disabling only the owner component does not stop its timers; deactivating its object does.
TEST_F(BehaviourTimersTest, ADisabledOwnerComponentKeepsItsTimersRunning) {
    BehaviourTimers::CallLerp(owner, 1.0f, Record(), Done());
    owner->setEnabled(false);
    // The same values as for an enabled owner are expected, so disabling neither pauses nor delays
    // the lerp.
    Frames(4, 0.25);
    ExpectNear(values, {0, 0.25f, 0.5f, 0.75f, 1});
    EXPECT_EQ(completions, 1);
}
