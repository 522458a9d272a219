// The scroll area: dragging moves the content; pulled past an end it springs back and settles;
// clamped never leaves the ends; normalised position; drag events; stop inertia.
#include "GuiFixture.h"
#include "engine/gui/RectMask2D.h"
#include "engine/gui/ScrollRect.h"

using namespace Engine;

class ScrollRectTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        view = Box("View", {0, 0}, {400, 400});
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        auto* c = GameObject::Create("Content", &view->transform());
        content = c->AddComponent<RectTransform>();
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1400};  // 1000 units hidden
        scroll->content = content;
        Frames(1);
    }
    void Drag(Vector2 from, Vector2 to, int steps = 5) {
        Press(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
        Release(to);
        Frames(1);
    }
    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndReportsTheNormalisedPosition) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);  // at the top
    std::vector<Vector2> changes;
    int begins = 0, ends = 0;
    scroll->onValueChanged.push_back([&](Vector2 v) { changes.push_back(v); });
    scroll->onBeginDrag.push_back([&](PointerEventData&) { ++begins; });
    scroll->onEndDrag.push_back([&](PointerEventData&) { ++ends; });
    scroll->inertia = false;
    Drag({375, 600}, {375, 850});  // pull the content up by 250
    EXPECT_NEAR(content->anchoredPosition.y, 250, 1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-3f);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 0.75f, 1e-3f);

    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 1000, 1e-2f);
}

TEST_F(ScrollRectTest, ElasticPullPastTheEndSettlesBackAtTheEnd) {
    Drag({375, 800}, {375, 500});  // pull down past the top
    EXPECT_LT(content->anchoredPosition.y, 0);   // it went past the end…
    EXPECT_GT(content->anchoredPosition.y, -300);  // …but less than the pointer (rubber band)
    Frames(120);  // two seconds
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
    EXPECT_EQ(scroll->velocity, Vector2(0, 0));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);

    scroll->SetVerticalNormalizedPosition(0);
    Drag({375, 500}, {375, 800});  // and past the bottom
    Frames(120);
    EXPECT_NEAR(content->anchoredPosition.y, 1000, 0.5f);
}

TEST_F(ScrollRectTest, ClampedNeverLeavesTheEnds) {
    scroll->movementType = MovementType::Clamped;
    Drag({375, 800}, {375, 500});
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    Drag({375, 480}, {375, 860}, 2);  // a fast fling: inertia carries it to the bottom
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_LE(content->anchoredPosition.y, 1000 + 1e-3f);
    }
    EXPECT_NEAR(content->anchoredPosition.y, 1000, 1e-3f);
}

TEST_F(ScrollRectTest, InertiaGlidesOnAndStopMovementEndsIt) {
    Drag({375, 500}, {375, 700}, 4);
    const float released = content->anchoredPosition.y;
    Frames(5);
    EXPECT_GT(content->anchoredPosition.y, released + 1);  // still gliding
    scroll->StopMovement();
    const float stopped = content->anchoredPosition.y;
    Frames(5);
    EXPECT_NEAR(content->anchoredPosition.y, stopped, 1e-3f);
}
