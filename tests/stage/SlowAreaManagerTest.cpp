#include "StageFixture.h"
#include "engine/time/Time.h"
#include "common/TimeManager.h"
#include "stage/SlowArea.h"
#include "stage/SlowAreaManager.h"

using Engine::Time;
using Project::Common::TimeManager;
using Project::Game::SlowArea;
using Project::Game::SlowAreaManager;

namespace {

// Just what the manager asks of a car.
class FakeCar : public Engine::Component {
public:
    struct Parameter {
        float SlowAreaTimeScale() const { return 0.5f; }
        float SlowAreaDisableDuration() const { return 1.0f; }
    };
    Project::Game::SlowArea* SlowArea() const { return area; }
    bool IsInSlowArea() const { return inArea; }
    bool IsDrawable() const { return drawable; }
    Parameter CarParameter() const { return {}; }

    Project::Game::SlowArea* area = nullptr;
    bool inArea = false;
    bool drawable = true;
};

enum class Area { Open, Closed, Disabled };

class SlowAreaManagerTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Engine::GameObject::Create("Time")->AddComponent<TimeManager>();
        area = Place("SlowArea", {0, 0, 0})->AddComponent<SlowArea>();
        car = Place("Car", {0, 0, 0})->AddComponent<FakeCar>();
        manager.Initialize(car);
    }
    // One frame of `seconds` real time, then the manager's step, as the game manager runs it.
    void Step(bool tapping, double seconds = 0.1) {
        Frames(1, seconds);
        manager.UpdateSlowArea(tapping);
    }
    void Enter() {
        car->inArea = true;
        car->area = area;
    }
    Area State() const {
        if (!area->gameObject()->activeSelf()) return Area::Disabled;
        return area->IsClosed() ? Area::Closed : Area::Open;
    }

    SlowArea* area = nullptr;
    FakeCar* car = nullptr;
    SlowAreaManager manager;
};

TEST_F(SlowAreaManagerTest, DrivingInSlowsTimeAndLeavingWithoutAStrokeUsesTheAreaUp) {
    Step(false);
    EXPECT_FALSE(manager.IsSlow());
    Enter();
    Step(false);
    EXPECT_TRUE(manager.IsSlow());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    Step(false);
    EXPECT_TRUE(manager.IsSlow()) << "stays slow while the car is in the area";

    car->inArea = false;  // the car keeps naming the area it left
    Step(false);
    EXPECT_FALSE(manager.IsSlow());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(State(), Area::Disabled);

    car->inArea = true;  // a later pass finds it gone (it is closed, so it cannot slow again)
    Step(false);
    EXPECT_FALSE(manager.IsSlow());
    area->Reset();  // what the stage's Respawn does
    Step(false);
    EXPECT_TRUE(manager.IsSlow());
}

TEST_F(SlowAreaManagerTest, StrokeClosesTheAreaAndLeavesTheTimeScaleToTheDrawing) {
    Enter();
    Step(false);
    Engine::Time::setTimeScale(0.1f);  // the game manager's drawing time scale
    Step(true);
    EXPECT_FALSE(manager.IsSlow());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_EQ(State(), Area::Closed);
    Step(false);
    EXPECT_FALSE(manager.IsSlow()) << "a closed area does not slow again";

    // A stroke too short to drive: the game manager reopens the area, and it slows again.
    manager.ResetSlowArea();
    EXPECT_EQ(State(), Area::Open);
    Step(false);
    EXPECT_TRUE(manager.IsSlow());

    // A stroke that drives the car: the game manager disables it; reopening no longer works.
    manager.DisableSlowArea();
    manager.ResetSlowArea();
    EXPECT_EQ(State(), Area::Disabled);
}

TEST_F(SlowAreaManagerTest, CarEnteringWhileTheStrokeIsDrawnDoesNotSlow) {
    Enter();
    Step(true);
    EXPECT_FALSE(manager.IsSlow());
    EXPECT_EQ(State(), Area::Open);
}

TEST_F(SlowAreaManagerTest, LosingTheGroundEndsSlowMotionAndUsesTheAreaUpOnlyAfterTheDisableDuration) {
    struct Case {
        double slowSeconds;  // real time spent in slow motion before the car leaves the ground
        Area after;
    };
    const Case cases[] = {{0.5, Area::Open}, {1.2, Area::Disabled}};
    for (const auto& c : cases) {
        area->Reset();
        car->drawable = true;
        manager.Initialize(car);
        Enter();
        Step(false);
        ASSERT_TRUE(manager.IsSlow());
        for (double t = 0; t < c.slowSeconds - 1e-9; t += 0.1) Step(false);
        car->drawable = false;
        Step(false, 0.1);
        EXPECT_FALSE(manager.IsSlow()) << c.slowSeconds;
        EXPECT_FLOAT_EQ(Time::timeScale(), 1) << c.slowSeconds;
        EXPECT_EQ(State(), c.after) << c.slowSeconds;
        if (c.after == Area::Open) {
            Step(false);
            EXPECT_FALSE(manager.IsSlow()) << "still in the air";
            car->drawable = true;
            Step(false);
            EXPECT_TRUE(manager.IsSlow()) << "slow motion resumes on landing";
        }
    }
}

TEST_F(SlowAreaManagerTest, TimerCountsRealTimeAndStopsAtTheDisableDuration) {
    Enter();
    Step(false);
    Time::setTimeScale(0.5f);
    for (int i = 0; i < 3; ++i) Step(false, 0.25);
    EXPECT_NEAR(manager.Timer(), 0.75f, 1e-5f) << "real time, not game time";
    for (int i = 0; i < 10; ++i) Step(false, 0.25);
    EXPECT_NEAR(manager.Timer(), 1.0f, 1e-5f);
}

TEST_F(SlowAreaManagerTest, TutorialStageFreezesTimeAndOpensTheHandUnlessAStrokeIsAlreadyDrawn) {
    int opened = 0;
    manager.tutorial.exists = [] { return true; };
    manager.tutorial.open = [&] { ++opened; };
    Enter();
    Step(false);
    EXPECT_TRUE(manager.IsSlow());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(opened, 1);
    Step(false);
    EXPECT_EQ(opened, 1) << "once per slow motion";

    manager.Initialize(car);  // a fresh start, this time with the finger already down
    Time::setTimeScale(1);
    Step(true);
    EXPECT_TRUE(manager.IsSlow());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(opened, 1);
}

TEST_F(SlowAreaManagerTest, NoCarAreaMeansNothingToCloseOrDisable) {
    car->inArea = true;  // in an area, but no body recorded one
    Step(false);
    EXPECT_FALSE(manager.IsSlow());
    manager.DisableSlowArea();
    manager.CloseSlowArea();
    manager.ResetSlowArea();
    EXPECT_EQ(State(), Area::Open);
}

}  // namespace
