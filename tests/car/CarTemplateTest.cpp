// Car templates: every car loads cleanly and, set down leaning far onto its nose or its tail, falls back
// onto its wheels (its mass sits low enough) rather than staying on its end or tipping onto its roof.
#include "car/CarFixture.h"
#include "engine/app/Log.h"

#include <cmath>
#include <cstdio>

using Engine::Vector3;
using Project::Game::Car;

class CarTemplateTest : public CarFixture {};

TEST_F(CarTemplateTest, EveryCarSetDownLeaningOntoItsNoseOrTailFallsBackOntoItsWheels) {
    for (int skin = 1; skin <= 12; ++skin) {
        char address[32];
        std::snprintf(address, sizeof address, "Cars/Car%02d.json", skin);
        for (float lean : {-70.0f, 70.0f}) {  // nose down, nose up (degrees, counter-clockwise)
            Engine::LogCapture log;
            Car* car = MakeCar(address, {0, 0.75f, 0});  // lifted clear of the ground, then leaned over
            ASSERT_NE(car, nullptr) << address;
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << address << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
            Engine::Transform& root = car->transform();
            root.setRotation(Engine::RotationZ(lean));
            Steps(200);  // 4 s: falls, rocks and settles
            const float up = std::remainder(car->Front()->rotation(), 360.0f);
            EXPECT_LT(std::fabs(up), 20.0f) << address << " set down leaning " << lean << "° rests at " << up << "°";
            Engine::World::DestroyImmediate(car->gameObject());
        }
    }
}
