// Contact reports: trigger enter / stay / leave, collision begin / end, who receives them, and how
// a collider that leaves the world ends its contacts.
#include "PhysicsFixture.h"

#include "engine/core/World.h"

using namespace Engine;

namespace {
// How a body inside a trigger stops overlapping it.
enum class Leave { MovesOut, Deactivated, Destroyed, ColliderDisabled, TriggerDeactivated };
struct LeaveCase {
    const char* name;
    Leave how;
};
}  // namespace

class TriggerLeave : public PhysicsFixture, public testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeave, EnterThenOneStayPerStepThenOneLeave) {
    Physics2D::setGravity({0, 0});
    GameObject* area = Box("Area", {0, 0}, {4, 4}, RigidbodyType2D::Static, true);
    auto* areaProbe = area->AddComponent<ContactProbe>();
    GameObject* body = Box("Body", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* bodyProbe = body->AddComponent<ContactProbe>();

    Steps(1);
    EXPECT_EQ(bodyProbe->enters, 1);
    EXPECT_EQ(areaProbe->enters, 1);
    EXPECT_EQ(bodyProbe->stays, 0) << "the step that begins an overlap reports the enter only";
    Steps(5);
    EXPECT_EQ(bodyProbe->stays, 5);
    EXPECT_EQ(areaProbe->stays, 5);

    switch (GetParam().how) {
        case Leave::MovesOut: body->transform().setPosition({10, 0, 0}); break;
        case Leave::Deactivated: body->SetActive(false); break;
        case Leave::Destroyed: World::Destroy(body); break;
        case Leave::ColliderDisabled: body->GetComponent<BoxCollider2D>()->setEnabled(false); break;
        case Leave::TriggerDeactivated: area->SetActive(false); break;
    }
    Steps(3);
    EXPECT_EQ(areaProbe->exits, 1);
    if (GetParam().how != Leave::Destroyed) {
        EXPECT_EQ(bodyProbe->exits, 1) << "the body hears of the leave too, once";
        EXPECT_EQ(bodyProbe->stays, 5) << "no stay after the leave";
    }
    // A destroyed object goes at the end of the frame: it still overlaps during that frame's step.
    EXPECT_EQ(areaProbe->stays, GetParam().how == Leave::Destroyed ? 6 : 5);
    EXPECT_EQ(areaProbe->enters, 1);
    EXPECT_EQ(PhysicsWorld2D::Get().contacts().openPairs(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerLeave,
                         testing::Values(LeaveCase{"MovesOut", Leave::MovesOut},
                                         LeaveCase{"Deactivated", Leave::Deactivated},
                                         LeaveCase{"Destroyed", Leave::Destroyed},
                                         LeaveCase{"ColliderDisabled", Leave::ColliderDisabled},
                                         LeaveCase{"TriggerDeactivated", Leave::TriggerDeactivated}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsFixture, CollisionCountsFollowBeginsAndEndsBackToZero) {
    // A plank resting across two pillars touches two objects; one pillar goes, then the plank is
    // lifted clear: the count goes 2, 1, 0 as a car body counts what it stands on.
    GameObject* left = Box("Left", {-1, 0.5f}, {1, 1}, RigidbodyType2D::Static);
    GameObject* right = Box("Right", {1, 0.5f}, {1, 1}, RigidbodyType2D::Static);
    GameObject* plank = Box("Plank", {0, 1.3f}, {3, 0.5f}, RigidbodyType2D::Dynamic);
    auto* probe = plank->AddComponent<ContactProbe>();
    (void)left;
    Steps(50);
    EXPECT_EQ(probe->touching, 2);
    World::Destroy(right);
    Steps(1);
    EXPECT_EQ(probe->touching, 1);
    EXPECT_EQ(probe->log.back(), "end:Right");
    auto* rb = plank->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->setVelocity({0, 0});
    plank->transform().setPosition({0, 20, 0});
    Steps(2);
    EXPECT_EQ(probe->touching, 0);
    EXPECT_EQ(probe->begins, 2);
    EXPECT_EQ(probe->ends, 2);
    EXPECT_EQ(PhysicsWorld2D::Get().contacts().openPairs(), 0u);
}

TEST_F(PhysicsFixture, ReportsReachColliderAndBodyObjectsAndNameTheOtherBodysObject) {
    // A blade: a body whose collider sits on a child object named like a saw's cutter.
    GameObject* saw = GameObject::Create("Saw");
    saw->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* cutter = GameObject::Create("CutterBlade", &saw->transform());
    cutter->AddComponent<CircleCollider2D>()->radius = 1;
    auto* sawProbe = saw->AddComponent<ContactProbe>();
    auto* cutterProbe = cutter->AddComponent<ContactProbe>();

    GameObject* car = Box("CarBody", {0, 3}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* carProbe = car->AddComponent<ContactProbe>();
    Steps(60);

    ASSERT_EQ(carProbe->begins, 1);
    EXPECT_EQ(carProbe->lastBegin.gameObject, saw) << "the other side is its body's object";
    EXPECT_EQ(carProbe->lastBegin.collider, cutter->GetComponent<CircleCollider2D>());
    EXPECT_EQ(carProbe->lastBegin.rigidbody, saw->GetComponent<Rigidbody2D>());
    EXPECT_EQ(carProbe->lastBegin.otherRigidbody, car->GetComponent<Rigidbody2D>());
    ASSERT_GE(carProbe->lastBegin.contactCount, 1);
    EXPECT_GT(carProbe->lastBegin.contacts[0].normal.y, 0.9f) << "normal points from the blade to the car";
    EXPECT_EQ(sawProbe->begins, 1) << "the body's object hears of its child collider's contact";
    EXPECT_EQ(cutterProbe->begins, 1);
    EXPECT_EQ(sawProbe->lastBegin.gameObject, car);
}

TEST_F(PhysicsFixture, TriggerDeactivatedByItsFirstEnterIsNotEnteredAgainInTheSameStep) {
    // A coin touched by two car bodies in one step counts once.
    Physics2D::setGravity({0, 0});
    GameObject* coin = Box("Coin", {0, 0}, {1, 1}, RigidbodyType2D::Static, true, "Item");
    auto* coinProbe = coin->AddComponent<ContactProbe>();
    coinProbe->onEnter = [coin](Collider2D*) { coin->SetActive(false); };
    GameObject* a = Box("A", {-0.3f, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, false, "Car");
    GameObject* b = Box("B", {0.3f, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, false, "Car");
    auto* pa = a->AddComponent<ContactProbe>();
    auto* pb = b->AddComponent<ContactProbe>();
    Steps(3);
    EXPECT_EQ(coinProbe->enters, 1);
    EXPECT_EQ(pa->enters + pb->enters, 1);
    EXPECT_EQ(pa->exits + pb->exits, 1) << "the body that got the enter gets its leave";
}

TEST_F(PhysicsFixture, CollisionMatrixKeepsIgnoredLayersApart) {
    // Car bodies pass through each other; a car body rests on the ground.
    Ground();
    GameObject* low = Box("Low", {0, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic, false, "Car");
    GameObject* high = Box("High", {0, 3}, {1, 1}, RigidbodyType2D::Dynamic, false, "Car");
    Steps(100);
    EXPECT_NEAR(low->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(high->transform().position().y, 0.5f, 0.05f) << "fell through the other car body";
    // Letting the two layers collide at run time takes effect on existing colliders.
    Physics2D::IgnoreLayerCollision(Layers::NameToLayer("Car"), Layers::NameToLayer("Car"), false);
    high->transform().setPosition({0, 3, 0});
    Steps(100);
    EXPECT_NEAR(high->transform().position().y, 1.5f, 0.05f);
}
