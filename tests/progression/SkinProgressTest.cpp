#include "HudFixture.h"

#include <algorithm>

#include "progression/SkinManager.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"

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

TEST_F(SkinProgressTest, OnceTheStageClearSkinsAreWonTheGaugeLeadsToTheOthers) {
    Start(40, {1, 2, 4, 5});  // every stage-clear skin: the bought one is next
    ASSERT_TRUE(hud.gauge->CanOpen());
    EXPECT_EQ(hud.gauge->Target()->Id(), 3);
}

// The order the gauge gives skins in: stage-clear skins by id, then the one never on sale (there are
// no ads: it is won in play), then the cheapest on sale not bought; nothing once all are owned.
TEST(SkinProgressTargetTest, StageClearThenNeverOnSaleThenCheapestOnSale) {
    using Project::Game::SkinMasterData;
    using Project::Game::SkinGetType;
    auto row = [](int id, SkinGetType how, int cost) {
        return SkinMasterData::FromJson({{"_id", id}, {"_gt", static_cast<int>(how)}, {"_cst", cost}});
    };
    const std::vector<SkinMasterData> rows = {row(1, SkinGetType::StageClear, 0), row(2, SkinGetType::Buy, 900),
                                              row(3, SkinGetType::StageClear, 0), row(4, SkinGetType::AdMovie, 0),
                                              row(5, SkinGetType::Buy, 500)};
    struct Case {
        std::vector<int> owned;
        int target;  // 0: none
    };
    for (const Case& c : {Case{{1}, 3}, Case{{1, 3}, 4}, Case{{1, 3, 4}, 5}, Case{{1, 3, 4, 5}, 2}, Case{{1, 2, 3, 4, 5}, 0},
                          Case{{3, 5}, 1}}) {
        auto owns = [&](int32_t id) { return std::find(c.owned.begin(), c.owned.end(), id) != c.owned.end(); };
        const auto target = SkinProgress::NextTarget(rows, owns);
        EXPECT_EQ(target ? target->Id() : 0, c.target) << "owning " << c.owned.size() << " skins";
    }
}

TEST_F(SkinProgressTest, WithEverySkinOwnedTheGaugeNeverRunsAndKeepsItsPoints) {
    Start(40, {1, 2, 3, 4, 5});
    EXPECT_FALSE(hud.gauge->CanOpen());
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
    // Keep first: the change saves, and its save would carry into the next case's data.
    for (Case k : {Case{false, 1, true}, Case{true, 2, false}}) {
        SCOPED_TRACE(k.change ? "change" : "keep");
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
        // The clear was saved at the goal; the car taken into use is saved by the choice itself.
        Project::Game::GameDataManager::ClearCache();
        EXPECT_EQ(Data().skinId, k.skinInUse);
    }
}

// The gauge pictures are cars on a clear square: the fill must climb over the car, not over the
// clear margin (at 20 % a fill over the whole square showed nothing at all).
TEST(SkinGaugePicture, TheDrawnPartIsTheRectangleOfPixelsThatAreNotClear) {
    auto texture = std::make_shared<Engine::Texture2D>(16, 12, Engine::Color(0, 0, 0, 0));
    texture->SetPixel(3, 4, Engine::Color(1, 0, 0, 1));
    texture->SetPixel(10, 8, Engine::Color(0, 0, 1, 0.1f));  // faint still counts as drawn
    texture->SetPixel(14, 1, Engine::Color(0, 1, 0, 1));      // outside the sub-rectangle below
    auto whole = Engine::Sprite::Create(texture);
    auto cut = SkinProgress::DrawnPart(whole);
    EXPECT_EQ(cut->rect, Engine::Vector4(3, 1, 12, 8));
    EXPECT_EQ(whole->rect, Engine::Vector4(0, 0, 16, 12));  // the loaded picture is shared: untouched
    EXPECT_EQ(cut->texture, texture);

    auto sub = std::make_shared<Engine::Sprite>(*whole);
    sub->rect = {0, 2, 12, 10};
    EXPECT_EQ(SkinProgress::DrawnPart(sub)->rect, Engine::Vector4(3, 4, 8, 5));

    auto clear = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(8, 8, Engine::Color(0, 0, 0, 0)));
    EXPECT_EQ(SkinProgress::DrawnPart(clear), clear);
    EXPECT_EQ(SkinProgress::DrawnPart(nullptr), nullptr);
}

TEST_F(SkinProgressTest, TheFillIsFittedToTheCarInsideItsBox) {
    auto* card = Engine::GameObject::Create("Card");
    card->AddComponent<Engine::RectTransform>();
    auto* box = Engine::GameObject::Create("Picture");
    box->transform().SetParent(&card->transform(), false);
    auto* boxRect = box->AddComponent<Engine::RectTransform>();
    boxRect->SetSizeDelta({280, 280});
    auto* fill = Engine::GameObject::Create("Fill");
    fill->transform().SetParent(&box->transform(), false);
    auto* fillRect = fill->AddComponent<Engine::RectTransform>();
    fillRect->anchorMin = {0, 0}, fillRect->anchorMax = {1, 1}, fillRect->sizeDelta = {0, 0};
    auto* image = fill->AddComponent<Engine::Image>();
    image->sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(200, 100));
    SkinProgress::FitToPicture(*image);
    EXPECT_EQ(fillRect->size(), Engine::Vector2(280, 140));
    image->sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(50, 100));
    SkinProgress::FitToPicture(*image);
    EXPECT_EQ(fillRect->size(), Engine::Vector2(140, 280));

    // The shipped gauge pictures: the car fills the picture's rectangle edge to edge.
    Start(0);
    const Engine::Sprite& picture = *hud.gauge->_skinGaugeFillImage->sprite;
    const Engine::Texture2D& t = *picture.texture;
    auto alpha = [&](int x, int y) { return t.GetPixel(x, y).a; };
    const int x0 = static_cast<int>(picture.rect.x), y0 = static_cast<int>(picture.rect.y);
    const int x1 = x0 + static_cast<int>(picture.rect.z) - 1, y1 = y0 + static_cast<int>(picture.rect.w) - 1;
    bool top = false, bottom = false;
    for (int x = x0; x <= x1; ++x) top |= alpha(x, y0) > 0, bottom |= alpha(x, y1) > 0;
    EXPECT_TRUE(top && bottom) << "the fill's first and last rows hold the car";
}
