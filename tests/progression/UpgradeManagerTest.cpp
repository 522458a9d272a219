/*
 * Tests the two upgrade buttons and the panel that holds them. Start writes stage, coins and
 * levels, then builds and initialises the HUD, so the buttons take their texts and enabled state
 * from that data. A tap runs through the manager, which takes the price, raises the level, logs
 * and saves, then tests both buttons again with the coins left. The last tests cover the panel's
 * hiding, closing and animated opening.
 */
#include "HudFixture.h"

using Project::Game::UpgradeButton;
using Project::Game::UpgradeManager;

class UpgradeManagerTest : public HudFixture {
protected:
    // Levels default to 1. The data has to be written before the HUD is initialised from it.
    void Start(int stage, int coin, int power = 1, int income = 1) {
        Data().stage = stage;
        Data().coin = coin;
        Data().upgradePower = power;
        Data().upgradeIncome = income;
        hud = MakeHud();
        hud.ui->Initialize([] {});
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& go) { return go->activeSelf(); }
    // The mask covers a button that can't be used.
    static bool Masked(const UpgradeButton* b) { return b->_disabledMask->activeSelf(); }
    Hud hud;
};

TEST_F(UpgradeManagerTest, BuyingPowerPaysSavesLogsAndCountsTheCoinsDown) {
    Start(2, 120);
    EXPECT_EQ(hud.power->_levelText->text, "Lv 1");
    EXPECT_EQ(hud.power->_costText->text, "50");
    Tap(hud.power);

    EXPECT_EQ(Data().upgradePower, 2);
    EXPECT_EQ(Data().coin, 70);
    EXPECT_EQ(hud.coins->Value(), 70);
    // The counter holds two numbers: the true total drops to 70 at once, while the displayed one
    // runs down from 120.
    EXPECT_EQ(hud.coins->AnimeValue(), 120);  // the count-down has only begun

    auto purchases = Events("purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["kind"], "power");
    EXPECT_EQ(purchases[0]["level"], 2);
    EXPECT_EQ(purchases[0]["cost"], 50);

    // Saved: a fresh load of the record sees the purchase.
    Tavik::TavikStorageManager::Reset();
    // The cached record has to go as well, or Data() would answer from memory and prove nothing
    // about the save.
    Project::Game::GameDataManager::ClearCache();
    EXPECT_EQ(Data().upgradePower, 2);
    EXPECT_EQ(Data().coin, 70);

    // The count-down takes half a second, so 15 frames cover half of the 50 coins: 120 - 25 = 95.
    // Another 16 frames go one past its end.
    Frames(15, 1.0 / 60.0);  // a quarter of a second
    EXPECT_EQ(hud.coins->AnimeValue(), 95);
    Frames(16, 1.0 / 60.0);
    EXPECT_EQ(hud.coins->AnimeValue(), 70);
    EXPECT_EQ(hud.coins->CountText()->text, "70");
}

TEST_F(UpgradeManagerTest, AffordabilityFollowsTheExactPrice) {
    struct Case {
        int coin;
        bool enabled;
    };
    for (Case k : {Case{50, true}, Case{49, false}}) {
        // Each pass gets an empty world, so the HUD of the pass before is gone. Start overwrites
        // the player data itself.
        Engine::World::Reset();
        Engine::World::Get().CreateScene("Test");
        Start(2, k.coin);
        SCOPED_TRACE(k.coin);
        EXPECT_EQ(hud.power->IsEnabled(), k.enabled);
        EXPECT_EQ(Masked(hud.power), !k.enabled);
        EXPECT_EQ(hud.power->_costText->color, k.enabled ? UpgradeButton::kAffordableColor : UpgradeButton::kUnaffordableColor);
    }
}

// The tap is stopped by the disabled button, and the direct call goes around it, which shows that
// the manager checks the price too.
TEST_F(UpgradeManagerTest, ATapOnAnUnaffordableButtonBuysNothing) {
    Start(2, 49);
    Tap(hud.power);
    hud.upgrade->OnClickPower();  // even when asked directly
    EXPECT_EQ(Data().upgradePower, 1);
    EXPECT_EQ(Data().coin, 49);
    EXPECT_TRUE(Events("purchase").empty());
}

// Level 3 is the top here and costs 200, leaving 1000 - 200 = 800. Level text and price then give
// way to the last-level sign, and the button stays disabled however many coins remain.
TEST_F(UpgradeManagerTest, BuyingTheLastLevelShowsTheLastLevelSignAndBuysNoMore) {
    Start(5, 1000, 2);
    EXPECT_EQ(hud.power->_levelText->text, "Lv 2");
    Tap(hud.power);
    EXPECT_EQ(Data().upgradePower, 3);
    EXPECT_EQ(Data().coin, 800);
    EXPECT_FALSE(hud.power->HasNextLevel());
    EXPECT_FALSE(hud.power->IsEnabled());
    EXPECT_FALSE(hud.power->_levelText->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(hud.power->_costDisplay));
    EXPECT_TRUE(Shown(hud.power->_maxLevelDisplay));

    hud.upgrade->OnClickPower();  // a stray request at the last level
    EXPECT_EQ(Data().upgradePower, 3);
    EXPECT_EQ(Data().coin, 800);
    // The other button is re-tested after the purchase: 800 still pays for income level 2.
    EXPECT_TRUE(hud.income->IsEnabled());
}

TEST_F(UpgradeManagerTest, ABuyReTestsTheOtherButtonAgainstTheCoinsLeft) {
    Start(2, 60);  // power costs 50, income 30: both affordable
    EXPECT_TRUE(hud.income->IsEnabled());
    // 60 - 50 leaves 10 coins, short of the 30 for income, although that button was not the one
    // tapped.
    Tap(hud.power);
    EXPECT_EQ(Data().coin, 10);
    EXPECT_FALSE(hud.income->IsEnabled());
    EXPECT_EQ(hud.income->_costText->color, UpgradeButton::kUnaffordableColor);
}

// Going from income level 3 to 4 costs 90, leaving 10 of 100 coins. The event reports the level
// reached, not the one left.
TEST_F(UpgradeManagerTest, IncomeBuyWritesItsOwnKind) {
    Start(2, 100, 1, 3);
    EXPECT_EQ(hud.income->_levelText->text, "Lv 3");
    Tap(hud.income);
    EXPECT_EQ(Data().upgradeIncome, 4);
    EXPECT_EQ(Data().coin, 10);
    auto purchases = Events("purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["kind"], "income");
    EXPECT_EQ(purchases[0]["level"], 4);
    EXPECT_EQ(purchases[0]["cost"], 90);
}

TEST_F(UpgradeManagerTest, OnStageOneThePanelIsHiddenAndIgnoresEveryRequest) {
    Start(1, 5000);
    EXPECT_TRUE(hud.upgrade->IsHide());
    EXPECT_FALSE(hud.power->gameObject()->activeSelf());
    EXPECT_FALSE(hud.income->gameObject()->activeSelf());
    const auto y = hud.upgrade->LocalY();
    // Close and Open would normally move or deactivate the panel, and the update would fill in the
    // texts. The unchanged height and empty level text show that all three return without effect.
    hud.upgrade->Close(true);
    hud.upgrade->Open(true);
    hud.upgrade->UpdateAllButton();
    EXPECT_TRUE(hud.upgrade->gameObject()->activeSelf());
    EXPECT_EQ(hud.upgrade->LocalY(), y);
    EXPECT_EQ(hud.power->_levelText->text, "");
}

TEST_F(UpgradeManagerTest, PlayClosesThePanelAtOnceAndAnimatedOpenSlidesBackUp) {
    Start(2, 120);
    EXPECT_EQ(hud.upgrade->LocalY(), 0.0f);
    auto* group = hud.upgrade->gameObject()->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 1.0f);
    hud.ui->OnPlay();
    EXPECT_FALSE(hud.upgrade->gameObject()->activeSelf());
    EXPECT_EQ(hud.upgrade->LocalY(), UpgradeManager::CloseMoveY);
    EXPECT_EQ(group->alpha, 0.0f);

    // Closing left the panel inactive, so it is switched on by hand before it slides.
    hud.upgrade->gameObject()->SetActive(true);
    int done = 0;
    // The first argument asks for an immediate change, so false gives the animation. The callback
    // runs once when the panel has arrived.
    hud.upgrade->Open(false, [&] { ++done; });
    EXPECT_FALSE(hud.power->IsEnabled());  // no taps while it moves
    Frames(10, 1.0 / 60.0);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(hud.upgrade->LocalY(), 0.0f, 1e-4);
    EXPECT_NEAR(group->alpha, 1.0f, 1e-4);
    EXPECT_TRUE(hud.power->IsEnabled());  // refreshed once open: 120 pays 50
}
