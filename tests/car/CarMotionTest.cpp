#include "car/CarFixture.h"
#include "car/StretchSpline.h"
#include "engine/app/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"

using Engine::Vector2;
using Engine::Vector3;
using Project::Game::Car;
using Project::Game::CarState;

class CarMotionTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        car = MakeCar();
        ASSERT_NE(car, nullptr);
        car->Initialize([this] { ++destroyed; });
        car->BeginMove();
        Steps(20);  // settled on the ground and driving
        ASSERT_TRUE(car->IsDrawable());
    }
    // Steps until the state changes (at most `limit` steps); returns how many it took.
    int StepsUntilLeaving(CarState s, int limit = 2000) {
        int n = 0;
        while (car->state == s && n < limit) {
            Steps(1);
            ++n;
        }
        return n;
    }
    Car* car = nullptr;
    int destroyed = 0;
};

TEST_F(CarMotionTest, StretchLastsLengthOverSpeedTimesMagnificationEachWay) {
    struct Case {
        float length, moveSpeed, drawMagnification, seconds;
    };
    const Case cases[] = {{5, 1, 1, 5}, {2, 2, 1, 1}, {1.5f, 1, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.moveSpeed << " " << c.drawMagnification);
        car->moveSpeed = c.moveSpeed;
        car->drawMagnification = c.drawMagnification;
        int ends = 0;
        car->BeginDrawMove(Stroke({{0, 0}, {c.length, 0}}), [&] { ++ends; });
        ASSERT_EQ(car->state, CarState::Lengthen);
        const int steps = static_cast<int>(std::lround(c.seconds / kStep));
        EXPECT_NEAR(StepsUntilLeaving(CarState::Lengthen), steps, 1);
        EXPECT_EQ(car->state, CarState::Shorten);
        EXPECT_EQ(ends, 0);
        EXPECT_NEAR(StepsUntilLeaving(CarState::Shorten), steps, 1);
        EXPECT_EQ(ends, 1);
        // Whole again; a stroke along the ground lands at once, so it may drive off in the same frame.
        StepsUntilLeaving(CarState::Flying);
        ASSERT_EQ(car->state, CarState::Move);
        Steps(10);
    }
}

TEST_F(CarMotionTest, LengtheningProgressStartsAtZeroAtOnceAndEndsExactlyAtOneInTheSameStep) {
    car->moveSpeed = 1;  // a stroke of length 1: D = 1 s, progress 0.02 per physics step
    car->BeginDrawMove(Stroke({{0, 0}, {1, 0}}));
    // The progress shows as the end of the covered part of the stroke: t × length along +x.
    std::vector<float> seen{car->lengthenPositions.back().x};
    while (car->state == CarState::Lengthen && seen.size() < 100) {
        Steps(1);
        seen.push_back(car->lengthenPositions.back().x);
    }
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_EQ(seen.back(), 1.0f);  // the step with t = 1 is followed by the end in the same physics step
    EXPECT_EQ(car->state, CarState::Shorten);
    for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_NEAR(seen[i] - seen[i - 1], 0.02f, 1e-4f) << i;
    EXPECT_NEAR(static_cast<float>(seen.size()), 51.0f, 1.0f);
}

TEST_F(CarMotionTest, WhileLengtheningTheFrontRunsAlongTheStrokeAndTheBackWaits) {
    const Vector2 begin = car->Front()->position();
    const Vector2 backBegin = car->Back()->position();
    car->BeginDrawMove(Stroke({{0, 0}, {2, 1}}));
    EXPECT_FALSE(car->joint->isTied());
    EXPECT_TRUE(car->stretchRenderer->enabled());
    EXPECT_EQ(car->Front()->GetGravityScale(), 0.0f);
    Steps(20);
    const Vector2 dir = glm::normalize(Vector2(2, 1));
    const Vector2 moved = car->Front()->position() - begin;
    EXPECT_NEAR(moved.x * dir.y - moved.y * dir.x, 0.0f, 0.05f);  // on the stroke's line
    EXPECT_GT(glm::dot(moved, dir), 0.5f);
    EXPECT_NEAR(car->Front()->rotation(), std::atan2(1.0f, 2.0f) * Engine::Mathf::Rad2Deg, 0.01f);
    EXPECT_LT(glm::distance(car->Back()->position(), backBegin), 0.25f);
    // The curve begins behind the back and ends past the front.
    const auto& cps = car->spline->ControlPoints();
    ASSERT_GE(cps.size(), 4u);
    EXPECT_LT(glm::distance(Vector2(cps[cps.size() - 2].position), car->Front()->position()), 0.1f);
}

