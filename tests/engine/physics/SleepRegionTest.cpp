// Sleep regions: a part of the scene far from every area the game keeps awake sleeps (out of the
// physics, no hooks, no routines) and wakes, as it was, once it comes near again.
#include "PhysicsFixture.h"

#include "engine/physics/SleepRegion.h"
#include "engine/routine/Scheduler.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

using namespace Engine;
using Area = SleepRegion::Box;

namespace {

// Counts its frames and its hooks.
class Ticker : public Component {
public:
    int updates = 0, enables = 0, disables = 0;
    void Update() override { ++updates; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class SleepRegionTest : public PhysicsFixture {
protected:
    // A region at x = `x`: a static box 2 × 2 with a child whose body falls freely.
    SleepRegion* Region(float x) {
        GameObject* root = Box("Region", {x, 0}, {2, 2}, RigidbodyType2D::Static);
        GameObject* child = Box("Falling", {x, 3}, {1, 1}, RigidbodyType2D::Dynamic);
        child->transform().SetParent(&root->transform(), true);
        root->AddComponent<Ticker>();
        return root->AddComponent<SleepRegion>();
    }
    // The game's word for the next frame: an area 10 wide around x = `x`.
    static void KeepAwakeAround(float x, float hysteresis = 0) {
        SleepRegion::KeepAwake({Area{{x - 5, -5}, {x + 5, 5}}}, hysteresis);
    }
    static void Frame() { Frames(1); }
    static size_t BodiesInWorld() { return static_cast<size_t>(PhysicsWorld2D::Get().world().GetBodyCount()); }
};

TEST_F(SleepRegionTest, FarRegionSleepsNearOneWakesAndWithoutWordNothingSleeps) {
    struct Case {
        const char* name;
        float regionX;      // the region's box spans regionX ± 1
        bool say;           // the game says what stays awake (around x = 0)
        float hysteresis;
        bool asleep;
    };
    const Case cases[] = {
        {"inside the area", 0, true, 0, false},
        {"overlapping its edge", 5.5f, true, 0, false},
        {"beyond it", 20, true, 0, true},
        {"beyond it, but within the hysteresis", 7, true, 3, false},
        {"far, but nobody said what stays awake", 20, false, 0, false},
    };
    for (const Case& c : cases) {
        SleepRegion* region = Region(c.regionX);
        for (int i = 0; i < 3; ++i) {
            if (c.say) KeepAwakeAround(0, c.hysteresis);
            Frame();
        }
        EXPECT_EQ(region->IsAsleep(), c.asleep) << c.name;
        EXPECT_EQ(SleepRegion::AsleepCount(), c.asleep ? 1u : 0u) << c.name;
        World::DestroyImmediate(region->gameObject());
        Frame();  // the word of the case lapses
    }
    EXPECT_EQ(SleepRegion::RegionCount(), 0u);
}

TEST_F(SleepRegionTest, AsleepPartIsOutOfThePhysicsAndTheFrameAndWakesAsItWas) {
    Physics2D::setGravity({0, -10});
    SleepRegion* region = Region(40);
    GameObject* root = region->gameObject();
    auto* ticker = root->GetComponent<Ticker>();
    auto* falling = root->transform().Find("Falling")->gameObject()->GetComponent<Rigidbody2D>();
    int resumed = 0;
    Scheduler::Start(ticker, [&resumed] {
        ++resumed;
        return Wait::NextFrame();
    });
    KeepAwakeAround(40);
    Frame();
    const size_t awakeBodies = BodiesInWorld();
    const int updates = ticker->updates;

    // The view goes away: the region sleeps at the next frame's start.
    KeepAwakeAround(0);
    Frame();
    ASSERT_TRUE(region->IsAsleep());
    EXPECT_TRUE(root->activeSelf()) << "its own active flag is the game's, untouched";
    EXPECT_FALSE(root->activeInHierarchy());
    EXPECT_EQ(falling->box2dBody(), nullptr) << "out of the step and the broad phase";
    EXPECT_EQ(BodiesInWorld(), awakeBodies - 2) << "the falling body and the box's own static body";
    EXPECT_EQ(ticker->disables, 1);
    const float heldY = falling->position().y;
    const int resumedBefore = resumed;
    for (int i = 0; i < 30; ++i) {
        KeepAwakeAround(0);
        Frame();
    }
    EXPECT_EQ(ticker->updates, updates) << "no per-frame hook while asleep";
    EXPECT_EQ(resumed, resumedBefore) << "its routines ended with the sleep";
    EXPECT_FLOAT_EQ(falling->position().y, heldY) << "nothing moved it";

    // Code switches a part off while it sleeps: waking keeps it off.
    GameObject* child = falling->gameObject();
    child->SetActive(false);
    KeepAwakeAround(40);
    Frame();
    EXPECT_FALSE(region->IsAsleep());
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(child->activeInHierarchy()) << "what code switched off stays off";
    EXPECT_EQ(ticker->enables, 2);
    EXPECT_GT(ticker->updates, updates);
    EXPECT_NEAR(region->LastSleepSeconds(), 31.0 / 60.0, 1e-6);
    child->SetActive(true);
    EXPECT_NE(falling->box2dBody(), nullptr);
    EXPECT_FLOAT_EQ(falling->position().y, heldY) << "woken where it fell asleep";
}

TEST_F(SleepRegionTest, BoundsHoldWhereItsPartsWentAndWhatTheGameAdds) {
    // A body that travelled to x = 30 leaves its path in the bounds: an area near x = 30 keeps the
    // region awake though the region's object stands at 0.
    Physics2D::setGravity({0, 0});
    SleepRegion* region = Region(0);
    auto* falling = region->gameObject()->transform().Find("Falling")->gameObject()->GetComponent<Rigidbody2D>();
    KeepAwakeAround(0);
    Frame();
    falling->setPosition({30, 3});
    for (int i = 0; i < 30; ++i) {  // long enough for the region's turn to measure again
        KeepAwakeAround(0);
        Frame();
    }
    falling->setPosition({0, 3});
    for (int i = 0; i < 3; ++i) {
        KeepAwakeAround(30);
        Frame();
    }
    EXPECT_FALSE(region->IsAsleep()) << "the bounds hold where the body went";
    EXPECT_GE(region->Bounds().max.x, 30.5f);

    // A path not yet travelled, added by the game, keeps it awake as well.
    SleepRegion* other = Region(100);
    other->Encompass({{100, 0}, {160, 0}});
    for (int i = 0; i < 3; ++i) {
        KeepAwakeAround(150);
        Frame();
    }
    EXPECT_FALSE(other->IsAsleep());
    KeepAwakeAround(300);
    Frame();
    EXPECT_TRUE(other->IsAsleep());

    // An area far out or beyond measure (a view flung away) wakes what it covers and hangs nothing.
    SleepRegion::KeepAwake({Area{{-1e30f, -1e30f}, {1e30f, 1e30f}}}, 0);
    Frame();
    EXPECT_FALSE(other->IsAsleep());
    SleepRegion::KeepAwake({Area{{std::nanf(""), 0}, {std::nanf(""), 1}}}, 0);
    Frame();
    EXPECT_TRUE(other->IsAsleep()) << "an area of no place keeps nothing awake";
}

}  // namespace
