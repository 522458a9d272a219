#include "car/CameraFitting.h"
#include "car/Car.h"
#include "car/Wheel.h"

#include <gtest/gtest.h>

using Engine::Vector3;
using Project::Game::CameraFitting;
using Project::Game::Car;
using Project::Game::Wheel;

namespace {
void ExpectPoints(const Car::Points& actual, const Car::Points& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-5f) << "point " << i;
    }
}
}  // namespace

TEST(CarGeometry, SplitCutsTheStrokeAtAFractionOfItsLength) {
    const Car::Points stroke{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const Vector3 L{-0.1f, 0, 0};  // 0.1 behind the start along the back body's right axis (+x)
    struct Case {
        float t;
        Car::Points first, second;
    };
    const Case cases[] = {
        {0.25f, {L, {0, 0, 0}, {0.5f, 0, 0}}, {{0.5f, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {0.0f, {L, {0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},  // the split point is p0, not repeated
        {0.5f, {L, {0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}},
        {1.0f, {L, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {2, 0, 0}}},  // the rest is the end twice
        {1.5f, {L, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {}},  // past the end: nothing remains
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        auto [first, second] = Car::Split(stroke, 2.0f, c.t, {1, 0, 0});
        ExpectPoints(first, c.first);
        ExpectPoints(second, c.second);
    }
    // The lead point follows the back body's own axis.
    auto [first, second] = Car::Split(stroke, 2.0f, 0.25f, {0, 1, 0});
    EXPECT_NEAR(first[0].y, -0.1f, 1e-6f);
    EXPECT_NEAR(first[0].x, 0.0f, 1e-6f);
}

TEST(CarGeometry, SplineControlPointsRunFromBehindTheBackToPastTheFrontAnchoredOnTheFront) {
    // A corner: right, then up. The back body points +x, the front body points +y (rotated 90°).
    const Car::Points q{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const Vector3 front{10, 5, 0};
    auto pts = Car::BuildSplinePoints(q, 0.1f, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, front);
    ASSERT_EQ(pts.size(), 5u);
    const Vector3 shift = front - q.back();  // the stroke's last point sits on the front body
    const Vector3 expectedPos[] = {Vector3(-0.1f, 0, 0) + shift, q[0] + shift, q[1] + shift, q[2] + shift,
                                   Vector3(1, 1.1f, 0) + shift};
    const float s = std::sqrt(0.5f);
    const Vector3 expectedNormal[] = {{0, 1, 0}, {0, 1, 0}, {-s, s, 0}, {-1, 0, 0}, {-1, 0, 0}};
    for (size_t i = 0; i < pts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(glm::distance(pts[i].position, expectedPos[i]), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(pts[i].normal, expectedNormal[i]), 0.0f, 1e-5f);
        EXPECT_EQ(pts[i].size, 1.0f);
        EXPECT_EQ(pts[i].tangent, Vector3(0, 0, 0));
        EXPECT_FALSE(pts[i].dirty);
    }
    EXPECT_EQ(Car::BuildSplinePoints({{0, 0, 0}}, 0.1f, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, front).size(), 0u);
    EXPECT_EQ(Car::BuildSplinePoints({{0, 0, 0}, {1, 0, 0}}, 0.1f, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, front).size(), 4u);
}

TEST(CarGeometry, CalcLengthSumsTheSegments) {
    EXPECT_FLOAT_EQ(Car::CalcLength({}), 0.0f);
    EXPECT_FLOAT_EQ(Car::CalcLength({{3, 3, 0}}), 0.0f);
    EXPECT_FLOAT_EQ(Car::CalcLength({{0, 0, 0}, {3, 4, 0}, {3, 4, 2}}), 7.0f);
}

TEST(CarGeometry, WheelMotorSpeedMovesTheRimAtTheDrivingSpeed) {
    EXPECT_NEAR(Wheel::MotorSpeed(2.0f, 0.5f), 229.18f, 0.01f);
    EXPECT_NEAR(Wheel::MotorSpeed(1.0f, 1.0f / (2.0f * Engine::Mathf::PI)), 360.0f, 0.01f);
    EXPECT_EQ(Wheel::MotorSpeed(2.0f, 0.0f), 0.0f);  // a wheel without size is not driven (no division by zero)
}

TEST(CameraFitting, OnlyScreensTallerThanTheLayoutWidenTheView) {
    struct Case {
        int w, h;
        float magnification;
    };
    const Case cases[] = {
        {1080, 1920, 1.0f},                 // 1.7778: not narrow
        {1080, 2340, 2.1666667f / 1.7786666f},  // narrow: ≈ 1.2181
        {900, 1610, 1.0f},                  // exactly 1.7888889 is not narrow
        {2340, 1080, 1.0f / (2.1666667f * 1.7786666f)},  // landscape: the ratio is height over width
        {0, 0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_NEAR(CameraFitting::SizeMagnification(c.w, c.h), c.magnification, 1e-4f);
    }
    EXPECT_NEAR(60.0f * CameraFitting::SizeMagnification(1080, 2340), 73.09f, 0.01f);
}
