// The input event dispatcher: click versus drag at the threshold, enter and exit, the topmost
// target, and a disabled dispatcher.
#include "GuiFixture.h"

#include <algorithm>

using namespace Engine;

class EventSystemTest : public GuiFixture {
protected:
    // A list (drag target) with a button (press and click target) in it, at the screen centre.
    void SetUp() override {
        GuiFixture::SetUp();
        list = Box("List", {0, 0}, {400, 400});
        drags = list->AddComponent<DragProbe>();
        button = Box("Button", {0, 0}, {200, 100}, list);
        probe = button->AddComponent<PointerProbe>();
    }
    std::vector<std::string> Gesture(float travel, int threshold) {
        events->pixelDragThreshold = threshold;
        probe->log.clear();
        if (drags) drags->log.clear();
        const Vector2 c(375, 667);
        Press(c);
        Frames(1);
        Move(c + Vector2(travel, 0));
        Frames(1);
        Release(c + Vector2(travel, 0));
        Frames(1);
        std::vector<std::string> all = probe->log;
        if (drags)
            for (auto& d : drags->log) all.push_back("list:" + d);
        return all;
    }
    GameObject* list = nullptr;
    GameObject* button = nullptr;
    PointerProbe* probe = nullptr;
    DragProbe* drags = nullptr;
};

TEST_F(EventSystemTest, ClickBelowTheThresholdDragFromTheThresholdOn) {
    using V = std::vector<std::string>;
    // The pointer stays over the button throughout: it entered with the press.
    EXPECT_EQ(Gesture(9, 10), (V{"enter", "down", "up", "click"}));
    probe->log.clear();
    // Exactly the threshold: the list takes a drag, the button's press ends without a click.
    auto drag = Gesture(10, 10);
    EXPECT_EQ(drag, (V{"down", "up", "list:begin", "list:drag", "list:end"}));
    // The threshold can change at run time.
    EXPECT_EQ(Gesture(25, 30), (V{"down", "up", "click"}));
}

TEST_F(EventSystemTest, WithoutADragTargetMovementDoesNotCancelTheClick) {
    World::DestroyImmediate(drags);
    drags = nullptr;  // destroyed: the gesture must not touch its log
    auto log = Gesture(60, 10);
    EXPECT_EQ(log.back(), "click");
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressedObjectDoesNotClick) {
    events->pixelDragThreshold = 1000;  // no drag: only where the release lands decides
    Press({375, 667});
    Frames(1);
    Move({375, 300});
    Release({375, 300});
    Frames(1);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"enter", "down", "exit", "up"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerAcrossTheHierarchy) {
    auto* listProbe = list->AddComponent<PointerProbe>();
    Move({375, 800});  // over the list only
    Frames(1);
    Move({375, 667});  // onto the button, still inside the list
    Frames(1);
    Move({100, 100});  // off both
    Frames(1);
    EXPECT_EQ(listProbe->log, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(probe->log, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(EventSystemTest, APointerHeldStillHearsWhatComesAndGoesUnderIt) {
    // The hit test is not run again while nothing can have changed its answer; these change it.
    Move({100, 100});
    Frames(2);
    auto* popup = Box("Popup", {-275, -567}, {100, 100});  // appears under the still pointer
    auto* popupProbe = popup->AddComponent<PointerProbe>();
    Frames(1);
    EXPECT_EQ(popupProbe->log, (std::vector<std::string>{"enter"})) << "a new object: at once";
    popup->GetComponent<Engine::RectTransform>()->anchoredPosition = {0, 0};  // slides away
    Frames(10);
    EXPECT_EQ(popupProbe->log, (std::vector<std::string>{"enter", "exit"})) << "a moved layout: within ten frames";
    popup->GetComponent<Engine::RectTransform>()->anchoredPosition = {-275, -567};
    Press({100, 100});  // a press under a still pointer always looks again
    Frames(1);
    EXPECT_EQ(popupProbe->log, (std::vector<std::string>{"enter", "exit", "enter", "down"}));
}

TEST_F(EventSystemTest, TheTopmostTargetTakesThePress) {
    auto* cover = Box("Cover", {0, 0}, {100, 50}, list);  // a later sibling: drawn over the button
    auto* coverProbe = cover->AddComponent<PointerProbe>();
    Press({375, 667});
    Release({375, 667});
    Frames(1);
    EXPECT_EQ(coverProbe->log.back(), "click");
    EXPECT_TRUE(probe->log.empty());

    // A graphic that is not a raycast target lets the pointer through.
    cover->GetComponent<Image>()->raycastTarget = false;
    Press({375, 667});
    Release({375, 667});
    Frames(1);
    ASSERT_FALSE(probe->log.empty());
    EXPECT_EQ(probe->log.back(), "click");

    // A canvas of higher sorting order lies over this one.
    auto* top = GameObject::Create("Top");
    top->AddComponent<RectTransform>();
    top->AddComponent<Canvas>()->sortingOrder = 5;
    auto* over = Box("Over", {0, 0}, {50, 50}, top);
    auto* overProbe = over->AddComponent<PointerProbe>();
    Press({375, 667});
    Release({375, 667});
    Frames(1);
    ASSERT_FALSE(overProbe->log.empty());
    EXPECT_EQ(overProbe->log.back(), "click");
}

TEST_F(EventSystemTest, ADisabledDispatcherSendsNothing) {
    events->setEnabled(false);
    EXPECT_TRUE(Gesture(0, 10).empty());
    EXPECT_TRUE(Gesture(50, 10).empty());
    // Disabled in the middle of a press: the release is not delivered either.
    events->setEnabled(true);
    probe->log.clear();
    Press({375, 667});
    Frames(1);
    events->setEnabled(false);
    Release({375, 667});
    Frames(1);
    events->setEnabled(true);
    Frames(1);
    EXPECT_EQ(std::count(probe->log.begin(), probe->log.end(), "up"), 0);
    EXPECT_EQ(std::count(probe->log.begin(), probe->log.end(), "click"), 0);
}
