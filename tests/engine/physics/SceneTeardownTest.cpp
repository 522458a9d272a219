// Scenes that go whole (a single load, the world reset) take their Box2D objects with them at once:
// the components still hear their leave and end reports, what stays in the world (a kept object, or
// one made while the scenes went) keeps working, and the world after it steps as a fresh one.
#include "PhysicsFixture.h"

#include "engine/core/World.h"
#include "engine/physics/HingeJoint2D.h"

#include <box2d/b2_world.h>

using namespace Engine;

namespace {
// Writes the reports its object hears where they outlive the object.
class ReportLog : public Component {
public:
    static inline std::vector<std::string> heard;
    void OnTriggerExit2D(Collider2D* other) override { heard.push_back(gameObject()->name + " exit:" + other->gameObject()->name); }
    void OnCollisionExit2D(const Collision2D& c) override {
        heard.push_back(gameObject()->name + " end:" + c.gameObject->name);
    }
};

// Makes an object kept across loads, with a static box, as its own object is destroyed.
class MakesKeptBoxOnDestroy : public Component {
public:
    static inline GameObject* made = nullptr;
    void OnDestroy() override {
        made = GameObject::Create("MadeWhileGoing");
        World::Get().DontDestroyOnLoad(made);
        made->transform().setPosition({20, 0.5f, 0});
        made->AddComponent<BoxCollider2D>()->size = {4, 1};
        made->GetComponent<BoxCollider2D>()->Rebuild();
    }
};

class SceneTeardown : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        ReportLog::heard.clear();
        MakesKeptBoxOnDestroy::made = nullptr;
    }
    // A trigger with a body in it, a box resting on the ground, and two bodies hinged together.
    void BuildStage() {
        GameObject* area = Box("Area", {0, 5}, {4, 4}, RigidbodyType2D::Static, true);
        area->AddComponent<ReportLog>();
        GameObject* ball = Box("Ball", {0, 5}, {1, 1}, RigidbodyType2D::Dynamic);
        ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        ball->AddComponent<ReportLog>();
        Ground()->AddComponent<ReportLog>();
        Box("Crate", {-5, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic)->AddComponent<ReportLog>();
        GameObject* a = Box("A", {5, 3}, {1, 1}, RigidbodyType2D::Dynamic);
        GameObject* b = Box("B", {6, 3}, {1, 1}, RigidbodyType2D::Dynamic);
        auto* hinge = b->AddComponent<HingeJoint2D>();
        hinge->connectedBody = a->GetComponent<Rigidbody2D>();
        hinge->Retie();
        Steps(20);
        ASSERT_EQ(PhysicsWorld2D::Get().contacts().openPairs(), 2u);
    }
    static void LoadEmptyScene() {
        ASSERT_TRUE(World::Get().LoadSceneFromText("Next", R"({"objects": []})", "Next.json", LoadSceneMode::Single));
    }
    // Where a box dropped from 3 units above the point is 2 s later: on what is there, or far below.
    static float DropBoxOnto(Vector2 at) {
        GameObject* box = Box("Dropped", {at.x, at.y + 3}, {1, 1}, RigidbodyType2D::Dynamic);
        Steps(100);
        return box->transform().position().y;
    }
};
}  // namespace

TEST_F(SceneTeardown, ScenesGoingWholeStillEndTheirContactsAndLeaveAFreshWorld) {
    BuildStage();
    LoadEmptyScene();
    std::sort(ReportLog::heard.begin(), ReportLog::heard.end());
    EXPECT_EQ(ReportLog::heard, (std::vector<std::string>{"Area exit:Ball", "Ball exit:Area", "Crate end:Ground",
                                                           "Ground end:Crate"}));
    b2World& w = PhysicsWorld2D::Get().world();
    EXPECT_EQ(w.GetBodyCount(), 1) << "the ground of joints only";
    EXPECT_EQ(w.GetJointCount(), 0);
    EXPECT_EQ(w.GetContactCount(), 0);
    EXPECT_EQ(PhysicsWorld2D::Get().contacts().openPairs(), 0u);
    EXPECT_LT(DropBoxOnto({0, 0}), -10.0f) << "nothing left to land on";
    Ground();
    EXPECT_NEAR(DropBoxOnto({0, 0}), 0.5f, 0.05f);
}

TEST_F(SceneTeardown, WhatIsKeptAcrossTheLoadStaysInTheWorld) {
    BuildStage();
    GameObject* shelf = Box("Shelf", {30, 0.5f}, {4, 1}, RigidbodyType2D::Static);
    World::Get().DontDestroyOnLoad(shelf);
    LoadEmptyScene();
    EXPECT_EQ(ReportLog::heard.size(), 4u);
    EXPECT_EQ(PhysicsWorld2D::Get().world().GetBodyCount(), 2) << "the ground of joints and the shelf";
    EXPECT_TRUE(shelf->GetComponent<BoxCollider2D>()->OverlapPoint({30, 0.5f}));
    EXPECT_NEAR(DropBoxOnto({30, 1}), 1.5f, 0.05f);
}

TEST_F(SceneTeardown, WhatIsMadeWhileTheScenesGoStaysInTheWorld) {
    BuildStage();
    GameObject::Create("Maker")->AddComponent<MakesKeptBoxOnDestroy>();
    LoadEmptyScene();
    ASSERT_NE(MakesKeptBoxOnDestroy::made, nullptr);
    EXPECT_EQ(ReportLog::heard.size(), 4u);
    b2World& w = PhysicsWorld2D::Get().world();
    EXPECT_EQ(w.GetBodyCount(), 2) << "the ground of joints and the box made";
    EXPECT_EQ(w.GetJointCount(), 0);
    EXPECT_EQ(PhysicsWorld2D::Get().contacts().openPairs(), 0u);
    EXPECT_NEAR(DropBoxOnto({20, 1}), 1.5f, 0.05f);
    EXPECT_LT(DropBoxOnto({0, 0}), -10.0f);
}
