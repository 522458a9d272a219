// Start lifetime maxima for the four forms of a MinMaxCurve, and bursts, stop and clear.
#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

using namespace Engine;

TEST(MinMaxCurve, MaximaOfTheFourForms) {
    MinMaxCurve c;
    c.mode = MinMaxCurveMode::Constant;
    c.constant = 2.5f;
    EXPECT_FLOAT_EQ(c.GetMax(), 2.5f);

    c.mode = MinMaxCurveMode::Curve;
    c.curve.keys = {{0, 0.2f}, {0.4f, 1.5f}, {1, 0.7f}};
    c.curveMultiplier = 2;
    EXPECT_FLOAT_EQ(c.GetMax(), 3.0f);  // the peak key, times the multiplier

    c.mode = MinMaxCurveMode::TwoConstants;
    c.constantMin = 3;  // min above max still gives the larger
    c.constantMax = 1;
    EXPECT_FLOAT_EQ(c.GetMax(), 3.0f);

    c.mode = MinMaxCurveMode::TwoCurves;
    c.curveMultiplier = 1;
    c.curveMin.keys = {{0, 4}, {1, 0}};
    c.curveMax.keys = {{0, 1}, {0.5f, 2}, {1, 1}};
    EXPECT_FLOAT_EQ(c.GetMax(), 4.0f);  // the larger of both curves' largest values
}

TEST(MinMaxCurve, EvaluatesWithinItsRange) {
    MinMaxCurve c;
    c.mode = MinMaxCurveMode::TwoConstants;
    c.constantMin = 1, c.constantMax = 3;
    EXPECT_FLOAT_EQ(c.Evaluate(0, 0), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0, 1), 3);
    c.mode = MinMaxCurveMode::Curve;
    c.curve.keys = {{0, 0}, {1, 2}};
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f, 0.9f), 0.5f);
}

class ParticleSystemTest : public EngineFixture {};

TEST_F(ParticleSystemTest, BurstsLiveTheirLifetimeAndStopAndClearWork) {
    auto* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->duration = 1;
    ps->bursts = {{0, 5}, {0.5f, 3}};
    ps->startLifetime.mode = MinMaxCurveMode::Constant;
    ps->startLifetime.constant = 0.75f;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Simulate(0.6f);  // second burst
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Simulate(0.2f);  // the first five are 0.8 s old: gone
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Simulate(0.3f);  // the cycle ends (no loop): nothing new
    EXPECT_FALSE(ps->isPlaying());
    ps->Simulate(1);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->loop = true;
    ps->Play();
    ps->Stop();
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Simulate(0.6f);  // stopped: no burst at 0.5
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}
