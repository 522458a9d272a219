// Joints: a wheel-driven rig that drives at its motor's speed and climbs a slope, fixed joints made
// and destroyed from inside contact reports, enabling and disabling a joint.
#include "PhysicsFixture.h"

#include "engine/core/World.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/WheelJoint2D.h"

#include <box2d/b2_world.h>

#include <cmath>

using namespace Engine;

namespace {
// Drives joints through the physics step and checks the motion that results, as well as whether
// each joint is tied at a given moment. The wheel tests share MakeRig, which builds a chassis on
// two motorised wheels; the fixed and hinge tests tie plain boxes or discs themselves. A joint's
// fields are filled in first and it is then tied, either by enabling it or by calling Retie. Steps
// advances time by 0.02 s per step, so 50 steps are one second.
constexpr float kWheelRadius = 0.5f;

struct Rig {
    GameObject* chassis;
    WheelJoint2D* rear;
    WheelJoint2D* front;
};

// A chassis on two motor-driven wheels, its wheels' joints on the wheel objects.
Rig MakeRig(Vector2 at, float motorDegreesPerSecond) {
    Rig r{};
    r.chassis = GameObject::Create("Chassis");
    r.chassis->layer = Layers::NameToLayer("Car");
    r.chassis->transform().setPosition({at.x, at.y, 0});
    auto* body = r.chassis->AddComponent<Rigidbody2D>();
    body->mass = 2;
    r.chassis->AddComponent<BoxCollider2D>()->size = {2.0f, 0.4f};
    r.chassis->GetComponent<BoxCollider2D>()->Rebuild();
    for (int i = 0; i < 2; ++i) {
        GameObject* w = GameObject::Create(i == 0 ? "RearWheel" : "FrontWheel");
        w->layer = Layers::NameToLayer("Car");
        // The wheels hang 0.4 below the chassis. With the rig placed at y = 1.2 their centres are
        // at 0.8 and their rims at 0.3, so the rig drops 0.3 onto ground at y = 0 and the chassis
        // settles near 0.5 + 0.4 = 0.9.
        w->transform().setPosition({at.x + (i == 0 ? -0.8f : 0.8f), at.y - 0.4f, 0});
        auto* wb = w->AddComponent<Rigidbody2D>();
        wb->mass = 0.5f;
        auto* c = w->AddComponent<CircleCollider2D>();
        c->radius = kWheelRadius;
        c->friction = 1.0f;
        c->Rebuild();
        auto* j = w->AddComponent<WheelJoint2D>();
        // The joint is switched off while its fields are filled in, so that enabling it below ties
        // it with the connected body, suspension and motor already set.
        j->setEnabled(false);
        j->connectedBody = body;
        j->suspension.frequency = 6;
        j->useMotor = true;
        j->motor = {motorDegreesPerSecond, 200};
        j->setEnabled(true);
        (i == 0 ? r.rear : r.front) = j;
    }
    return r;
}
}  // namespace

TEST_F(PhysicsFixture, WheelRigDrivesAtTheSpeedItsMotorImplies) {
    // 2 units per second on wheels of radius 0.5: 2 ÷ (2π × 0.5) turns per second.
    const float speed = 2.0f;
    // Gives 2 ÷ 3.1416 = 0.637 turns per second, about 229 degrees per second.
    const float motor = speed / (2 * kWheelRadius * Mathf::PI) * 360.0f;
    Ground(400);
    Rig rig = MakeRig({0, 1.2f}, motor);
    ASSERT_TRUE(rig.rear->isTied());
    Steps(150);  // settle and reach speed
    // Measured only after the first 3 s, so that the drop and the run-up to speed do not lower the
    // average.
    const float x0 = rig.chassis->transform().position().x;
    Steps(100);  // 2 s
    const float travelled = rig.chassis->transform().position().x - x0;
    // The tolerance is 5% of the speed, so the average may lie between 1.9 and 2.1 units per
    // second.
    EXPECT_NEAR(travelled / 2.0f, speed, 0.05f * speed) << "a positive motor speed rolls towards +x";
    EXPECT_NEAR(rig.rear->jointSpeed(), motor, 0.02f * motor);
    EXPECT_NEAR(rig.chassis->transform().position().y, 0.9f, 0.1f) << "rides on its wheels";
}

