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

namespace {
// Writes the name of its object to a shared list when a trigger leave reaches it.
class LeaveLog : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerExit2D(Collider2D*) override {
        if (log) log->push_back(gameObject()->name);
    }
};
}  // namespace

// A collider that leaves ends exactly its own pairs, each with one leave, in the order of the
// colliders' ids (as every other report goes), whether it is the first or the second of a pair;
// the pairs of others stay open and keep their stays.
TEST_F(PhysicsFixture, ALeavingColliderEndsItsOwnPairsInIdOrderAndNoOthers) {
    Physics2D::setGravity({0, 0});
    std::vector<std::string> leaves;
    std::vector<GameObject*> areas;
    auto area = [&](const std::string& name) {
        GameObject* a = Box(name, {0, 0}, {4, 4}, RigidbodyType2D::Static, true);
        a->AddComponent<LeaveLog>()->log = &leaves;
        areas.push_back(a);
    };
    area("A1");
    area("A2");
    GameObject* hub = Box("Hub", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    area("A3");
    area("A4");
    GameObject* other = Box("Other", {1.4f, 0}, {1, 1}, RigidbodyType2D::Dynamic, false, "Default");
    auto* otherProbe = other->AddComponent<ContactProbe>();
    Steps(2);
    const size_t open = PhysicsWorld2D::Get().contacts().openPairs();
    ASSERT_EQ(open, 8u) << "both bodies overlap all four areas, and not each other";
    const int staysBefore = otherProbe->stays;

    hub->SetActive(false);
    std::vector<GameObject*> byId = areas;
    std::sort(byId.begin(), byId.end(), [](GameObject* x, GameObject* y) {
        const auto ix = x->GetComponent<BoxCollider2D>()->id(), iy = y->GetComponent<BoxCollider2D>()->id();
        return std::pair(ix.index, ix.generation) < std::pair(iy.index, iy.generation);
    });
    std::vector<std::string> expected;
    for (GameObject* a : byId) expected.push_back(a->name);
    EXPECT_EQ(leaves, expected);
    EXPECT_EQ(PhysicsWorld2D::Get().contacts().openPairs(), open - 4);
    Steps(2);
    EXPECT_EQ(leaves.size(), 4u) << "each leave once";
    EXPECT_EQ(otherProbe->stays, staysBefore + 8) << "the other body's four areas, two steps";
    EXPECT_EQ(otherProbe->exits, 0);
    for (GameObject* a : areas) a->GetComponent<LeaveLog>()->log = nullptr;  // the world outlives `leaves`
}
