/*
 * Tests what happens when a body enters a coin. The fixture sets up a pool, an effect manager
 * drawing on it and a body on the car's layer. The tests call OnEntered directly instead of
 * running physics, then look at the coin total, the coin's active flag and the pool.
 */
#include "StageFixture.h"
#include "common/CommonDefine.h"
#include "persistence/GameDataManager.h"
#include "stage/Coin.h"
#include "stage/EffectManager.h"
#include "progression/UiManager.h"
#include "stage/ObjectPool.h"
#include "ui/CounterText.h"

using Project::Game::Coin;
using Project::Game::CommonDefine;
using Project::Game::EffectManager;
using Project::Game::GameDataManager;

namespace {

class CoinTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        auto* container = Engine::GameObject::Create("Container");
        pool = container->AddComponent<MyLib::ObjectPool>();
        auto* effects = container->AddComponent<EffectManager>();
        // The effect manager shares the fixture's pool, so the tests can count the effects it
        // takes and see where they stand.
        effects->_pool = pool;
        effects->_getCoinTemplate = {"Effects/GetCoin.json"};
        carBody = Engine::GameObject::Create("Front");
        carBody->layer = CommonDefine::LayerIndexCar();
    }
    // Coins are placed at (4, 2, 0), away from the origin, so an effect left at a default position
    // would be noticed.
    Coin* MakeCoin(float value) {
        auto* coin = Place("Coin", {4, 2, 0})->AddComponent<Coin>();
        coin->_value = value;
        return coin;
    }

    MyLib::ObjectPool* pool = nullptr;
    Engine::GameObject* carBody = nullptr;
};

// 2.7 is cut to 2, so 10 becomes 12. The first contact switches the coin off, and the second one
// adds neither coins nor another effect.
TEST_F(CoinTest, CarTakesACoinOnceAddingItsTruncatedValueAndPlayingTheEffectThere) {
    GameDataManager::GameData().coin = 10;
    Coin* coin = MakeCoin(2.7f);
    coin->OnEntered(*carBody);
    coin->OnEntered(*carBody);  // a second body in the same step
    EXPECT_EQ(GameDataManager::GameData().coin, 12);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    ASSERT_EQ(pool->GetAllCount(), 1) << "one pickup effect";
    EXPECT_EQ((*pool->RentalObjects(0))[0]->transform().position(), Engine::Vector3(4, 2, 0));
}

TEST_F(CoinTest, HudCoinCounterShowsTheNewTotalAtOnce) {
    auto* hud = Engine::GameObject::Create("Hud");
    auto* counter = Place("Coins", {0, 0, 0}, hud)->AddComponent<MyLib::CounterText>();
    counter->Init(0, 0, CommonDefine::MaxCoin);
    // The coin finds the counter through the HUD's UiManager, so the field is set before the coin
    // is taken.
    hud->AddComponent<Project::Game::UiManager>()->_coinCounter = counter;
    GameDataManager::GameData().coin = 40;
    MakeCoin(5)->OnEntered(*carBody);
    EXPECT_EQ(counter->Value(), 45);
    EXPECT_EQ(counter->AnimeValue(), 45) << "no counting up";
}

TEST_F(CoinTest, OnlyTheCarLayerTakesCoins) {
    Coin* coin = MakeCoin(5);
    auto* other = Engine::GameObject::Create("Rock");
    other->layer = CommonDefine::LayerIndexGimmicks();
    coin->OnEntered(*other);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    EXPECT_EQ(GameDataManager::GameData().coin, 0);
}

// The sum is held between 0 and the maximum: 1 - 9 ends at 0, and three below the maximum plus 5
// ends at the maximum. A value that is not a number adds nothing, yet the coin is still taken.
TEST_F(CoinTest, CoinTotalsStayWithinZeroAndTheMaximum) {
    struct Case {
        int32_t before;
        float value;
        int32_t after;
    };
    const Case cases[] = {
        {0, 0.0f, 0},                                    // worth nothing: still taken
        {7, 0.99f, 7},                                   // truncated toward zero
        {7, -2.5f, 5},
        {1, -9.0f, 0},
        {CommonDefine::MaxCoin - 3, 5.0f, CommonDefine::MaxCoin},
        {CommonDefine::MaxCoin, 1e30f, CommonDefine::MaxCoin},  // beyond any 32-bit count
        {100, std::numeric_limits<float>::quiet_NaN(), 100},
    };
    for (const auto& c : cases) {
        GameDataManager::GameData().coin = c.before;
        // A taken coin cannot be taken again, so each case needs a fresh one.
        Coin* coin = MakeCoin(c.value);
        coin->OnEntered(*carBody);
        EXPECT_EQ(GameDataManager::GameData().coin, c.after) << c.before << " + " << c.value;
        EXPECT_FALSE(coin->gameObject()->activeSelf());
    }
}

}  // namespace
