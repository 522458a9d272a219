/*
 * Checks the recycling scroll view, its page-snapping variant and the separate page area. The
 * recycling view keeps a small pool of item objects and binds them to new indexes as the content
 * moves, so the tests look at the bound indexes and not at one object per item. Snapping and page
 * turns are tweens: a test starts one, runs frames, then reads the position and the reported
 * pages. A new touch stops such a tween, and its end is then not reported.
 */
#include "engine/gui/Button.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/GuiFixture.h"
#include "engine/gui/ScrollRect.h"
#include "engine/tween/Tweens.h"
#include "ui/InfinityScrollView.h"
#include "ui/InfinityScrollViewFix.h"
#include "ui/PageScrollArea.h"

#include <set>
#include <vector>

using MyLib::InfinityScrollView;
using MyLib::InfinityScrollViewFix;
using MyLib::PageScrollArea;

namespace {

// Counts the binds so a test sees which indexes were (re)bound.
class CountingView : public InfinityScrollView {
public:
    int created = 0;
    std::vector<int> bound;
    // Runs once for each object made for the pool, so a steady count proves that objects are
    // reused.
    void InitItemObject(Engine::GameObject*) override { ++created; }
    void SetItemData(Engine::GameObject*, int index) override { bound.push_back(index); }
};

}  // namespace

// MakeView leaves the view uninitialised, so a test can still set offsets or centring before it
// calls InitInfiniteScroll.
class ScrollViewTest : public GuiFixture {
protected:
    // A scroll area of `viewSize` canvas units with an empty content, and a view of type V beside it.
    template <class V>
    V* MakeView(Engine::Vector2 viewSize, bool horizontal, Engine::Vector2 space) {
        auto* go = Box("Scroll", {0, 0}, viewSize);
        auto* area = go->AddComponent<Engine::ScrollRect>();
        auto* content = Engine::GameObject::Create("Content", &go->transform());
        area->content = content->AddComponent<Engine::RectTransform>();
        auto* v = go->AddComponent<V>();
        v->_itemTemplate.address = "UI/ListItem.json";
        v->_isHorizontal = horizontal;
        v->_space = space;
        // Remembers the area of the view made last, for tests that look at its content or its
        // listeners.
        scroll = area;
        return v;
    }
    // Entries without an object are skipped, as are hidden ones, so this can be less than the pool
    // size.
    static int ActiveItems(const InfinityScrollView& v) {
        int n = 0;
        for (const auto& e : v.Items())
            if (e.Object && e.Object->activeSelf()) ++n;
        return n;
    }
    Engine::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollViewTest, AHundredItemsRecycleFivePooledLinesToTheEnd) {
    // Five rows of 100 fill the view exactly; row centres sit 50 below each line's top.
    auto* v = MakeView<CountingView>({400, 500}, false, {0, 100});
    v->_basePosition = {0, -50};
    v->InitInfiniteScroll(100);
    EXPECT_EQ(v->created, 5);
    EXPECT_EQ(v->bound, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(v->IsNoMove());
    // Position 1 is the far end. 100 lines of 100 are 10000 long and the view shows 500, so the
    // first visible line is 9500 / 100 = 95.
    v->SetNormalizedPosition(1);
    std::set<int> shown;
    // The index is dereferenced, so each pooled entry must be bound by now. The set also catches
    // duplicates: two entries on one index would leave fewer than five.
    for (const auto& e : v->Items()) shown.insert(*e.Index);
    EXPECT_EQ(shown, (std::set<int>{95, 96, 97, 98, 99}));
    EXPECT_EQ(v->created, 5);
    EXPECT_EQ(v->Items().size(), 5u);
    EXPECT_EQ(scroll->content->transform().childCount(), 5);
    // Item 97 sits at its own line: y = −100 × 97 in the content.
    Engine::GameObject* item = v->GetItemObject(97);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->GetComponent<Engine::RectTransform>()->anchoredPosition.y, -50 - 9700);
    EXPECT_EQ(v->GetItemObject(3), nullptr);
}

// An offset of 1 moves the first row to -1. That entry has a pooled object but no item behind it,
// so it must stay inactive and out of the active count.
TEST_F(ScrollViewTest, ALeadingOffsetHoldsIndexMinusOneHiddenAtTheTop) {
    auto* v = MakeView<CountingView>({400, 300}, false, {0, 100});
    v->_showItemOffset = 1;
    v->InitInfiniteScroll(20);
    EXPECT_EQ(v->StartRow(), -1);
    Engine::GameObject* before = v->GetItemObject(-1);
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->activeSelf());
    EXPECT_EQ(ActiveItems(*v), 4);
}

