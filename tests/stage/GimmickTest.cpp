#include "StageFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "stage/Belt.h"

#include <SDL.h>
#include "stage/CircularSaw.h"
#include "stage/GimmickBeltConveyor.h"
#include "stage/GimmickLava.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using Engine::GameObject;
using Engine::Vector3;
using Project::Game::Belt;
using Project::Game::CircularSaw;
using Project::Game::GimmickBeltConveyor;
using Project::Game::GimmickLava;

namespace {

class GimmickTest : public StageFixture {
protected:
    // A conveyor from x = 0 to x = `length` along y = 0, built inactive so its fields are set first.
    GimmickBeltConveyor* Conveyor(float length, float interval, float speed) {
        auto* go = GameObject::Create("Belt");
        go->SetActive(false);
        auto* belt = go->AddComponent<GimmickBeltConveyor>();
        belt->moveSpeed = speed;
        belt->intervalSize = interval;
        belt->beltTemplate = {"Stages/Parts/BeltPiece.json"};
        // Both markers are children of the belt object, so destroying it removes them too.
        belt->start = Place("Start", {0, 0, 0}, go);
        belt->end = Place("End", {length, 0, 0}, go);
        go->SetActive(true);
        return belt;
    }
    // Start and End are children as well, hence the test for a Belt component. Pieces already
    // marked for destruction can still be listed and are left out. Sorting is needed because
    // children are not kept in order of x.
    static std::vector<float> PieceXs(const GimmickBeltConveyor* belt) {
        std::vector<float> xs;
        for (const auto& child : belt->transform().ownedChildren())
            if (!child->IsDestroying() && child->GetComponent<Belt>()) xs.push_back(child->transform().position().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
};

TEST_F(GimmickTest, ConveyorStartsCoveredAndAddsAPieceEveryIntervalAtItsSpeed) {
    struct Case {
        float length, interval, speed;
        std::vector<float> startXs;  // the pieces made when created: strictly less than the length
    };
    const Case cases[] = {{5, 2, 1, {0, 2, 4}}, {4, 2, 1, {0, 2}}, {0, 1, 1, {}}};
    for (const auto& c : cases) {
        auto* belt = Conveyor(c.length, c.interval, c.speed);
        EXPECT_EQ(PieceXs(belt), c.startXs) << "length " << c.length;
        // Each belt is removed, with a frame to finish it, before the next case builds its own.
        Engine::World::Destroy(belt->gameObject());
        Frames(1);
    }

    // 5 units long, pieces 2 apart at 1 unit/s: each covers the rest of the belt at the same speed,
    // and the ticker adds one at the start on the first frame, then every 2 s. A body follows its
    // move in the physics step after the one it was given in, so positions trail by one frame.
    const float frame = 0.05f, slack = 0.06f;
    // Starts with pieces at 0, 2 and 4. The slack of 0.06 is a little more than the 0.05 units a
    // piece covers in one frame, which allows for the one-frame lag.
    auto* belt = Conveyor(5, 2, 1);
    Frames(1, frame);
    auto xs = PieceXs(belt);
    ASSERT_EQ(xs.size(), 4u) << "the first tick adds a piece right behind piece 0";
    EXPECT_NEAR(xs[0], 0.0f, slack);
    EXPECT_NEAR(xs[1], 0.0f, slack);
    Frames(19, frame);  // 1 s
    xs = PieceXs(belt);
    ASSERT_EQ(xs.size(), 3u) << "the piece made at 4 reached the end after 1 s and is gone";
    // The first tick's piece is one frame younger than piece 0, so it stands at 0.95 while piece 0
    // is at 1 and the piece made at 2 is at 3.
    EXPECT_NEAR(xs[0], 0.95f, slack);
    EXPECT_NEAR(xs[1], 1.0f, slack);
    EXPECT_NEAR(xs[2], 3.0f, slack);
    // 41 frames in all, just past the tick at 2 s. From left to right: the new piece, the first
    // tick's piece, and those made at 0 and 2.
    Frames(21, frame);  // 2.05 s: the second tick
    xs = PieceXs(belt);
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[0], 0.0f, slack);
    EXPECT_NEAR(xs[1], 1.95f, slack);
    EXPECT_NEAR(xs[2], 2.0f, slack);
    EXPECT_NEAR(xs[3], 4.0f, slack);
}

TEST_F(GimmickTest, ConveyorStopsWithTheTimeScale) {
    auto* belt = Conveyor(5, 2, 1);
    Frames(1);
    const auto before = PieceXs(belt);
    Engine::Time::setTimeScale(0);
    Frames(60);
    // Compared without slack: a time scale of 0 has to stop both the ticker and the motion.
    EXPECT_EQ(PieceXs(belt), before);
}

TEST_F(GimmickTest, SawTurnsNeighbouringDiscsOppositeWaysAndSwitchesItsBladesOffWhileCaught) {
    auto* root = GameObject::Create("Saw");
    root->SetActive(false);
    auto* saw = root->AddComponent<CircularSaw>();
    saw->motorSpeed = 360;
    for (int i = 0; i < 3; ++i) {
        auto* disc = Place("Cutter" + std::to_string(i), {i * 3.0f, 0, 0}, root);
        disc->AddComponent<Engine::Rigidbody2D>()->gravityScale = 0;
        auto* hinge = disc->AddComponent<Engine::HingeJoint2D>();
        hinge->useMotor = true;
        // An arbitrary value to recognise later: setting the motor speed must not overwrite the
        // rest of the motor.
        hinge->motor.maxMotorTorque = 1234;
        saw->joints.emplace_back(hinge);
        saw->colliders.emplace_back(disc->AddComponent<Engine::CircleCollider2D>());
    }
    auto* effect = Place("Shred", {0, 0, 0}, root);
    saw->effect = effect;
    root->SetActive(true);

    // The sign alternates with the index in joints, so the order in which the discs were added
    // matters.
    std::vector<float> speeds;
    for (auto& j : saw->joints) speeds.push_back(j->GetMotor().motorSpeed);
    EXPECT_EQ(speeds, (std::vector<float>{360, -360, 360}));
    EXPECT_FLOAT_EQ(saw->joints[1]->GetMotor().maxMotorTorque, 1234) << "torque kept";
    EXPECT_FALSE(effect->activeSelf()) << "hidden until shredding";

    // PreHit only switches the colliders off; the effect appears with HitDestroyer, and Reset
    // undoes both.
    saw->PreHit();
    for (auto& c : saw->colliders) EXPECT_FALSE(c->enabled());
    saw->HitDestroyer();
    EXPECT_TRUE(effect->activeSelf());
    saw->Reset();
    for (auto& c : saw->colliders) EXPECT_TRUE(c->enabled());
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(saw->IsCaught());
}

TEST_F(GimmickTest, LavaSplashFollowsEachBodyInAndHidesOnReset) {
    auto* lava = Place("Lava", {10, -1, 0})->AddComponent<GimmickLava>();
    auto* splash = Place("Splash", {10, -0.5f, 0}, lava->gameObject());
    lava->effect = splash;
    // The component was added to an active object before its effect was assigned, so Awake is
    // called by hand once the field is set.
    lava->Awake();
    EXPECT_FALSE(splash->activeSelf());
    lava->HitDestroyer({8.5f, 3, 0});
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_EQ(splash->transform().position(), Vector3(8.5f, -0.5f, 0)) << "only x follows the body";
    // No Reset in between: a second body moves the splash that is already showing.
    lava->HitDestroyer({9.25f, 3, 0});
    EXPECT_FLOAT_EQ(splash->transform().position().x, 9.25f);
    lava->Reset();
    EXPECT_FALSE(splash->activeSelf());
}

// A conveyor or a saw that sleeps for a while (far from the car and the view) wakes as its twin that
// ran all along is by then: pieces at the same places, discs turned as far.
TEST_F(GimmickTest, ConveyorAndSawWokenAfterASleepAreWhereTheyWouldHaveBeen) {
    const float frame = 1.0f / 60;
    struct Case {
        float length, interval, speed;
        int sleepFrames;
    };
    for (const Case& c : {Case{5, 2, 1, 200}, Case{6, 1.5f, 2.5f, 37}, Case{5, 2, 1, 1}}) {
        // Pieces set off on whole frames: one or two frames of travel apart at most.
        const float slack = std::max(0.06f, c.speed * 2.5f * frame);
        auto* asleep = Conveyor(c.length, c.interval, c.speed);
        auto* awake = Conveyor(c.length, c.interval, c.speed);
        Frames(30, frame);
        asleep->gameObject()->SetAsleep(true);
        Frames(c.sleepFrames, frame);
        asleep->gameObject()->SetAsleep(false);
        Frames(1, frame);
        const auto a = PieceXs(asleep), b = PieceXs(awake);
        ASSERT_EQ(a.size(), b.size()) << "sleep of " << c.sleepFrames << " frames";
        for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], slack) << "piece " << i;
        Frames(90, frame);  // and they go on in step
        const auto a2 = PieceXs(asleep), b2 = PieceXs(awake);
        ASSERT_EQ(a2.size(), b2.size());
        for (size_t i = 0; i < a2.size(); ++i) EXPECT_NEAR(a2[i], b2[i], slack) << "piece " << i << " later";
        Engine::World::Destroy(asleep->gameObject());
        Engine::World::Destroy(awake->gameObject());
        Frames(1, frame);
    }