TEST_F(PhysicsFixture, WheelRigClimbsAFifteenDegreeSlope) {
    Ground(20);
    // A ramp rising at 15° from x = 4.
    const float angle = 15.0f * Mathf::Deg2Rad;
    auto* ramp = GameObject::Create("Ramp");
    auto* edge = ramp->AddComponent<EdgeCollider2D>();
    // The far end is near x = 42.6, y = 10.4. At one turn per second the rig covers at most about
    // 3.14 × 12 = 38 units, 4 of them on the flat, so it cannot run off the 40-unit ramp.
    edge->points = {{4, 0}, {4 + 40 * std::cos(angle), 40 * std::sin(angle)}};
    edge->friction = 1.0f;
    edge->Rebuild();
    Rig rig = MakeRig({0, 1.2f}, 360.0f);
    Steps(600);  // 12 s
    const Vector3 p = rig.chassis->transform().position();
    EXPECT_GT(p.x, 12.0f) << "got stuck at the foot of the slope";
    // Height of the ramp's surface directly below the chassis: at x = 12 it is 8 × tan 15°, about
    // 2.1.
    const float rampHeightThere = (p.x - 4) * std::tan(angle);
    EXPECT_GT(p.y, rampHeightThere) << "fell through the ramp";
    // A chassis tilted like the ramp shows that both wheels are resting on it.
    EXPECT_NEAR(rig.chassis->GetComponent<Rigidbody2D>()->rotation(), 15.0f, 3.0f);
}

TEST_F(PhysicsFixture, WheelMotorOffLetsTheWheelRollFreely) {
    Ground(100);
    Rig rig = MakeRig({0, 1.2f}, 360.0f);
    Steps(100);
    rig.rear->SetUseMotor(false);
    rig.front->SetUseMotor(false);
    const float v0 = rig.chassis->GetComponent<Rigidbody2D>()->velocity().x;
    // Only 0.1 s passes, short enough that a freely rolling rig keeps most of its speed while a
    // braked one would lose it.
    Steps(5);
    EXPECT_GT(rig.chassis->GetComponent<Rigidbody2D>()->velocity().x, 0.8f * v0) << "coasts, no braking";
    // Speed 0 with the motor on holds the wheels: the rig stops.
    rig.rear->SetMotor({0, 200});
    rig.front->SetMotor({0, 200});
    rig.rear->SetUseMotor(true);
    rig.front->SetUseMotor(true);
    Steps(100);
    EXPECT_NEAR(rig.chassis->GetComponent<Rigidbody2D>()->velocity().x, 0.0f, 0.05f);
}

TEST_F(PhysicsFixture, FixedJointDisabledReleasesAndEnabledHoldsWhereTheBodiesAreNow) {
    Physics2D::setGravity({0, 0});
    // Both boxes start in the same place. That works because the project's matrix ignores Car
    // against Car; colliding boxes would be pushed apart and spoil the position checks.
    GameObject* a = Box("Front", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic, false, "Car");
    GameObject* b = Box("Back", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic, false, "Car");
    auto* joint = b->AddComponent<FixedJoint2D>();
    joint->connectedBody = a->GetComponent<Rigidbody2D>();
    // The joint component was added before its connectedBody was set, so it is tied again with the
    // body now known.
    joint->Retie();
    ASSERT_TRUE(joint->isTied());
    // Only the front box is given a speed, so the back one can keep up only if the joint pulls it.
    a->GetComponent<Rigidbody2D>()->setVelocity({1, 0});
    Steps(50);
    EXPECT_NEAR(b->transform().position().x, a->transform().position().x, 1e-3f) << "held together";

    joint->setEnabled(false);
    EXPECT_FALSE(joint->isTied());
    a->GetComponent<Rigidbody2D>()->setVelocity({2, 0});
    b->GetComponent<Rigidbody2D>()->setVelocity({0, 0});
    Steps(50);
    // The front box moves at 2 units per second for one second while the back one stands still, so
    // the gap should be near 2.
    const float gap = a->transform().position().x - b->transform().position().x;
    EXPECT_GT(gap, 1.0f) << "released";

    // Enabling takes the present offset as the one to hold. If the old offset were kept, the boxes
    // would be drawn back together and the gap would shrink to 0.
    joint->setEnabled(true);
    a->GetComponent<Rigidbody2D>()->setVelocity({1, 0});
    Steps(50);
    EXPECT_NEAR(a->transform().position().x - b->transform().position().x, gap, 0.02f) << "held at the new gap";
}

