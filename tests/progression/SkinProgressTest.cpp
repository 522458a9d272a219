/*
 * Checks the gauge that gains twenty points per cleared stage and gives a skin at a hundred. Start
 * writes the player data, then builds and initialises the HUD with a callback that counts moves to
 * the next stage. Opening the gauge changes the data at once, while the picture and percentage
 * catch up over about a second before the climb callback runs. After a win, the change and keep
 * buttons settle which skin is used and move on.
 */
#include "HudFixture.h"

#include "progression/SkinManager.h"

using Project::Game::SkinProgress;

class SkinProgressTest : public HudFixture {
protected:
    void Start(int progress, std::vector<int> owned = {1}) {
        Data().stage = 3;
        Data().skinProgress = progress;
        for (int id : owned) Data().AddSkin(id);
        // Adding a skin also marks it as new, so the marks are cleared to let just the skins won
        // later count as new.
        Data().newSkinIdList.clear();
        Engine::GameObject::Create("Container")->AddComponent<Project::Game::SkinManager>();
        hud = MakeHud();
        hud.ui->Initialize([this] { ++nextStage; });
    }
    // Opens the gauge as the success panel does and runs it to the end.
    void RunGauge() {
        hud.gauge->Open([this] { ++climb; });
        // The fill lasts one second, which is 60 of these steps. The extra frame carries it safely
        // past the end.
        Frames(61, 1.0 / 60.0);
    }
    Hud hud;
    int nextStage = 0;
    int climb = 0;
};

// 80 + 20 reaches 100, so the skin is granted as soon as the gauge opens and the stored points
// return to 0. The display still starts from the old 80%.
TEST_F(SkinProgressTest, TheFifthClearWinsTheLowestStageClearSkinNotOwned) {
    Start(80);
    ASSERT_TRUE(hud.gauge->CanOpen());
    EXPECT_EQ(hud.gauge->Target()->Id(), 2);
    EXPECT_FALSE(hud.gauge->gameObject()->activeSelf());

    hud.gauge->Open([this] { ++climb; });
    EXPECT_TRUE(hud.gauge->IsGetSkin());
    EXPECT_TRUE(Data().HasSkin(2));
    EXPECT_TRUE(Data().CheckNewSkin(2));
    EXPECT_EQ(Data().skinProgress, 0);
    EXPECT_TRUE(hud.gauge->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(hud.gauge->_skinGaugeFillImage->fillAmount, 0.8f);
    EXPECT_EQ(hud.gauge->_percentCounter->CountText()->text, "80%");

    // Half a second is half the fill: 0.8 + 0.2 / 2 = 0.9. The callback waits for the end.
    Frames(30, 1.0 / 60.0);
    EXPECT_NEAR(hud.gauge->_skinGaugeFillImage->fillAmount, 0.9f, 0.01f);
    EXPECT_EQ(climb, 0);
    Frames(31, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(hud.gauge->_skinGaugeFillImage->fillAmount, 1.0f);
    EXPECT_EQ(hud.gauge->_percentCounter->CountText()->text, "100%");
    EXPECT_EQ(climb, 1);
    EXPECT_TRUE(hud.gauge->_backLight->gameObject()->activeSelf());
    EXPECT_EQ(hud.gauge->_percentCounter->CountText()->color, SkinProgress::kWonPercentColor);

    auto gauge = Events("skin_gauge");
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_EQ(gauge[0]["before"], 80);
    EXPECT_EQ(gauge[0]["after"], 100);
}

TEST_F(SkinProgressTest, AClearShortOfTheTopAddsTwentyWithoutAGlow) {
    Start(40);
    RunGauge();
    EXPECT_FALSE(hud.gauge->IsGetSkin());
    EXPECT_EQ(Data().skinProgress, 60);
    EXPECT_FALSE(Data().HasSkin(2));
    EXPECT_EQ(hud.gauge->_percentCounter->CountText()->text, "60%");
    EXPECT_FLOAT_EQ(hud.gauge->_skinGaugeFillImage->fillAmount, 0.6f);
    EXPECT_FALSE(hud.gauge->_backLight->gameObject()->activeSelf());
    EXPECT_EQ(climb, 1);
}

TEST_F(SkinProgressTest, TheTargetSkipsOwnedAndBoughtSkins) {
    Start(0, {1, 2, 3});  // 3 is a bought skin; 4 is the next stage-clear one
    ASSERT_TRUE(hud.gauge->CanOpen());
    EXPECT_EQ(hud.gauge->Target()->Id(), 4);
}

TEST_F(SkinProgressTest, WithEveryStageClearSkinOwnedTheGaugeNeverRunsAndKeepsItsPoints) {
    Start(40, {1, 2, 4, 5});
    EXPECT_FALSE(hud.gauge->CanOpen());
    // With nothing left to win, Open calls the HUD's next-stage callback in place of the one
    // passed here.
    hud.gauge->Open([this] { ++climb; });
    EXPECT_EQ(nextStage, 1);  // straight on
    EXPECT_EQ(climb, 0);
    EXPECT_EQ(Data().skinProgress, 40);
    EXPECT_FALSE(hud.gauge->gameObject()->activeSelf());
    EXPECT_TRUE(Events("skin_gauge").empty());
}

// Skin 2 is the one row not yet owned, and its picture doesn't exist, so no target remains. The
// rows are replaced before Start builds the HUD.
TEST_F(SkinProgressTest, ASkinWithoutGaugePictureIsNotOffered) {
    SetSkinRows(R"([{"_id":1,"_pf":"Car01","_gt":0},{"_id":2,"_pf":"NoSuchPicture","_gt":0}])");
    Start(40);
    EXPECT_FALSE(hud.gauge->CanOpen());
}

TEST_F(SkinProgressTest, ChangeTakesTheWonSkinKeepLeavesItMarkedNew) {
    struct Case {
        bool change;
        int skinInUse;
        bool stillNew;
    };
    for (Case k : {Case{true, 2, false}, Case{false, 1, true}}) {
        SCOPED_TRACE(k.change ? "change" : "keep");
        // World, cached data and storage are all renewed, or the second pass would begin with skin
        // 2 already owned from the first.
        Engine::World::Reset();
        Engine::World::Get().CreateScene("Test");
        Project::Game::GameDataManager::ClearCache();
        Tavik::TavikStorageManager::Reset();
        nextStage = 0;
        Start(80);
        RunGauge();
        hud.gauge->ShowSkinGetButton();
        EXPECT_TRUE(hud.gauge->_changeButton->gameObject()->activeSelf());
        EXPECT_TRUE(hud.gauge->_keepButton->gameObject()->activeSelf());
        Tap(k.change ? hud.gauge->_changeButton.get() : hud.gauge->_keepButton.get());
        EXPECT_EQ(nextStage, 1);
        EXPECT_EQ(Data().skinId, k.skinInUse);
        EXPECT_EQ(Data().CheckNewSkin(2), k.stillNew);
        // Both buttons are spent: a second tap moves on no further.
        Tap(hud.gauge->_keepButton.get());
        Tap(hud.gauge->_changeButton.get());
        EXPECT_EQ(nextStage, 1);
    }
}
