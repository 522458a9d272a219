/*
 * Checks the grid of skins and the closing of the dialog around it. SkinViewTest builds the grid's
 * objects by hand on top of the HUD fixture, with page and dot templates loaded from the assets,
 * and Init then fills it from generated rows. Grid tests set the player's coins and owned skins
 * before filling, because the tiles show their state from that data. Taps are made by calling the
 * tiles' click methods directly; the results are read from the player's data, the recorded events,
 * the tiles themselves and the list of skins reported for the model.
 */
#include "HudFixture.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Button.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"
#include "engine/render/Sprite.h"
#include "progression/PageIcons.h"
#include "progression/PurchaseQuestion.h"
#include "progression/SkinDialog.h"
#include "progression/SkinNames.h"
#include "progression/PurchaseQuestion.h"
#include "progression/SkinNames.h"
#include "progression/SkinView.h"
#include "progression/SkinViewItem.h"
#include "progression/SkinViewPage.h"
#include "stage/ObjectPool.h"
#include "ui/AnimationButton.h"

#include <string>
#include <vector>

using Project::Game::PageIcons;
using Project::Game::SkinMasterData;
using Project::Game::SkinView;
using Project::Game::SkinViewItem;
using Project::Game::SkinViewPage;

namespace {

// n skins: 1 and 2 earned by stages, the rest for sale at 100 × id.
std::string SkinRows(int n) {
    // Every row uses the template Car01, so only the ids tell the skins apart. The earned skins
    // carry a price too, which lets a test notice if it were ever charged. SkinRows(0) gives an
    // empty array.
    std::string s = "[";
    for (int id = 1; id <= n; ++id) {
        if (id > 1) s += ",";
        // Type 1 is the kind that is bought with coins.
        const int type = id <= 2 ? 0 : 1;
        s += R"({"_id":)" + std::to_string(id) + R"(,"_pf":"Car01","_gt":)" + std::to_string(type) + R"(,"_cst":)" +
             std::to_string(id * 100) + "}";
    }
    return s + "]";
}

}  // namespace

// The dialog's grid as the scene builds it: a 750 × 760 view paging 750 wide, dots, page buttons.
class SkinViewTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Skin 1 is owned and in use unless a test says otherwise, so its tile starts out framed.
        Data().skinIdList = {1};
        Data().skinId = 1;
        auto* canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        auto* go = Engine::GameObject::Create("SkinView", &canvas->transform());
        go->AddComponent<Engine::RectTransform>()->sizeDelta = {750, 760};
        go->AddComponent<Engine::Image>();
        scroll = go->AddComponent<Engine::ScrollRect>();
        scroll->content = Engine::GameObject::Create("Content", &go->transform())->AddComponent<Engine::RectTransform>();
        view = go->AddComponent<SkinView>();
        view->_itemTemplate.address = "UI/SkinDialog/SkinViewPage.json";
        view->_isHorizontal = true;
        view->_showItemCount = 3;
        // Half the view's width and height, which puts the centre of the first page in the middle
        // of the view.
        view->_basePosition = {375, -380};
        // Pages lie one view width apart, so page n rests at a scroll position of -750 times n.
        // The positions used in the tests follow from this.
        view->_space = {750, 0};
        auto* dots = Engine::GameObject::Create("PageIcons", &canvas->transform());
        dots->AddComponent<Engine::RectTransform>();
        auto* pool = dots->AddComponent<MyLib::ObjectPool>();
        pool->_baseObject.address = "UI/SkinDialog/PageDot.json";
        icons = dots->AddComponent<PageIcons>();
        icons->_iconPool = pool;
        // The dots' pool is wired before the view gets them, and all of this comes before Init.
        view->_pageIcons = icons;
        prev = MakeButton("Prev", canvas);
        next = MakeButton("Next", canvas);
        view->_prevPageButton = prev;
        view->_nextPageButton = next;
    }
    static MyLib::AnimationButton* MakeButton(const std::string& name, Engine::GameObject* parent) {
        auto* b = Engine::GameObject::Create(name, &parent->transform());
        b->AddComponent<Engine::RectTransform>();
        b->AddComponent<Engine::Image>();
        b->AddComponent<Engine::Button>();
        return b->AddComponent<MyLib::AnimationButton>();
    }
    // The rows have to be in place before the view is filled from them. The callback notes each
    // skin the view wants shown as the model, and the frame lets the new objects start.
    void Init(int skins) {
        SetSkinRows(SkinRows(skins));
        view->Init([this](const SkinMasterData& row) { models.push_back(row.Id()); });
        Frames(1);
    }
    // Gives null when the view has no object for that page.
    SkinViewPage* Page(int index) const {
        Engine::GameObject* obj = view->GetItemObject(index);
        return obj ? obj->GetComponent<SkinViewPage>() : nullptr;
    }
    // Takes the page for granted, so a test that goes beyond the first page checks Page for null
    // beforehand. Slot k of page p holds row 9p + k, counted from 0.
    SkinViewItem* Item(int page, int k) const { return Page(page)->Items()[static_cast<size_t>(k)].get(); }
    bool Shown(MyLib::AnimationButton* b) const { return b->gameObject()->activeSelf(); }

    Engine::ScrollRect* scroll = nullptr;
    SkinView* view = nullptr;
    PageIcons* icons = nullptr;
    MyLib::AnimationButton* prev = nullptr;
    MyLib::AnimationButton* next = nullptr;
    // Ids in the order the view reported them. Filling the grid adds none, so an empty list means
    // that no tap changed the model.
    std::vector<int> models;
};

