#include "car/CarFixture.h"

using Engine::Vector3;
using Project::Game::Car;
using Project::Game::CarState;

// The power-up pushes a slow car up slopes between 1 and 90 degrees, and nowhere else.
class CarPowerUpTest : public CarFixture {
protected:
    void TearDown() override {
        Car::PowerSource() = nullptr;
        CarFixture::TearDown();
    }
    // Drives a car for a while on a ground of `degrees` slope (rising towards +x) and returns how far
    // its front got along x.
    float DriveOnSlope(float degrees, float power, double frameSeconds = 0) {
        Engine::World::DestroyImmediate(ground);
        ground = Engine::GameObject::Create("Slope");
        ground->layer = Engine::Layers::NameToLayer("Default");
        auto* edge = ground->AddComponent<Engine::EdgeCollider2D>();
        const float r = degrees * Engine::Mathf::Deg2Rad;
        edge->points = {{-20, 0}, {0, 0}, {60 * std::cos(r), 60 * std::sin(r)}};
        edge->Rebuild();
        Car::PowerSource() = [power] { return power; };
        Car* car = MakeCar("Cars/Car01.json", {0.5f, std::tan(r) * 0.5f, 0});
        car->_carParameter = std::make_shared<Project::Game::CarParameter>();
        car->_carParameter->_powerUpMaxAngle = 30;
        car->moveSpeed = 4.0f;
        for (auto& w : car->wheels) {  // a weak motor that struggles on the slope
            auto m = w->wheelJoint->GetMotor();
            m.maxMotorTorque = 0.6f;
            w->wheelJoint->SetMotor(m);
        }
        car->Initialize([] {});
        car->BeginMove();
        if (frameSeconds > 0)
            Frames(static_cast<int>(std::lround(90 * kStep / frameSeconds)), frameSeconds);
        else
            Steps(90);
        const float x = car->FrontPosition().x;
        Engine::World::DestroyImmediate(car->gameObject());
        return x;
    }
};

TEST_F(CarPowerUpTest, OnlyUphillSlopesPushTheCar) {
    struct Case {
        float degrees;
        bool helped;
    };
    const Case cases[] = {{30, true}, {15, true}, {0.5f, false}, {0, false}, {-20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const float without = DriveOnSlope(c.degrees, 0);
        const float with = DriveOnSlope(c.degrees, 10);
        if (c.helped)
            EXPECT_GT(with, without + 0.3f);
        else
            EXPECT_NEAR(with, without, 1e-4f);
    }
}

TEST_F(CarPowerUpTest, ThePowerIsTakenWhenPlayStartsAndTheSpeedLimitFollowsTheDrivingSpeed) {
    Car::PowerSource() = [] { return 7.5f; };
    Car* car = MakeCar();
    car->moveSpeed = 2.1f;
    car->Initialize([] {});
    EXPECT_FLOAT_EQ(car->power, 7.5f);
    EXPECT_NEAR(car->upgradePowerSpeedLimit, 4.0f, 1e-5f);
    // Only a driving car that touches the ground with a tire is helped.
    car->BeginMove();
    Steps(5);
    EXPECT_TRUE(car->CanPowerUp());
    car->StopMove();
    EXPECT_FALSE(car->CanPowerUp());
    car->BeginMove();
    car->power = 0;
    EXPECT_FALSE(car->CanPowerUp());
    // Without a source and without the run's tables the car has no power-up.
    Car::PowerSource() = nullptr;
    car->Initialize([] {});
    EXPECT_EQ(car->power, 0.0f);
}

// The push is given once a frame, so a frame's push is scaled by its game time: the same climb at 20,
// 60 and 144 frames per second (before, a 20 fps phone pushed a third as hard a second).
TEST_F(CarPowerUpTest, TheClimbIsTheSameAtAnyFrameRate) {
    const float without = DriveOnSlope(30, 0, 1.0 / 60.0);
    const float at60 = DriveOnSlope(30, 10, 1.0 / 60.0);
    ASSERT_GT(at60, without + 0.3f);
    for (double fps : {20.0, 30.0, 45.0, 120.0, 144.0}) {
        SCOPED_TRACE(fps);
        const float climbed = DriveOnSlope(30, 10, 1.0 / fps);
        EXPECT_NEAR(climbed - without, at60 - without, 0.15f * (at60 - without));
    }
}
