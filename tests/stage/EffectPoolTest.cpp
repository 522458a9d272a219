/*
 * Drives an object pool keyed by int, the effect manager that rents from it, and the two receivers
 * that detect when an effect is over. Playing an effect rents an object under the effect's enum
 * value; when its particles have run out the object is switched off and goes back to that key's
 * idle list, where a later play picks it up. The tests therefore check both the pool's bookkeeping
 * of rented and idle objects and the timing that triggers the return. Time moves only through
 * Frames, so the frame counts and lengths in the tests decide which effects have ended.
 */
#include "StageFixture.h"
#include "engine/core/World.h"
#include "stage/EffectManager.h"
#include "stage/ObjectPool.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "stage/AnimationEndReceiver.h"
#include "stage/ParticleEventReceiver.h"

using Engine::GameObject;
using Engine::Vector3;
using MyLib::ObjectPool;
using Project::Game::EffectManager;
using Project::Game::GameEffect;

namespace {

constexpr const char* kCoinEffect = "Effects/GetCoin.json";  // a particle effect that ends after 0.5 s

class EffectPoolTest : public StageFixture {
protected:
    // The base SetUp has to run first because it sets the asset root that kCoinEffect is loaded
    // from. _baseObject serves the tests that rent with nothing but a key. GetCoin is the one
    // effect given a template here, and EffectWithoutTemplateIsNotPlayed relies on Upgrade having
    // none.
    void SetUp() override {
        StageFixture::SetUp();
        auto* container = Engine::GameObject::Create("Container");
        pool = Place("Pool", {0, 0, 0}, container)->AddComponent<ObjectPool>();
        pool->_baseObject = {kCoinEffect};
        effects = container->AddComponent<EffectManager>();
        effects->_pool = pool;
        effects->_getCoinTemplate = {kCoinEffect};
    }
    // Lists the idle objects in the pool's own order, so the front is the one the next Rental
    // hands out. The result of PoolObjects is dereferenced unchecked: ask only for a key that has
    // been rented.
    std::vector<GameObject*> Idle(int key) const {
        std::vector<GameObject*> out;
        for (auto& r : *pool->PoolObjects(key)) out.push_back(r.get());
        return out;
    }

    ObjectPool* pool = nullptr;
    EffectManager* effects = nullptr;
};

TEST_F(EffectPoolTest, IdleObjectsAreReusedOldestReturnedFirst) {
    GameObject* a = pool->Rental(7);
    GameObject* b = pool->Rental(7);
    GameObject* c = pool->Rental(7);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().parent(), &pool->transform()) << "made under the pool when no parent is given";
    // b goes back before a, the reverse of the rental order, so the two rentals below can tell
    // oldest returned from oldest created. c stays rented throughout.
    pool->Return(b, 7);
    pool->Return(a, 7);
    EXPECT_FALSE(a->activeSelf());
    // The count covers idle and rented objects alike: a and b idle plus c rented.
    EXPECT_EQ(pool->GetCount(7), 3);
    EXPECT_EQ(pool->Rental(7), b);
    EXPECT_EQ(pool->Rental(7), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool->GetCount(7), 4 - 1) << "no new object while idle ones were there";
    EXPECT_NE(pool->Rental(7), c) << "all rented: a new one";
    EXPECT_EQ(pool->GetCount(7), 4);
}

TEST_F(EffectPoolTest, ReturnUnderAnotherKeyOrTwiceDestroysTheObject) {
    GameObject* a = pool->Rental(1);
    GameObject* b = pool->Rental(1);
    // Refs turn false once their object is destroyed, whereas the raw pointers would dangle and
    // could not be tested.
    Engine::Ref<GameObject> aRef(a), bRef(b);
    pool->Return(a, 2);  // rented under 1, not 2
    pool->Return(b, 1);
    // Destruction is finished by the frame, so the Refs are only looked at after it.
    Frames(1);
    EXPECT_FALSE(aRef) << "returned under the wrong key";
    ASSERT_TRUE(bRef);
    pool->Return(b, 1);  // already idle: not a rented object of key 1 any more
    Frames(1);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(pool->GetCount(1), 0) << "destroyed objects are not counted";
    EXPECT_NE(pool->Rental(1), nullptr) << "and not handed out again";
}