TEST_F(ScrollViewTest, FewItemsAreCentredAndCannotMove) {
    auto* v = MakeView<CountingView>({600, 200}, true, {100, 0});
    v->_isCenter = true;
    v->InitInfiniteScroll(3);
    // Three items of 100 take 300 of the 600 available, so there is nothing to scroll.
    EXPECT_TRUE(v->IsNoMove());
    // Three items 100 apart centred in 600: the middle one at 300.
    EXPECT_FLOAT_EQ(v->GetItemPosition(1).x, 300);
    EXPECT_EQ(ActiveItems(*v), 3);
}

// The second call must neither add another value-changed listener, which would handle each scroll
// twice, nor build new objects. Only the item total changes.
TEST_F(ScrollViewTest, InitialisingAgainReusesThePoolAndTheListener) {
    auto* v = MakeView<CountingView>({400, 300}, false, {0, 100});
    v->InitInfiniteScroll(100);
    const size_t listeners = scroll->onValueChanged.size();
    v->InitInfiniteScroll(7);
    EXPECT_EQ(scroll->onValueChanged.size(), listeners);
    EXPECT_EQ(v->created, 5);
    EXPECT_EQ(v->TotalItemCount(), 7);
}

TEST_F(ScrollViewTest, SnapFollowsTheLastMovementAndReportsThePage) {
    struct Case {
        const char* name;
        float position;  // content x before the snap, canvas units
        float deltaX;    // last drag movement, pixels
        float expectX;
        int expectPage;
    };
    // Pages lie at 0, -400 and -800. A moving finger decides by direction alone: at -150 a
    // leftward drag goes on to -400 although page 0 is nearer. A still finger picks the nearer
    // page, with the border at -200. On the last page nothing moves, yet the end is still
    // reported, with page 2.
    const Case cases[] = {
        {"leftward drag goes to the next page", -150, -3, -400, 1},
        {"rightward drag goes back", -250, 3, 0, 0},
        {"still finger: the nearer page", -250, 0, -400, 1},
        {"still finger: the nearer page back", -150, 0, 0, 0},
        {"on the last page no snap runs", -800, -3, -800, 2},
    };
    auto* v = MakeView<InfinityScrollViewFix>({400, 300}, true, {400, 0});
    v->_basePosition = {200, 0};  // page centres
    v->InitInfiniteScroll(3);
    std::vector<int> pages;
    v->SetOnEndFixScroll([&](int p) { pages.push_back(p); });
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // One view and one callback serve all the cases, so the pages of the previous case are
        // dropped first.
        pages.clear();
        v->SetScrollPosition(k.position);
        v->RefreshItems();
        v->PlayFixPositionScroll({k.deltaX, 0});
        Frames(30);
        EXPECT_FLOAT_EQ(v->GetScrollPosition(), k.expectX);
        EXPECT_EQ(pages, (std::vector<int>{k.expectPage}));
    }
}

TEST_F(ScrollViewTest, ANewDragCancelsTheSnapWithoutItsEnd) {
    auto* v = MakeView<InfinityScrollViewFix>({400, 300}, true, {400, 0});
    v->_basePosition = {200, 0};  // page centres
    v->InitInfiniteScroll(3);
    int ends = 0;
    v->SetOnEndFixScroll([&](int) { ++ends; });
    v->SetScrollPosition(-150);
    v->RefreshItems();
    v->PlayFixPositionScroll({-3, 0});
    // Two frames leave the snap under way, and the assertion below makes sure of it; otherwise the
    // drag would have nothing to cancel.
    Frames(2);
    ASSERT_TRUE(v->IsSnapping());
    Engine::PointerEventData e;
    v->OnBeginDrag(e);
    Frames(30);
    EXPECT_EQ(ends, 0);
    // Still short of the page at -400: the cancelled tween has not gone on moving the content.
    EXPECT_GT(v->GetScrollPosition(), -400);
}

// Three pages of 400 with gaps of 20, so one page turn moves the content by 420. The listener
// records the pages reported by the event.
class PagerTest : public ScrollViewTest {
protected:
    void SetUp() override {
        ScrollViewTest::SetUp();
        auto* go = Box("Pager", {0, 0}, {400, 300});
        pager = go->AddComponent<PageScrollArea>();
        pager->horizontal = true;
        pager->vertical = false;
        auto* content = Engine::GameObject::Create("Content", &go->transform());
        auto* rt = content->AddComponent<Engine::RectTransform>();
        // Anchors and pivot at the top left make x = 0 show the first page, and page n lies at
        // -420 × n.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
        // Three cells of 400 and the two gaps between them: 3 × 420 - 20 = 1240, without a gap
        // after the last page.
        rt->sizeDelta = {3 * 420 - 20, 300};
        auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
        grid->cellSize = {400, 300};
        grid->spacing = {20, 0};
        for (int i = 0; i < 3; ++i) Box("Page" + std::to_string(i), {0, 0}, {400, 300}, content);
        pager->content = rt;
        prev = Box("Prev", {-300, 0}, {50, 50})->AddComponent<Engine::Button>();
        next = Box("Next", {300, 0}, {50, 50})->AddComponent<Engine::Button>();
        pager->prevButton = prev;
        pager->nextButton = next;
        pager->OnPageChanged().AddListener([this](int p) { changed.push_back(p); });
        Frames(1);
    }
    PageScrollArea* pager = nullptr;
    Engine::Button* prev = nullptr;
    Engine::Button* next = nullptr;
    std::vector<int> changed;
};