    // Two saws of two discs each, turning ±90 degrees per second; one sleeps 1.5 s.
    auto saw = [&](float x) {
        auto* root = GameObject::Create("Saw");
        root->SetActive(false);
        auto* s = root->AddComponent<CircularSaw>();
        s->motorSpeed = 90;
        for (int i = 0; i < 2; ++i) {
            auto* disc = Place("Cutter" + std::to_string(i), {x + i * 3.0f, 0, 0}, root);
            disc->AddComponent<Engine::Rigidbody2D>()->gravityScale = 0;
            auto* hinge = disc->AddComponent<Engine::HingeJoint2D>();
            hinge->useMotor = true;
            hinge->motor.maxMotorTorque = 100000;
            s->joints.emplace_back(hinge);
            disc->AddComponent<Engine::CircleCollider2D>()->radius = 1;
        }
        root->SetActive(true);
        return s;
    };
    auto* sleeper = saw(0), *runner = saw(20);
    Frames(60, frame);
    sleeper->gameObject()->SetAsleep(true);
    Frames(90, frame);
    sleeper->gameObject()->SetAsleep(false);
    Frames(30, frame);
    for (size_t i = 0; i < 2; ++i) {
        auto* a = sleeper->joints[i]->gameObject()->GetComponent<Engine::Rigidbody2D>();
        auto* b = runner->joints[i]->gameObject()->GetComponent<Engine::Rigidbody2D>();
        const float apart = std::fmod(std::fabs(a->rotation() - b->rotation()), 360.0f);
        EXPECT_LT(std::min(apart, 360.0f - apart), 4.0f) << "disc " << i << ": " << a->rotation() << " against " << b->rotation();
        EXPECT_NEAR(a->angularVelocity(), b->angularVelocity(), 1.0f) << "disc " << i;
    }
}

}  // namespace
