#include "HudFixture.h"

#include "engine/gui/CanvasGroup.h"
#include "progression/SkinManager.h"

class GameResultTest : public HudFixture {
protected:
    // The data is filled before Initialize, so the HUD starts from these values. With the default
    // of skin 1 owned, skins 2, 4 and 5 are still to be won; skin 3 is the one that is bought.
    void Start(int coin, int incomeLevel, int progress, std::vector<int> owned = {1}) {
        Data().stage = 4;
        Data().coin = coin;
        Data().upgradeIncome = incomeLevel;
        Data().skinProgress = progress;
        for (int id : owned) Data().AddSkin(id);
        Engine::GameObject::Create("Container")->AddComponent<Project::Game::SkinManager>();
        hud = MakeHud();
        hud.ui->Initialize([this] { ++nextStage; });
    }
    Hud hud;
    int nextStage = 0;
};

TEST_F(GameResultTest, NoSkinLeftToWin_ButtonAtOnceAndATapPaysTheIncomeThenMovesOn) {
    Start(100, 1, 40, {1, 2, 3, 4, 5});
    EXPECT_FALSE(hud.success->gameObject()->activeSelf());
    hud.ui->OpenResult(true);
    EXPECT_TRUE(hud.success->gameObject()->activeSelf());
    EXPECT_TRUE(hud.ok->gameObject()->activeSelf());
    // The card's income counts up from +0 and stops on the income.
    EXPECT_EQ(hud.incomeText->text, "+0");
    Frames(10, 1.0 / 60.0);
    const int halfway = std::stoi(hud.incomeText->text.substr(1));
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 25);
    Frames(21, 1.0 / 60.0);
    EXPECT_EQ(hud.incomeText->text, "+25");

    Tap(hud.ok);
    EXPECT_EQ(Data().coin, 125);
    EXPECT_EQ(nextStage, 0);  // after the count-up
    Tap(hud.ok);              // a second tap during the count-up
    Frames(19, 1.0 / 60.0);
    EXPECT_EQ(hud.coins->AnimeValue(), 125);
    EXPECT_EQ(nextStage, 1);
    EXPECT_EQ(Data().coin, 125);
}

// The panel fades in after a beat, so the goal's confetti shows first; the income counts up once the
// card shows. Without a group on the panel it shows at once.
TEST_F(GameResultTest, ThePanelComesInAfterABeatAndItsIncomeCountsUpThen) {
    Start(100, 1, 40, {1, 2, 4, 5});
    auto* group = hud.success->gameObject()->AddComponent<Engine::CanvasGroup>();
    hud.ui->OpenResult(true);
    using R = Project::Game::GameResultSuccess;
    const int delay = static_cast<int>(R::RevealDelay * 60);
    Frames(delay - 2, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(hud.incomeText->text, "+0");
    Frames(static_cast<int>(R::RevealDuration * 60) + 4, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Frames(static_cast<int>(R::IncomeCountUpDuration * 60), 1.0 / 60.0);
    EXPECT_EQ(hud.incomeText->text, "+25");
}

TEST_F(GameResultTest, IncomeStopsAtTheCoinLimit) {
    // 999999990 + 25 would be 1000000015, past the limit of 999999999.
    Start(999999990, 1, 0, {1, 2, 4, 5});
    hud.ui->OpenResult(true);
    Tap(hud.ok);
    Frames(20, 1.0 / 60.0);
    EXPECT_EQ(Data().coin, 999999999);
    EXPECT_EQ(hud.coins->CountText()->text, "999999999");
}

TEST_F(GameResultTest, CoinsPickedUpOffTheDisplayAreNotLostWhenTheIncomeIsPaid) {
    Start(100, 2, 0, {1, 2, 4, 5});
    Data().coin += 7;  // a pickup the display was not told about
    hud.ui->OpenResult(true);
    Frames(31, 1.0 / 60.0);
    EXPECT_EQ(hud.incomeText->text, "+40");
    Tap(hud.ok);
    EXPECT_EQ(Data().coin, 147);
}

TEST_F(GameResultTest, WithASkinToWinTheButtonWaitsForTheGauge) {
    Start(100, 1, 40);
    hud.ui->OpenResult(true);
    EXPECT_FALSE(hud.ok->gameObject()->activeSelf());
    // The clear's points are the player's as the card opens; the gauge shows them after a beat.
    EXPECT_EQ(Data().skinProgress, 60);
    EXPECT_EQ(Data().coin, 125);
    Frames(59, 1.0 / 60.0);  // _nextScreenInterval: 1 s
    EXPECT_FALSE(hud.gauge->gameObject()->activeSelf());
    Frames(2, 1.0 / 60.0);
    EXPECT_TRUE(hud.gauge->gameObject()->activeSelf());
    EXPECT_EQ(Events("skin_gauge").size(), 1u);  // credited once, at the opening
    EXPECT_FALSE(hud.ok->gameObject()->activeSelf());
    Frames(61, 1.0 / 60.0);
    EXPECT_TRUE(hud.ok->gameObject()->activeSelf());
    Tap(hud.ok);
    Frames(20, 1.0 / 60.0);
    EXPECT_EQ(nextStage, 1);
    EXPECT_EQ(Data().coin, 125);
}

TEST_F(GameResultTest, AWonSkinOffersTheChoiceAfterThePayment) {
    Start(100, 1, 80);
    hud.ui->OpenResult(true);
    // 125 frames, about 2.08 s, cover both waits, and the gauge goes from 80 to 100, which wins
    // the skin.
    Frames(125, 1.0 / 60.0);
    ASSERT_TRUE(hud.gauge->IsGetSkin());
    ASSERT_TRUE(hud.ok->gameObject()->activeSelf());
    Tap(hud.ok);
    EXPECT_FALSE(hud.ok->gameObject()->activeSelf());
    EXPECT_FALSE(hud.gauge->_changeButton->gameObject()->activeSelf());
    Frames(20, 1.0 / 60.0);
    EXPECT_TRUE(hud.gauge->_changeButton->gameObject()->activeSelf());
    EXPECT_TRUE(hud.gauge->_keepButton->gameObject()->activeSelf());
    EXPECT_EQ(nextStage, 0);
    Tap(hud.gauge->_changeButton.get());
    EXPECT_EQ(nextStage, 1);
    // Only skin 1 was owned, so the prize is skin 2, and the change button puts it on.
    EXPECT_EQ(Data().skinId, 2);
    EXPECT_EQ(Data().coin, 125);
}