TEST_F(EffectPoolTest, ClearDestroyAndCounts) {
    pool->Clear(5);  // never rented: nothing happens, and the key does not appear
    EXPECT_EQ(pool->RentalObjects(5), nullptr);
    GameObject* a = pool->Rental(1);
    pool->Rental(1);
    pool->Rental(2);
    EXPECT_EQ(pool->GetAllCount(), 3);
    // Clear moves the rented objects to the idle list and keeps them alive, which is why the count
    // for key 1 is still 2 afterwards.
    pool->Clear(1);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(pool->RentalObjects(1)->empty());
    EXPECT_EQ(Idle(1).front(), a) << "cleared in rental order";
    EXPECT_EQ(pool->GetCount(1), 2);
    // Destroy removes the key itself: RentalObjects gives null here, not the empty list seen after
    // Clear. The one object left in the total belongs to key 2.
    pool->Destroy(1);
    EXPECT_EQ(pool->RentalObjects(1), nullptr);
    EXPECT_EQ(pool->GetCount(1), 0);
    EXPECT_EQ(pool->GetAllCount(), 1);
    pool->DestroyAll();
    Frames(1);
    EXPECT_EQ(pool->GetAllCount(), 0);
    EXPECT_EQ(pool->transform().childCount(), 0);
}

