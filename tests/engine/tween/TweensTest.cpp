/*
 * Checks the easing curves at fixed points, then the tweens that feed a setter with values over
 * several frames. A tween gives its setter the start value inside To, before a frame has run, and
 * goes on from there on game time or on real time as its options say. It ends by reaching its
 * duration, by the destruction of its target or by Kill.
 */
#include "EngineFixture.h"
#include "engine/core/Probe.h"
#include "engine/tween/Tweens.h"

using Engine::Ease;
using Engine::Tweens;

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
                   Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack, Ease::OutBack, Ease::InOutBack, Ease::OutBounce,
                   Ease::OutElastic}) {
        EXPECT_NEAR(Engine::Evaluate(e, 0), 0, 1e-5) << static_cast<int>(e);
        EXPECT_NEAR(Engine::Evaluate(e, 1), 1, 1e-5) << static_cast<int>(e);
    }
    // Worked by hand: 1 - 0.5³ = 0.875 and 0.5² = 0.25, while the symmetric sine curve passes
    // through its middle.
    EXPECT_NEAR(Engine::Evaluate(Ease::OutCubic, 0.5f), 0.875f, 1e-6);
    EXPECT_NEAR(Engine::Evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-6);
    EXPECT_NEAR(Engine::Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
}

class TweensTest : public EngineFixture {};

TEST_F(TweensTest, ScaledTweenStandsStillWhileTimeIsFrozenUnscaledDoesNot) {
    auto* owner = Engine::GameObject::Create("o");
    // Starting at -1, outside the tweened range, makes the 0 checked below proof that To itself
    // called the setter.
    float scaled = -1, unscaled = -1;
    bool scaledDone = false;
    Tweens::To(owner, 0, 10, 1.0f, [&](float v) { scaled = v; }, {Ease::Linear, false, 0, 1, Engine::LoopType::Restart, [&] { scaledDone = true; }});
    Tweens::To(owner, 0, 10, 1.0f, [&](float v) { unscaled = v; }, {Ease::Linear, true});
    EXPECT_EQ(scaled, 0);
    Engine::Time::setTimeScale(0);
    // Four frames of 0.25 s fill the whole duration of 1 s, but at scale 0 that time reaches the
    // unscaled tween alone.
    Frames(4, 0.25);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 10);
    Engine::Time::setTimeScale(1);
    Frames(4, 0.25);
    EXPECT_FLOAT_EQ(scaled, 10);
    EXPECT_TRUE(scaledDone);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweensTest, TweenEndsWithItsTargetAndCanBeKilled) {
    auto* owner = Engine::GameObject::Create("o");
    int calls = 0;
    Tweens::To(owner, 0, 1, 1.0f, [&](float) { ++calls; });
    // With a null target the tween is bound to no object, so destroying owner leaves it active.
    auto other = Tweens::To(nullptr, 0, 1, 1.0f, [&](float) {});
    Engine::World::DestroyImmediate(owner);
    Frames(2);
    EXPECT_EQ(calls, 1) << "only the first value, given at start";
    EXPECT_TRUE(Tweens::IsActive(other));
    float last = 0;
    bool done = false;
    auto h = Tweens::To(nullptr, 0, 5, 1.0f, [&](float v) { last = v; }, {Ease::Linear, false, 0, 1, Engine::LoopType::Restart, [&] { done = true; }});
    // With true, Kill gives the setter the end value and runs the completion callback before it
    // returns; no frame runs in between.
    Tweens::Kill(h, true);
    EXPECT_EQ(last, 5);
    EXPECT_TRUE(done);
    EXPECT_FALSE(Tweens::IsActive(h));
}
