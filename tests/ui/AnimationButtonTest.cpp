/*
 * Calls a button's pointer handlers by hand and checks when a release counts as a click and which
 * actions then run. Click actions and the tap sound shared by the buttons write to one list, so a
 * single comparison shows both order and absence. Tests that change the time scale put it back to
 * 1 at their end, because the clock is not part of the fixture.
 */
#include "EngineFixture.h"
#include "engine/gui/Button.h"
#include "engine/time/Time.h"
#include "ui/AnimationButton.h"

#include <string>
#include <vector>

using MyLib::AnimationButton;

class AnimationButtonTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AnimationButton::OnClickCommonAction() = [this](AnimationButton*) { calls.push_back("tap sound"); };
        auto* go = Engine::GameObject::Create("Button");
        go->AddComponent<Engine::Button>();
        button = go->AddComponent<AnimationButton>();
        button->_disabledMask = Engine::GameObject::Create("Mask", &go->transform());
        Frames(1);
    }
    void TearDown() override {
        // The shared action captures this fixture, so it must be gone before the fixture is.
        AnimationButton::OnClickCommonAction() = nullptr;
        EngineFixture::TearDown();
    }
    void Down() { button->OnPointerDown(event); }
    void Exit() { button->OnPointerExit(event); }
    void Up() { button->OnPointerUp(event); }
    MyLib::Action Record(const char* name) {
        return [this, name] { calls.push_back(name); };
    }

    AnimationButton* button = nullptr;
    Engine::PointerEventData event;
    std::vector<std::string> calls;
};

TEST_F(AnimationButtonTest, ClicksOnReleaseNotOnPress) {
    button->Init(Record("click"));
    event.pressPosition = {120, 300};
    Down();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(button->IsDown());
    Up();
    // The button's own action runs first, the shared tap sound after it.
    EXPECT_EQ(calls, (std::vector<std::string>{"click", "tap sound"}));
    EXPECT_EQ(button->ScreenPosition(), Engine::Vector2(120, 300));
    Up();  // a second release without a press
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(AnimationButtonTest, SlidingOffClicksOnlyWhenTheFingerLiftsWithinOnePhysicsStep) {
    // Each case leaves the button, lets framesAfterExit frames pass and then lifts. The wait is
    // measured in game time: 30 frames are half a second at scale 1, far past one physics step,
    // but nothing at scale 0, so that lift still clicks.
    struct Case {
        const char* name;
        float timeScale;
        int framesAfterExit;
        bool clicks;
    };
    const Case cases[] = {
        {"lift on the same frame", 1, 0, true},
        {"lift half a second later", 1, 30, false},
        {"frozen clock, half a second later", 0, 30, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        calls.clear();
        Engine::Time::setTimeScale(k.timeScale);
        button->Init(Record("click"), true);
        Down();
        Exit();
        EXPECT_FALSE(button->IsDown());
        Frames(k.framesAfterExit);
        Up();
        EXPECT_EQ(!calls.empty(), k.clicks);
        // Takes this round's action off before the next round calls Init again.
        button->PopClickAction();
    }
    Engine::Time::setTimeScale(1);
}

TEST_F(AnimationButtonTest, APressThatBeganElsewhereNeverClicksEvenOnAFrozenClock) {
    Engine::Time::setTimeScale(0);
    button->Init(Record("click"));
    Down();
    Exit();
    Up();  // clicks: released on the frozen clock within one step of leaving
    calls.clear();
    // No time has passed since the exit, so elapsed time alone would accept this lift; the press
    // must have been used up by the first one.
    Up();  // no press of ours behind this lift
    EXPECT_TRUE(calls.empty());
    Engine::Time::setTimeScale(1);
}

TEST_F(AnimationButtonTest, DisabledButtonIgnoresThePressAndShowsItsMask) {
    button->Init(Record("click"));
    button->SetEnable(false);
    EXPECT_TRUE(button->_disabledMask->activeSelf());
    EXPECT_FALSE(button->ToolkitButton()->interactable);
    Down();
    Up();
    EXPECT_TRUE(calls.empty());
    button->SetEnable(true);
    EXPECT_FALSE(button->_disabledMask->activeSelf());
    // The mask was hidden by the enable above, so it stays hidden although the button is disabled.
    button->SetEnable(false, true);  // mask left as it is
    EXPECT_FALSE(button->_disabledMask->activeSelf());
}

TEST_F(AnimationButtonTest, TheNewestClickActionRunsUntilItIsPopped) {
    button->Init(Record("first"), true);
    button->PushClickAction(Record("taken over"));
    button->OnClick();
    button->PopClickAction();
    button->OnClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"taken over", "first"}));
}

TEST_F(AnimationButtonTest, AnUninitialisedButtonRunsNothingNotEvenTheTapSound) {
    button->OnClick();
    Down();
    Up();
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnimationButtonTest, CloseDuringOpenStopsTheOpeningAndClosesFromWhereItStood) {
    button->Init(Record("click"));
    // Opening grows the scale from 0.5 to 1 over 0.2 seconds.
    button->SetupOpenAnimation(0.5f, 0.2f);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 0.5f);
    int opened = 0, closed = 0;
    button->PlayOpenAnimation([&] { ++opened; });
    EXPECT_FALSE(button->IsEnabled());
    // Six frames of 0.1 / 6 make 0.1 seconds, half of the opening: 0.5 + 0.5 × 0.5 = 0.75.
    Frames(6, 0.1 / 6);  // half way: scale 0.75
    const float mid = button->transform().localScale().x;
    EXPECT_NEAR(mid, 0.75f, 0.02f);
    button->PlayCloseAnimation([&] { ++closed; });
    Frames(1, 1.0 / 60.0);
    EXPECT_LT(button->transform().localScale().x, mid);  // no jump back to full size
    Frames(30, 1.0 / 60.0);
    // The interrupted opening never reports completion, even after time enough for both
    // animations.
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 0.5f);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_FALSE(button->IsEnabled());  // the caller re-enables
}