TEST_F(SkinViewTest, NineSkinsMakeOnePageWithoutDotsOrPageButtons) {
    // Nine tiles fit on a page and a started page counts as a whole one, so 10 skins need 2 pages,
    // while no skins need none.
    EXPECT_EQ(SkinView::PageCount(9), 1);
    EXPECT_EQ(SkinView::PageCount(10), 2);
    EXPECT_EQ(SkinView::PageCount(0), 0);
    Init(9);
    EXPECT_EQ(view->TotalPage(), 1);
    EXPECT_FALSE(icons->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(prev));
    EXPECT_FALSE(Shown(next));
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(Item(0, k)->gameObject()->activeSelf()) << k;
}

TEST_F(SkinViewTest, TenSkinsMakeTwoPagesAndThePageButtonsHideAtTheEnds) {
    Init(10);
    ASSERT_EQ(view->TotalPage(), 2);
    EXPECT_EQ(icons->Icons().size(), 2u);
    EXPECT_FALSE(Shown(prev));
    EXPECT_TRUE(Shown(next));
    // The second page holds skin 10 alone.
    ASSERT_NE(Page(1), nullptr);
    EXPECT_EQ(Item(1, 0)->MasterData()->Id(), 10);
    // The page template always brings nine tiles, so those without a skin have to be hidden.
    for (int k = 1; k < 9; ++k) EXPECT_FALSE(Item(1, k)->gameObject()->activeSelf()) << k;

    view->OnNextPageButton();
    // The page slides over several frames; 20 are enough for it to come to rest.
    Frames(20);
    EXPECT_FLOAT_EQ(view->GetScrollPosition(), -750);
    EXPECT_TRUE(Shown(prev));
    EXPECT_FALSE(Shown(next));
    // The test does not move the scroll back itself, so the page buttons have to follow from this
    // call alone.
    view->OnEndScroll(0);  // a drag snapped back to the first page
    EXPECT_FALSE(Shown(prev));
    EXPECT_TRUE(Shown(next));
}

TEST_F(SkinViewTest, TheDotLightSlidesWithTheScroll) {
    // 20 skins fill two pages of nine and leave two for a third, hence three dots.
    Init(20);
    ASSERT_EQ(icons->Icons().size(), 3u);
    auto colour = [&](int i) { return icons->Icons()[static_cast<size_t>(i)]->color; };
    // The colour expected when two dots share the light equally, worked out from the constants so
    // that a change of palette does not break the test.
    const Engine::Color mid{(PageIcons::OnColor.r + PageIcons::OffColor.r) / 2, (PageIcons::OnColor.g + PageIcons::OffColor.g) / 2,
                            (PageIcons::OnColor.b + PageIcons::OffColor.b) / 2, 1};
    EXPECT_EQ(colour(0), PageIcons::OnColor);
    EXPECT_EQ(colour(1), PageIcons::OffColor);
    view->SetScrollPosition(-375);  // halfway between pages 0 and 1
    Frames(1);
    for (int i : {0, 1}) {
        EXPECT_NEAR(colour(i).r, mid.r, 1e-3f) << i;
        EXPECT_NEAR(colour(i).b, mid.b, 1e-3f) << i;
    }
    EXPECT_EQ(colour(2), PageIcons::OffColor);
    // Two page widths of 750, so the light has left the middle dot completely.
    view->SetScrollPosition(-1500);  // resting on the last page
    Frames(1);
    EXPECT_EQ(colour(1), PageIcons::OffColor);
    EXPECT_EQ(colour(2), PageIcons::OnColor);
}