TEST_F(CarMotionTest, ShorteningEndsWholeAgainOnTheFrontBodyAndFallsUnderGravity) {
    int ends = 0;
    car->BeginDrawMove(Stroke({{0, 0}, {1, 1}, {2, 1}}), [&] { ++ends; });
    StepsUntilLeaving(CarState::Lengthen);
    StepsUntilLeaving(CarState::Shorten);
    ASSERT_EQ(car->state, CarState::Flying);
    EXPECT_EQ(ends, 1);
    EXPECT_LT(glm::distance(car->Back()->position(), car->Front()->position()), 1e-3f);
    EXPECT_NEAR(car->Back()->rotation(), car->Front()->rotation(), 0.01f);
    EXPECT_TRUE(car->joint->isTied());
    EXPECT_FALSE(car->stretchRenderer->enabled());
    EXPECT_EQ(car->Back()->GetGravityScale(), 1.0f);
    EXPECT_EQ(car->Back()->GetConstraints(), Engine::RigidbodyConstraintsNone);
    StepsUntilLeaving(CarState::Flying);
    EXPECT_EQ(car->state, CarState::Move);
    EXPECT_TRUE(car->IsOnObject());
}

TEST_F(CarMotionTest, AStrokeIsRefusedWhileStretchingAndTheRefusedCallbackNeverRuns) {
    int first = 0, refused = 0;
    car->BeginDrawMove(Stroke({{0, 0}, {2, 0}}), [&] { ++first; });
    car->BeginDrawMove(Stroke({{0, 0}, {0, 3}}), [&] { ++refused; });  // while lengthening
    StepsUntilLeaving(CarState::Lengthen);
    car->BeginDrawMove(Stroke({{0, 0}, {0, 3}}), [&] { ++refused; });  // while shortening
    StepsUntilLeaving(CarState::Shorten);
    Steps(100);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(refused, 0);
    // A store without a finished stroke is refused too, with a warning.
    Engine::LogCapture log;
    auto open = std::make_shared<Tavik::Utilities::Draw::DrawPositionData>();
    open->BeginDraw({0, 0, 0});
    car->BeginDrawMove(open, [&] { ++refused; });
    EXPECT_NE(car->state, CarState::Lengthen);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

TEST_F(CarMotionTest, GoalWhileLengtheningShortensAtOnceAlongTheCoveredPartAndEndsRollingFreely) {
    int ends = 0;
    car->BeginDrawMove(Stroke({{0, 0}, {6, 0}}), [&] { ++ends; });
    Steps(30);
    const Car::Points covered = car->lengthenPositions;
    ASSERT_GT(covered.size(), 2u);
    car->Goal();
    EXPECT_TRUE(car->isGoaled);
    EXPECT_EQ(car->state, CarState::Shorten);
    // The back body's trip is the covered part only: about as long as the lengthening so far.
    const int back = StepsUntilLeaving(CarState::Shorten);
    EXPECT_NEAR(back, static_cast<int>(Car::CalcLength(covered) / car->moveSpeed / kStep), 2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(car->state, CarState::Flying);
    Steps(120);  // landed, but after the goal it never drives again
    EXPECT_TRUE(car->IsOnObject());
    EXPECT_EQ(car->state, CarState::Flying);
    for (const auto& w : car->wheels) EXPECT_FALSE(w->wheelJoint->GetUseMotor());
}

TEST_F(CarMotionTest, GoalWhileDrivingHoldsTheWheelsWithTheMotors) {
    car->Goal();
    EXPECT_EQ(car->state, CarState::Move);
    for (const auto& w : car->wheels) {
        EXPECT_TRUE(w->wheelJoint->GetUseMotor());
        EXPECT_EQ(w->wheelJoint->GetMotor().motorSpeed, 0.0f);
    }
    Steps(60);
    EXPECT_LT(std::fabs(car->Front()->velocity().x), 0.05f);
}

TEST_F(CarMotionTest, ARespawnedCarWaitsInTheAirAndDrivesOffInTheFirstFrameItTouches) {
    car->StopMove();
    car->transform().setPosition(car->transform().position() + Vector3(3, 2, 0));
    car->Respawn();
    EXPECT_EQ(car->state, CarState::Respawn);
    for (const auto& w : car->wheels) EXPECT_FALSE(w->wheelJoint->GetUseMotor());
    // Frames of one physics step each at 60 fps: the car's per-frame step runs once a frame, after its
    // step (a frame longer than 1/60 s runs it inside its steps too, where a touch can come and go).
    Engine::Time::setFixedDeltaTime(1.0f / 60.0f);
    Frames(1, 1.0 / 60.0);  // the old ground contacts end with the next physics step
    int frames = 0;
    while (!car->IsOnObject() && frames < 300) {
        EXPECT_EQ(car->state, CarState::Respawn);
        Frames(1, 1.0 / 60.0);
        ++frames;
    }
    ASSERT_TRUE(car->IsOnObject());
    EXPECT_GT(frames, 5);  // it really fell first
    EXPECT_EQ(car->state, CarState::Move);
    EXPECT_TRUE(car->wheels[0]->wheelJoint->GetUseMotor());
}

TEST_F(CarMotionTest, ResetPutsBothEndBodiesBackOnTheRootMidStretch) {
    car->BeginDrawMove(Stroke({{0, 0}, {3, 2}}));
    Steps(25);
    car->Respawn();
    EXPECT_EQ(car->state, CarState::Respawn);
    EXPECT_FALSE(car->drawMoveTimer.IsRunning());
    EXPECT_TRUE(car->joint->isTied());
    EXPECT_FALSE(car->stretchRenderer->enabled());
    const Vector2 root = car->transform().position();
    EXPECT_LT(glm::distance(car->Front()->position(), root), 1e-4f);
    EXPECT_LT(glm::distance(car->Back()->position(), root), 1e-4f);
    Steps(60);  // it stays one car: nothing is left of the stretch
    EXPECT_LT(glm::distance(car->Front()->position(), car->Back()->position()), 0.02f);
}

TEST_F(CarMotionTest, InTheAirTheCarTurnsTowardsTheGroundBelowOnlyWhenThereIsGroundWithinReach) {
    car->StopMove();
    car->transform().setPosition(car->transform().position() + Vector3(0, 3, 0));
    car->transform().setRotation(Engine::RotationZ(20));
    car->state = CarState::Flying;
    car->angleReturnMagnification = 10;
    Engine::Time::setFixedDeltaTime(1.0f / 60.0f);
    Frames(1, 1.0 / 60.0);  // one step (the old contacts end), then one per-frame step
    ASSERT_FALSE(car->IsOnObject());
    const float tilt = car->Front()->rotation();
    EXPECT_NEAR(car->Front()->angularVelocity(), -tilt * 10, 1.0f);

    car->transform().setPosition(car->transform().position() + Vector3(0, 20, 0));
    car->Freeze();
    Frames(1, 1.0 / 60.0);
    // Nothing on "Default" within 10 units below: only the car's own springs turn it a little.
    EXPECT_LT(std::fabs(car->Front()->angularVelocity()), 10.0f);
}

TEST_F(CarMotionTest, PivotOffsetPutsTheFirstWheelsBottomOnThePoint) {
    car->wheels[0]->transform().setLocalPosition({1, -0.5f, 0});
    car->wheels[0]->circleCollider->radius = 0.5f;
    const Vector3 o = car->PivotOffset();
    EXPECT_NEAR(o.x, -1.0f, 1e-6f);
    EXPECT_NEAR(o.y, 1.0f, 1e-6f);
    EXPECT_NEAR(o.z, 0.0f, 1e-6f);
}

// However the front body is moved along the stroke — placed, moved in the next step or given a velocity,
// to the stroke's point or by each step's advance — it runs along the stroke's line and ends at its end
// (the stroke's offset times the magnification from where it began), facing along the stroke.
class CarMoveTypes : public CarMotionTest, public testing::WithParamInterface<Project::Game::MoveType> {};

TEST_P(CarMoveTypes, TheFrontRunsAlongTheStrokeToItsEnd) {
    car->moveType = GetParam();
    const Vector2 begin = car->Front()->position();
    const Vector2 end = Vector2(2, 1) * car->drawMagnification;
    const Vector2 dir = glm::normalize(end);
    car->BeginDrawMove(Stroke({{0, 0}, {2, 1}}));
    float furthest = 0;
    while (car->state == CarState::Lengthen) {
        Steps(1);
        const Vector2 moved = car->Front()->position() - begin;
        EXPECT_NEAR(moved.x * dir.y - moved.y * dir.x, 0.0f, 0.08f) << "on the stroke's line";
        furthest = std::max(furthest, glm::dot(moved, dir));
    }
    EXPECT_NEAR(furthest, glm::length(end), 0.1f);
    EXPECT_NEAR(car->Front()->rotation(), std::atan2(1.0f, 2.0f) * Engine::Mathf::Rad2Deg, 0.5f);
    StepsUntilLeaving(CarState::Shorten);
    EXPECT_EQ(destroyed, 0);
}

INSTANTIATE_TEST_SUITE_P(All, CarMoveTypes,
                         testing::Values(Project::Game::MoveType::Position, Project::Game::MoveType::PositionPrevDiff,
                                         Project::Game::MoveType::MovePosition, Project::Game::MoveType::MovePositionPrevDiff,
                                         Project::Game::MoveType::Velocity, Project::Game::MoveType::VelocityPrevDiff),
                         [](const testing::TestParamInfo<Project::Game::MoveType>& type) {
                             for (const auto& [name, value] : Engine::EnumNames<Project::Game::MoveType>::Get())
                                 if (value == type.param) return name;
                             return std::string("Unknown");
                         });
