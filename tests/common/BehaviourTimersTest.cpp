#include "EngineFixture.h"
#include "common/BehaviourTimers.h"
#include "engine/core/Probe.h"

using MyLib::BehaviourTimers;
using Floats = std::vector<float>;
using Ints = std::vector<int>;

class BehaviourTimersTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        owner = Engine::GameObject::Create("owner")->AddComponent<Probe>();
    }
    Probe* owner = nullptr;
    Floats values;
    int completions = 0;
    MyLib::ActionFloat Record() {
        return [this](float v) { values.push_back(v); };
    }
    MyLib::Action Done() {
        return [this] { ++completions; };
    }
    static void ExpectNear(const Floats& actual, const Floats& expected) {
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
    Frames(4, 0.25);
    ExpectNear(values, {0, 0.25f, 0.5f});
    EXPECT_EQ(completions, 0);
    BehaviourTimers::SafeStopRoutine(owner, h);              // finished handle: nothing happens
    BehaviourTimers::SafeStopRoutine(owner, MyLib::TimerHandle{});  // empty handle: ignored
}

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

TEST_F(BehaviourTimersTest, WaitForSecondsPassesAccumulatedTimeRealTimeVariantClampsIt) {
    BehaviourTimers::CallWaitForSeconds(owner, 1.0f, Record(), Done());
    Frames(3, 0.4);
    ExpectNear(values, {0, 0.4f, 0.8f, 1.2f});
    EXPECT_EQ(completions, 1);

    values.clear();
    BehaviourTimers::CallWaitForRealTimeSeconds(owner, 1.0f, Record(), Done());
    Frames(3, 0.4);
    ExpectNear(values, {0, 0.4f, 0.8f, 1.0f});
    EXPECT_EQ(completions, 2);
}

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

TEST_F(BehaviourTimersTest, TimerWithFirstTimeEqualToIntervalTicksOnTheFirstFrame) {
    Ints ticks;
    BehaviourTimers::CallTimer(owner, 1.0f, 0.3f, 0.3f, [&](int n) { ticks.push_back(n); });
    EXPECT_TRUE(ticks.empty());
    Frames(1, 0.1);
    EXPECT_EQ(ticks, (Ints{2}));
}

TEST_F(BehaviourTimersTest, LongFrameDeliversSeveralTicksBeforeCompletion) {
    std::vector<std::string> order;
    BehaviourTimers::CallTimer(owner, 1.0f, 0.3f, [&](int n) { order.push_back("tick" + std::to_string(n)); },
                               [&] { order.push_back("done"); });
    Frames(1, 1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"tick2", "tick3", "tick4", "done"}));
}

TEST_F(BehaviourTimersTest, RealtimeTimerTicksWithOneAtOnce) {
    Ints ticks;
    BehaviourTimers::CallTimerRealtime(owner, 1.0f, 0.3f, [&](int n) { ticks.push_back(n); }, Done());
    EXPECT_EQ(ticks, (Ints{1}));
    Frames(10, 0.1);
    EXPECT_EQ(ticks, (Ints{1, 2, 3, 4}));
    EXPECT_EQ(completions, 1);
}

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
    owner->gameObject()->SetActive(false);
    owner->gameObject()->SetActive(true);
    Frames(5, 0.25);
    ExpectNear(values, {0, 0.25f});
    EXPECT_EQ(completions, 0);
}

TEST_F(BehaviourTimersTest, NonPositiveIntervalNeitherHangsNorEndsEarly) {
    Ints ticks;
    BehaviourTimers::CallTimer(owner, 0.5f, 0.0f, [&](int n) { ticks.push_back(n); }, Done());
    Frames(2, 0.1);
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(completions, 0);
    Frames(3, 0.1);
    EXPECT_EQ(completions, 1);
}