TEST_F(PhysicsFixture, JointsMadeAndDestroyedInsideContactReportsApplyAfterTheStep) {
    // A falling body is caught by a blade: a fixed joint to the blade is added from the collision
    // report, and another joint is destroyed from the same report.
    GameObject* blade = GameObject::Create("CutterBlade");
    auto* bladeBody = blade->AddComponent<Rigidbody2D>();
    bladeBody->SetBodyType(RigidbodyType2D::Kinematic);
    blade->AddComponent<CircleCollider2D>()->radius = 1;
    bladeBody->setAngularVelocity(90);

    GameObject* body = Box("CarBody", {0, 3}, {1, 1}, RigidbodyType2D::Dynamic, false, "Car");
    // Starts on top of the other box, which is allowed because both are on the Car layer, and
    // falls with it while the weld holds.
    GameObject* partner = Box("Partner", {0, 3}, {1, 1}, RigidbodyType2D::Dynamic, false, "Car");
    auto* weld = partner->AddComponent<FixedJoint2D>();
    weld->connectedBody = body->GetComponent<Rigidbody2D>();
    weld->Retie();
    ASSERT_TRUE(weld->isTied());
    auto* probe = body->AddComponent<ContactProbe>();
    FixedJoint2D* caught = nullptr;
    probe->onBegin = [&](const Collision2D& c) {
        // Without the check on caught, a second report from the blade would destroy the weld again
        // through a stale pointer and add another joint.
        if (c.gameObject->name.find("Cutter") == std::string::npos || caught) return;
        // Box2D locks its world during a step and allows no joint to be made or destroyed then, so
        // a request from inside a report has to take effect once the step is over.
        World::DestroyImmediate(weld);
        caught = body->AddComponent<FixedJoint2D>();
        caught->connectedBody = c.rigidbody;
        caught->Retie();
    };
    b2World& w = PhysicsWorld2D::Get().world();
    EXPECT_EQ(w.GetJointCount(), 1);
    // The box's lower side falls 1.5 units to reach the blade, which takes about 0.55 s or 28
    // steps, so 60 steps leave time for the catch.
    Steps(60);
    ASSERT_NE(caught, nullptr);
    EXPECT_TRUE(caught->isTied());
    EXPECT_EQ(w.GetJointCount(), 1) << "the weld is gone, the catch holds";
    // Dragged round by the turning blade.
    const Vector2 before = Vector2(body->transform().position());
    Steps(50);
    const Vector2 after = Vector2(body->transform().position());
    EXPECT_GT(glm::distance(before, after), 0.5f);
    // Destroyed at once, not at the end of the frame.
    World::DestroyImmediate(caught);
    EXPECT_EQ(w.GetJointCount(), 0);
    Steps(1);
}

TEST_F(PhysicsFixture, JointLostWithItsBodyTiesAgainWhenTheBodyReturns) {
    Physics2D::setGravity({0, 0});
    GameObject* a = Box("A", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic, false, "Car");
    GameObject* b = Box("B", {1, 0}, {1, 1}, RigidbodyType2D::Dynamic, false, "Car");
    auto* hinge = b->AddComponent<HingeJoint2D>();
    hinge->connectedBody = a->GetComponent<Rigidbody2D>();
    hinge->Retie();
    ASSERT_TRUE(hinge->isTied());
    // Box2D destroys a joint along with either of its bodies, so the hinge comes untied although
    // its own object stays active.
    a->SetActive(false);
    EXPECT_FALSE(hinge->isTied());
    Steps(2);
    a->SetActive(true);
    Steps(1);
    EXPECT_TRUE(hinge->isTied());
    // Exactly one joint shows that tying again did not leave a duplicate behind.
    EXPECT_EQ(PhysicsWorld2D::Get().world().GetJointCount(), 1);
}

TEST_F(PhysicsFixture, HingeMotorTurnsAtItsSpeedWithOppositeSignsTurningOppositeWays) {
    Physics2D::setGravity({0, 0});
    float angles[2] = {};
    for (int i = 0; i < 2; ++i) {
        GameObject* disc = GameObject::Create("Disc");
        disc->transform().setPosition({i * 5.0f, 0, 0});
        disc->AddComponent<Rigidbody2D>();
        disc->AddComponent<CircleCollider2D>();
        auto* h = disc->AddComponent<HingeJoint2D>();
        h->useMotor = true;
        h->motor = {i == 0 ? 360.0f : -360.0f, 1000};
        h->Retie();
    }
    Steps(50);  // 1 s
    // The sign checks below rely on the discs coming back in the order they were made, the one
    // with the positive motor first.
    auto discs = World::Get().FindAllActive<HingeJoint2D>();
    ASSERT_EQ(discs.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        angles[i] = discs[static_cast<size_t>(i)]->jointSpeed();
        EXPECT_NEAR(std::fabs(angles[i]), 360.0f, 1.0f);
    }
    EXPECT_GT(angles[0], 0);
    EXPECT_LT(angles[1], 0);
    // Box2D counts counter-clockwise as positive, so the body's angular velocity has the opposite
    // sign to the joint's speed.
    EXPECT_LT(discs[0]->attachedRigidbody()->angularVelocity(), 0) << "positive motor speed turns clockwise";
}