TEST_F(EffectPoolTest, OverlappingEffectsRentTwoObjectsAndComeBackWhenTheirParticlesEnd) {
    // Position, Euler angles and scale are passed here; the second call leaves out the last two
    // and takes their defaults.
    GameObject* first = effects->Play(GameEffect::GetCoin, {1, 2, 0}, Vector3(0, 0, 90), 2);
    Frames(6, 0.05);  // 0.3 s
    GameObject* second = effects->Play(GameEffect::GetCoin, {3, 4, 0});
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform().position(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(first->transform().localScale().y, 2);
    EXPECT_NEAR(first->transform().eulerAngles().z, 90, 1e-3);

    Frames(5, 0.05);  // 0.55 s: the first has ended, the second not yet
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    // Now at 0.85 s. The second effect began at 0.3 s and is 0.55 s old, just past its 0.5 s.
    Frames(6, 0.05);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(Idle(static_cast<int>(GameEffect::GetCoin)), (std::vector<GameObject*>{first, second}));

    // The idle list is in the order the effects ended, so the replays get first and then second,
    // and the count stays at 2.
    EXPECT_EQ(effects->Play(GameEffect::GetCoin, {0, 0, 0}), first);
    EXPECT_EQ(effects->Play(GameEffect::GetCoin, {0, 0, 0}), second);
    EXPECT_EQ(pool->GetCount(static_cast<int>(GameEffect::GetCoin)), 2);
    // A replay restarts the end notifier: each ends again after its own 0.5 s.
    Frames(11, 0.05);
    EXPECT_EQ(pool->RentalObjects(static_cast<int>(GameEffect::GetCoin))->size(), 0u);
}

// The receiver's interval becomes the larger of its configured value and the longest lifetime any
// particle system in the tree can produce.
TEST_F(EffectPoolTest, EndNotifierWaitsAsLongAsTheLongestParticleCanLive) {
    using Engine::MinMaxCurve;
    using Engine::MinMaxCurveMode;
    auto curve = [](std::vector<Engine::Vector2> keys) {
        Engine::AnimationCurve c;
        c.keys = std::move(keys);
        return c;
    };
    struct Case {
        const char* what;
        MinMaxCurve lifetime;
        float configured;
        float interval;
    };
    MinMaxCurve constant;
    constant.constant = 0.7f;
    MinMaxCurve twoConstants;
    twoConstants.mode = MinMaxCurveMode::TwoConstants;
    twoConstants.constantMin = 0.2f;
    twoConstants.constantMax = 1.3f;
    MinMaxCurve oneCurve;
    oneCurve.mode = MinMaxCurveMode::Curve;
    // The peak of 0.9 sits on the middle key, so looking at the first and last keys alone would
    // give 0.4.
    oneCurve.curve = curve({{0, 0.4f}, {0.5f, 0.9f}, {1, 0.1f}});
    MinMaxCurve twoCurves;
    twoCurves.mode = MinMaxCurveMode::TwoCurves;
    // The curve named as the minimum peaks higher (1.6) than the maximum one (1.1), so both have
    // to be searched.
    twoCurves.curveMin = curve({{0, 1.6f}, {1, 0}});
    twoCurves.curveMax = curve({{0, 0.5f}, {1, 1.1f}});
    const Case cases[] = {{"constant", constant, 0, 0.7f},
                          {"two constants", twoConstants, 0, 1.3f},
                          {"curve", oneCurve, 0, 0.9f},
                          {"two curves", twoCurves, 0, 1.6f},
                          {"configured longer", constant, 2.5f, 2.5f}};
    for (const auto& c : cases) {
        auto* root = Engine::GameObject::Create("Effect");
        // Kept inactive while it is assembled: the interval is worked out on activation, when the
        // configured value and both particle systems must already be in place.
        root->SetActive(false);
        auto* receiver = root->AddComponent<MyLib::ParticleEventReceiver>();
        receiver->interval = c.configured;
        // Shorter than every child lifetime in the table, so a receiver that looked only at its
        // own object would miss the expected values.
        root->AddComponent<Engine::ParticleSystem>()->startLifetime.constant = 0.1f;
        auto* child = Place("Sparks", {0, 0, 0}, root);
        child->SetActive(false);  // descendants count whether or not they are active
        child->AddComponent<Engine::ParticleSystem>()->startLifetime = c.lifetime;
        root->SetActive(true);
        EXPECT_FLOAT_EQ(receiver->interval, c.interval) << c.what;
    }
}

TEST_F(EffectPoolTest, AnimatedEffectEndsWhenItsStateHasPlayedThrough) {
    auto controller = std::make_shared<Engine::AnimatorController>();
    Engine::AnimatorLayer layer;
    Engine::AnimatorState pop;
    pop.name = "Pop";
    pop.length = 0.5f;
    // push_back stores a copy, so the state must be complete before it goes into the layer, and
    // the layer before it goes into the controller.
    layer.states.push_back(pop);
    controller->layers.push_back(layer);
    auto* go = Engine::GameObject::Create("Burst");
    go->AddComponent<Engine::Animator>()->controller = controller;
    auto* receiver = go->AddComponent<MyLib::AnimationEndReceiver>();
    int ended = 0;
    receiver->OnEnd.AddListener([&] {
        ++ended;
        // Checked inside the listener because the order of deactivating and raising cannot be told
        // apart once Frames has returned.
        EXPECT_FALSE(go->activeSelf()) << "deactivated before OnEnd is raised";
    });
    Frames(5, 0.05);
    EXPECT_EQ(ended, 0);
    // The first 5 frames reach 0.25 s of the 0.5 s state; these 10 run to 0.75 s, well past the
    // end, so a count of 1 also shows that OnEnd is not raised again.
    Frames(10, 0.05);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(EffectPoolTest, EffectWithoutTemplateIsNotPlayed) {
    EXPECT_EQ(effects->Play(GameEffect::Upgrade, {0, 0, 0}), nullptr);
    EXPECT_EQ(effects->Play(static_cast<GameEffect>(9), {0, 0, 0}), nullptr);
    // Nothing under any key: the missing template is noticed before an object is rented.
    EXPECT_EQ(pool->GetAllCount(), 0);
}

}  // namespace