// No purchase question is attached to the view here, so the tap buys at once. The question has its
// own test below.
TEST_F(SkinViewTest, BuyingAnAffordableSkinPaysSelectsSavesAndShowsIt) {
    Data().coin = 1000;
    Init(10);
    SkinViewItem* three = Item(0, 2);
    ASSERT_EQ(three->MasterData()->Id(), 3);
    EXPECT_TRUE(three->IsEnabled());  // 300 of 1000 coins
    three->OnClick();
    EXPECT_EQ(Data().coin, 700);
    EXPECT_TRUE(Data().HasSkin(3));
    EXPECT_EQ(Data().skinId, 3);
    // A skin bought by hand is put to use straight away and so is not marked as new.
    EXPECT_FALSE(Data().CheckNewSkin(3));
    EXPECT_EQ(models, (std::vector<int>{3}));
    ASSERT_EQ(Events("purchase").size(), 1u);
    EXPECT_EQ(Events("purchase")[0]["kind"], "skin");
    EXPECT_EQ(Events("purchase")[0]["id"], 3);
    EXPECT_EQ(Events("purchase")[0]["cost"], 300);
    // A purchase is saved at once, unlike a mere change of skin, which waits for the dialog to
    // close.
    EXPECT_EQ(Events("save").size(), 1u);
    // The grid was refilled: skin 3 wears the frame and cannot be tapped; 800-coin skin 8 is now too
    // dear, yet still answers a tap (to say how many coins are missing).
    EXPECT_FALSE(three->IsEnabled());
    EXPECT_TRUE(Item(0, 7)->IsEnabled());
    // Skin 7 costs exactly the 700 coins that are left.
    EXPECT_TRUE(Item(0, 6)->IsEnabled());
}

TEST_F(SkinViewTest, ASkinIsBoughtOnlyAfterTheQuestionAndOneTooDearSaysWhatIsMissing) {
    Data().coin = 1000;
    Init(10);
    auto* question = Engine::GameObject::Create("Question")->AddComponent<Project::Game::PurchaseQuestion>();
    // Hidden first, so that IsShown below can only be true because the tap brought it up.
    question->gameObject()->SetActive(false);
    view->_purchaseQuestion = question;
    // Looked up rather than written out, so renaming the car does not break the expected text.
    const std::string name = Project::Game::SkinNames::Get(Item(0, 2)->MasterData()->TemplateName());
    Item(0, 2)->OnClick();
    ASSERT_TRUE(question->IsShown());
    EXPECT_EQ(question->Shown(), "Buy " + name + " for 300?");
    ASSERT_EQ(Events("message").size(), 1u);
    EXPECT_EQ(Events("message")[0]["kind"], "buy");
    EXPECT_EQ(Data().coin, 1000) << "nothing spent before the answer";
    // Refusing closes the question and leaves coins and skins as they were, so the same tile can
    // be tapped again below.
    question->Answer(false);
    EXPECT_FALSE(question->IsShown());
    EXPECT_EQ(Data().coin, 1000);
    EXPECT_FALSE(Data().HasSkin(3));

    Item(0, 2)->OnClick();
    question->Answer(true);
    EXPECT_EQ(Data().coin, 700);
    EXPECT_TRUE(Data().HasSkin(3));
    EXPECT_EQ(Events("purchase").size(), 1u);

    // 800-coin skin 8 with 700 coins: no question, the answer.
    Item(0, 7)->OnClick();
    ASSERT_TRUE(question->IsShown());
    EXPECT_NE(question->Shown().find("You need 100 more coins"), std::string::npos) << question->Shown();
    EXPECT_EQ(Events("message").back()["kind"], "coins_short");
    question->Answer(true);  // there is nothing to say yes to
    EXPECT_EQ(Data().coin, 700);
    EXPECT_FALSE(Data().HasSkin(8));
}