// The content position divided by 420 gives the nearest page, and a flick turns one page from
// there. -250 is 0.6 pages and rounds to 1; -150 is 0.36 and stays 0, because a movement of 4 is
// not yet a flick while 5 is. The result is not clamped: a flick back from page 0 gives -1. At
// -630, exactly 1.5 pages, the half goes to the even page 2.
TEST_F(PagerTest, ADragEndsOnTheNearestPageAndAFlickTurnsOne) {
    EXPECT_FLOAT_EQ(pager->PageWidth(), 420);
    struct Case {
        const char* name;
        float contentX;
        float dx;
        int page;
    };
    const Case cases[] = {
        {"slow drag past half a page", -250, 0, 1},
        {"slow drag short of half a page", -150, -4, 0},
        {"flick left", -100, -5, 1},
        {"flick right at the first page", -30, 6, -1},
        {"exact half goes to the even page", -630, 0, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(pager->PageAfterDrag(k.contentX, k.dx), k.page);
    }
}

TEST_F(PagerTest, PageTurnsRaiseTheEventOnArrivalAndHideTheButtonsAtTheEnds) {
    EXPECT_FALSE(prev->gameObject()->activeSelf());
    pager->ChangePage(1);
    // The turn has only started: the event waits for the arrival.
    EXPECT_TRUE(changed.empty());
    Frames(30);
    EXPECT_EQ(changed, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(pager->content->anchoredPosition.x, -420);
    EXPECT_TRUE(prev->gameObject()->activeSelf());
    EXPECT_TRUE(next->gameObject()->activeSelf());
    next->onClick.Invoke();  // turns from the page reached
    Frames(30);
    EXPECT_EQ(changed, (std::vector<int>{1, 2}));
    EXPECT_FALSE(next->gameObject()->activeSelf());
    pager->ChangePage(5);  // clamped to the last page, where it already is
    Frames(30);
    // The clamped target equals the current page, so no second event for page 2 is raised.
    EXPECT_EQ(changed.size(), 2u);
    // The immediate change needs no frame: position and buttons are right on return, and no event
    // is raised.
    pager->ImmediateChangePage(0);
    EXPECT_FLOAT_EQ(pager->content->anchoredPosition.x, 0);
    EXPECT_FALSE(prev->gameObject()->activeSelf());
    EXPECT_EQ(changed.size(), 2u);
}

TEST_F(PagerTest, PointerDownStopsATurnWithoutTheEvent) {
    pager->ChangePage(2);
    Frames(3);
    Engine::PointerEventData e;
    pager->OnPointerDown(e);
    // Taken after the pointer went down, so the later comparison shows that the content stays
    // where it was stopped. That x is below 0 proves the turn had begun.
    const float x = pager->content->anchoredPosition.x;
    Frames(30);
    EXPECT_TRUE(changed.empty());
    EXPECT_FLOAT_EQ(pager->content->anchoredPosition.x, x);
    EXPECT_LT(x, 0);
}

// Unlike the snap tests above, this one goes through press, move and release, so the view must
// take the last movement from the real drag events.
TEST_F(ScrollViewTest, AFingerDragThroughTheDispatcherEndsInASnap) {
    auto* v = MakeView<InfinityScrollViewFix>({400, 300}, true, {400, 0});
    v->_basePosition = {200, 0};
    v->InitInfiniteScroll(3);
    std::vector<int> pages;
    v->SetOnEndFixScroll([&](int p) { pages.push_back(p); });
    Frames(1);
    Engine::Vector2 p{375, 667};  // the view's centre on the screen
    Press(p);
    Frames(1);
    for (int i = 0; i < 5; ++i) {
        p.x -= 30;
        Move(p);
        Frames(1);
    }
    // The last move and the release fall in the same frame. A frame between them would let the
    // finger come to rest before it is lifted.
    p.x -= 30;
    Move(p);
    Release(p);  // lifted while still moving left
    Frames(30);
    EXPECT_EQ(pages, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(v->GetScrollPosition(), -400);
}