TEST_F(SkinViewTest, TappingAnOwnedSkinSelectsItAndClearsItsNewMark) {
    Data().coin = 250;
    Data().AddSkin(2);
    // Makes sure the mark is there to begin with; otherwise its absence after the tap would prove
    // nothing.
    ASSERT_TRUE(Data().CheckNewSkin(2));
    Init(10);
    SkinViewItem* one = Item(0, 0);
    SkinViewItem* two = Item(0, 1);
    EXPECT_FALSE(one->IsEnabled());  // in use
    EXPECT_TRUE(two->IsEnabled());
    EXPECT_TRUE(two->_newIcon->activeSelf());
    // Skin 3 costs 300 of 250 coins: grey price; a tap says what is missing.
    EXPECT_TRUE(Item(0, 2)->IsEnabled());
    EXPECT_EQ(Item(0, 2)->_costCounter->CountText()->color, Engine::Color(0.5f, 0.5f, 0.5f, 1));
    two->OnClick();
    EXPECT_EQ(Data().skinId, 2);
    EXPECT_FALSE(Data().CheckNewSkin(2));
    EXPECT_FALSE(two->_newIcon->activeSelf());
    EXPECT_FALSE(two->IsEnabled());
    // The skin left behind becomes tappable again in the same step, without the grid being built
    // anew by the test.
    EXPECT_TRUE(one->IsEnabled());
    EXPECT_EQ(models, (std::vector<int>{2}));
    EXPECT_TRUE(Events("save").empty());  // a selection is saved when the dialog closes
    EXPECT_EQ(Data().coin, 250);
}

// The 5000 coins rule out a lack of money as the reason, and the hidden price shows that the skin
// is not for sale. The tile still counts as enabled; it is the tap that has no effect.
TEST_F(SkinViewTest, AnUnownedRewardSkinChangesNothingWhenTapped) {
    SetSkinRows(R"([{"_id":1,"_pf":"Car01","_gt":0},{"_id":2,"_pf":"Car02","_gt":2}])");
    Data().coin = 5000;
    view->Init([this](const SkinMasterData& row) { models.push_back(row.Id()); });
    Frames(1);
    SkinViewItem* reward = Item(0, 1);
    EXPECT_TRUE(reward->IsEnabled());
    EXPECT_FALSE(reward->_costCounter->gameObject()->activeSelf());
    reward->OnClick();
    EXPECT_EQ(Data().skinId, 1);
    EXPECT_EQ(Data().coin, 5000);
    EXPECT_TRUE(models.empty());
}

// The dialog's close, without its scene: a changed skin is saved once, an unchanged one not at all,
// and the game's car replacement runs either way.
TEST_F(SkinViewTest, ClosingSavesOnlyWhenTheSkinChanged) {
    SetSkinRows(SkinRows(3));
    Data().skinIdList = {1, 2};
    auto* dispatcher = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    // A known value that differs from the dialog's own threshold, so that both the change on
    // opening and the restoring on closing can be seen.
    dispatcher->pixelDragThreshold = 10;
    for (bool change : {false, true}) {
        SCOPED_TRACE(change ? "changed" : "unchanged");
        // The events pile up across rounds, so they are dropped to let each round count its own
        // saves.
        events.clear();
        int replaced = 0;
        Data().skinId = 1;
        // The callback is handed over before the dialog component exists, and the dialog created
        // next picks it up. The order of these two calls matters.
        Project::Game::SkinDialog::OpenDialog([&](Project::Game::Car*) { ++replaced; });
        auto* dialog = Engine::GameObject::Create("Dialog")->AddComponent<Project::Game::SkinDialog>();
        EXPECT_FALSE(dispatcher->enabled());  // blocked from the tap until the dialog is open
        Frames(1);  // set-up runs as the dialog starts
        EXPECT_EQ(dialog->OpenedSkinId(), 1);
        EXPECT_TRUE(dispatcher->enabled());
        EXPECT_EQ(dispatcher->pixelDragThreshold, Project::Game::SkinDialog::DragThreshold);
        // Made directly in the player's data, after the dialog has noted the skin it was opened
        // with. Closing compares the two, so changing the skin before that point would count as no
        // change.
        if (change) Data().ChangeSkin(2);
        dialog->OnClickCloseButton();
        dialog->OnClickCloseButton();  // a second tap while closing does nothing more
        EXPECT_EQ(Events("save").size(), change ? 1u : 0u);
        // Called once in either round, in spite of the second tap.
        EXPECT_EQ(replaced, 1);
        EXPECT_EQ(dispatcher->pixelDragThreshold, 10);
        // The old dialog is removed and a frame run before the next round opens another.
        Engine::World::Destroy(dialog->gameObject());
        Frames(1);
    }
}

TEST_F(SkinViewTest, IconsTakeTheirPictureSizeAndAMissingOneShowsNothing) {
    SetSkinRows(R"([{"_id":1,"_pf":"Car01","_gt":0},{"_id":2,"_pf":"NoSuchCar","_gt":0}])");
    view->Init([](const SkinMasterData&) {});
    Frames(1);
    Engine::Image* drawn = Item(0, 0)->_iconImage.get();
    ASSERT_NE(drawn->sprite, nullptr);
    EXPECT_TRUE(drawn->enabled());
    const Engine::Vector2 size = drawn->gameObject()->GetComponent<Engine::RectTransform>()->sizeDelta;
    // The z and w of a sprite's rectangle are its width and height.
    EXPECT_EQ(size, Engine::Vector2(drawn->sprite->rect.z, drawn->sprite->rect.w));
    Engine::Image* missing = Item(0, 1)->_iconImage.get();
    EXPECT_EQ(missing->sprite, nullptr);
    EXPECT_FALSE(missing->enabled());
    // Without a picture there is no size to take over, so the rectangle stays at 200 by 140.
    EXPECT_EQ(missing->gameObject()->GetComponent<Engine::RectTransform>()->sizeDelta, Engine::Vector2(200, 140));
}

// What each tile shows, by the state of its skin: the car in use wears its frame in full colour (it
// cannot be tapped, yet it is not greyed like a skin out of reach); a locked skin without a price says
// how it is won.
TEST_F(SkinViewTest, EachTileShowsWhereItsSkinStands) {
    // One skin for each state a tile can show, in the order of the table below. The coins and
    // owned skins that follow complete the states: 250 coins are too few for skin 3, and skins 1
    // and 5 are owned.
    SetSkinRows(R"([{"_id":1,"_pf":"Car01","_gt":0},{"_id":2,"_pf":"Car02","_gt":0},
                    {"_id":3,"_pf":"Car03","_gt":1,"_cst":300},{"_id":4,"_pf":"Car04","_gt":2},
                    {"_id":5,"_pf":"Car05","_gt":0}])");
    Data().coin = 250;
    Data().skinIdList = {1, 5};
    view->Init([](const SkinMasterData&) {});
    Frames(1);
    struct Tile {
        const char* what;
        bool frame, mask, fullColour;
        const char* hint;  // null: no hint
    };
    // Entry k describes slot k, the skin with id k + 1, so rows and entries have to be changed
    // together.
    const Tile tiles[] = {
        {"in use", true, false, true, nullptr},
        {"locked, won by clearing stages", false, true, false, SkinViewItem::StageClearHint},
        {"for sale, too dear (grey price, still tappable)", false, false, false, nullptr},
        {"locked, no way to win it here", false, false, false, SkinViewItem::AdMovieHint},
        {"owned", false, false, true, nullptr},
    };
    for (int k = 0; k < 5; ++k) {
        const Tile& want = tiles[k];
        SCOPED_TRACE(want.what);
        SkinViewItem* item = Item(0, k);
        EXPECT_EQ(item->_selectFrame->activeSelf(), want.frame);
        EXPECT_EQ(item->_disabledMask->activeSelf(), want.mask);
        // Compares two truths, so a tile that should be greyed fails as well if it shows the full
        // colour.
        EXPECT_EQ(item->_iconImage->color == SkinViewItem::EnableIconColor, want.fullColour);
        EXPECT_EQ(item->_hint->activeSelf(), want.hint != nullptr);
        if (want.hint) {
            EXPECT_EQ(item->_hintText->text, want.hint);
        }
    }
    // Picking the owned car moves the frame; the car left behind can be tapped again, without a mask.
    Item(0, 4)->OnClick();
    Frames(1);
    EXPECT_TRUE(Item(0, 4)->_selectFrame->activeSelf());
    EXPECT_FALSE(Item(0, 4)->_disabledMask->activeSelf());
    EXPECT_FALSE(Item(0, 0)->_selectFrame->activeSelf());
    EXPECT_FALSE(Item(0, 0)->_disabledMask->activeSelf());
    EXPECT_TRUE(Item(0, 0)->IsEnabled());
}
