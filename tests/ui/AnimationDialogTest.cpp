/*
 * Opens and closes dialogs with and without an animator machine and checks what the player can do
 * meanwhile. Opening puts an action on the back-key manager and closing takes it off; with a
 * machine, the event system and the manager are also switched off until the animation has
 * finished. Completion callbacks write to a log, which gives the order of events, while a separate
 * button counts the taps that get through. Animated steps need frames to pass before their results
 * can be checked.
 */
#include "engine/anim/Animator.h"
#include "engine/gui/Button.h"
#include "engine/gui/GuiFixture.h"
#include "ui/AnimationButtonDialog.h"
#include "ui/AnimationDialog.h"
#include "ui/BackButtonManager.h"

#include <memory>
#include <string>
#include <vector>

using MyLib::AnimationDialog;
using MyLib::BackButtonManager;

namespace {

// The dialog machine every dialog's content supplies: None → Open → Wait → Close → None.
std::shared_ptr<Engine::AnimatorController> DialogMachine(float openSeconds, float closeSeconds) {
    auto c = std::make_shared<Engine::AnimatorController>();
    Engine::AnimatorParameter isOpen;
    isOpen.name = "IsOpen";
    isOpen.type = Engine::AnimatorParameterType::Bool;
    c->parameters.push_back(isOpen);
    // Builds a state with a single way out. With exitTime it leaves once its length has played and
    // mode is ignored; otherwise it leaves when IsOpen matches mode.
    auto state = [](const char* name, float length, const char* to, bool exitTime, Engine::ConditionMode mode) {
        Engine::AnimatorState s;
        s.name = name;
        s.length = length;
        Engine::StateTransition t;
        t.to = to;
        t.hasExitTime = exitTime;
        if (!exitTime) t.conditions.push_back({"IsOpen", mode, 0});
        s.transitions.push_back(t);
        return s;
    };
    Engine::AnimatorLayer layer;
    layer.defaultState = "None";
    // None and Wait rest until IsOpen turns true or false; Open and Close run for their length and
    // move on by themselves. The mode given to those two has no effect.
    layer.states = {state("None", 0.05f, "Open", false, Engine::ConditionMode::If),
                    state("Open", openSeconds, "Wait", true, Engine::ConditionMode::If),
                    state("Wait", 0.05f, "Close", false, Engine::ConditionMode::IfNot),
                    state("Close", closeSeconds, "None", true, Engine::ConditionMode::If)};
    c->layers.push_back(layer);
    return c;
}

}  // namespace

// Holds the back-key manager, the tap counter and the log that the dialogs of a test share.
class AnimationDialogTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        back = Engine::GameObject::Create("BackButton")->AddComponent<BackButtonManager>();
        // A button under the dialogs that counts the taps that reach it.
        target = Box("Target", {0, -500}, {200, 100});
        target->AddComponent<Engine::Button>()->onClick.AddListener([this] { ++taps; });
    }
    AnimationDialog* MakeDialog(const std::string& name, bool animated, float openSeconds = 0.3f) {
        // The dialog spans y 100 to 500 and the target y -550 to -450, so they do not overlap. A
        // tap that fails to reach the target was stopped by blocked input, not by the dialog lying
        // over it.
        auto* go = Box(name, {0, 300}, {400, 400});
        auto* d = go->AddComponent<AnimationDialog>();
        if (animated) {
            auto* a = go->AddComponent<Engine::Animator>();
            a->controller = DialogMachine(openSeconds, 0.2f);
            d->_dialogAnimationMachine = a;
        }
        d->Init(events);
        // The name is captured by value because the callbacks outlive this call.
        d->SetOnCompleteOpen([this, name] { log.push_back(name + " opened"); });
        d->SetOnCompleteClose([this, name] { log.push_back(name + " closed"); });
        return d;
    }
    // Two dialogs opened one after the other, each fully open; {older, newer}.
    std::pair<AnimationDialog*, AnimationDialog*> OpenTwo(bool animated) {
        AnimationDialog* older = MakeDialog("Older", animated);
        AnimationDialog* newer = MakeDialog("Newer", animated);
        older->Open();
        // Long enough for the 0.3 second opening to end, so the second dialog opens only after the
        // first has come to rest and input is back.
        Frames(30);
        newer->Open();
        Frames(30);
        return {older, newer};
    }
    void Tap(Engine::Vector2 p) {
        // Press and release get a frame each, so the input is processed as two separate steps.
        Press(p);
        Frames(1);
        Release(p);
        Frames(1);
    }
    void BackKey() {
        // The key is only queued here; the frame that follows delivers it.
        Engine::Input::Inject({Engine::InputEventType::BackKey, {0, 0}});
        Frames(1);
    }
    // The target button's centre in screen pixels (canvas units = pixels at 750 × 1334).
    const Engine::Vector2 targetPixel{375, 667 - 500};

    BackButtonManager* back = nullptr;
    Engine::GameObject* target = nullptr;
    int taps = 0;
    std::vector<std::string> log;
};

TEST_F(AnimationDialogTest, WithoutAMachineOpenAndCloseFinishWithinTheCall) {
    AnimationDialog* d = MakeDialog("Plain", false);
    EXPECT_FALSE(d->gameObject()->activeSelf());  // dialogs start hidden
    d->Open();
    // No frame has run since Open, so the callback came from inside the call.
    EXPECT_EQ(log, (std::vector<std::string>{"Plain opened"}));
    EXPECT_TRUE(d->gameObject()->activeSelf());
    EXPECT_EQ(back->ActionCount(), 1u);
    EXPECT_TRUE(events->enabled());
    d->Close();
    EXPECT_EQ(log, (std::vector<std::string>{"Plain opened", "Plain closed"}));
    EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_EQ(back->ActionCount(), 0u);
}

TEST_F(AnimationDialogTest, InputIsBlockedUntilTheMachineRestsInWaitAndAgainWhileClosing) {
    Frames(1);
    AnimationDialog* d = MakeDialog("Anim", true, 0.3f);
    d->Open();
    // The block takes hold inside Open, before any frame. The back action is already registered by
    // then, but the disabled manager will not run it.
    EXPECT_FALSE(events->enabled());
    EXPECT_FALSE(back->IsEnable());
    EXPECT_EQ(back->ActionCount(), 1u);
    Tap(targetPixel);  // during the opening animation
    EXPECT_EQ(taps, 0);
    BackKey();  // ignored while opening
    EXPECT_TRUE(d->gameObject()->activeSelf());
    EXPECT_TRUE(log.empty());
    Frames(30);
    // Only the opening is logged, so the back key pressed earlier was dropped and not kept for
    // later.
    EXPECT_EQ(log, (std::vector<std::string>{"Anim opened"}));
    EXPECT_TRUE(events->enabled());
    EXPECT_TRUE(back->IsEnable());
    Tap(targetPixel);
    EXPECT_EQ(taps, 1);

    d->Close();  // the program's close takes the back-key action off too
    EXPECT_EQ(back->ActionCount(), 0u);
    EXPECT_FALSE(events->enabled());
    // The dialog stays visible while its closing animation plays and is hidden only at the end.
    EXPECT_TRUE(d->gameObject()->activeSelf());
    Tap(targetPixel);
    EXPECT_EQ(taps, 1);
    Frames(30);
    EXPECT_EQ(log.back(), "Anim closed");
    EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_TRUE(events->enabled());
}

TEST_F(AnimationDialogTest, TheBackKeyClosesTheNewestDialogFirst) {
    // Both rounds share one fixture. The first leaves its dialogs hidden and the back-key stack
    // empty, so the count of two holds again in the second.
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "plain");
        log.clear();
        auto [older, newer] = OpenTwo(animated);
        ASSERT_EQ(back->ActionCount(), 2u);
        BackKey();
        // Lets the 0.2 second closing finish, so that the manager accepts the next key; the plain
        // dialog has closed already.
        Frames(30);
        EXPECT_EQ(back->ActionCount(), 1u);
        EXPECT_FALSE(newer->gameObject()->activeSelf());
        EXPECT_TRUE(older->gameObject()->activeSelf());
        BackKey();
        Frames(30);
        EXPECT_EQ(back->ActionCount(), 0u);
        EXPECT_EQ(log, (std::vector<std::string>{"Older opened", "Newer opened", "Newer closed", "Older closed"}));
    }
}

// Two dialogs open; the older one is closed from code (a timer, a result): it takes its own back-key
// action off, the newer dialog's stays, a second close does nothing, and input comes back.
TEST_F(AnimationDialogTest, ClosingAnOlderDialogFromCodeRemovesOnlyItsOwnBackAction) {
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "plain");
        log.clear();
        auto [older, newer] = OpenTwo(animated);
        ASSERT_EQ(back->ActionCount(), 2u);

        older->Close();
        Frames(30);
        // If this second call took an action off again, it would be the newer dialog's, and the
        // count below would drop to 0. The log also shows a single close for the older dialog.
        older->Close();  // again: already closed
        Frames(30);
        EXPECT_EQ(back->ActionCount(), 1u);
        EXPECT_FALSE(older->gameObject()->activeSelf());
        EXPECT_TRUE(newer->gameObject()->activeSelf());
        EXPECT_TRUE(events->enabled()) << "input is back once the older dialog has closed";
        EXPECT_TRUE(back->IsEnable());

        // This works only if the action left on the stack belongs to the newer dialog and not to
        // the closed one.
        BackKey();  // closes the newer one, the one still shown
        Frames(30);
        EXPECT_FALSE(newer->gameObject()->activeSelf());
        EXPECT_EQ(back->ActionCount(), 0u);
        EXPECT_TRUE(events->enabled());
        EXPECT_TRUE(back->IsEnable());
        EXPECT_EQ(log, (std::vector<std::string>{"Older opened", "Newer opened", "Older closed", "Newer closed"}));
    }
}

TEST_F(AnimationDialogTest, ButtonDialogWiresTheOutsideAreaAndEachButton) {
    auto* go = Box("Dialog", {0, 0}, {750, 1334});
    auto* d = go->AddComponent<MyLib::AnimationButtonDialog>();
    auto* outside = go->AddComponent<Engine::Button>();
    d->_outsideCloseButton = outside;
    std::vector<std::string> calls;
    for (int i = 0; i < 2; ++i) {
        auto* b = Box("B" + std::to_string(i), {0, 0}, {10, 10}, go);
        b->AddComponent<Engine::Button>();
        d->_buttons.push_back(b->AddComponent<MyLib::AnimationButton>());
    }
    // Two buttons need two actions. The mismatch throws, and the same dialog can still be
    // initialised properly afterwards.
    EXPECT_THROW(d->Init(events, [] {}, {[] {}}), std::invalid_argument);  // one action short
    d->Init(events, [&] { calls.push_back("outside"); }, {[&] { calls.push_back("b0"); }, [&] { calls.push_back("b1"); }});
    outside->onClick.Invoke();
    d->_buttons[1]->OnClick();
    // Actions are matched to buttons by index, and each ran once, so the failed Init left no extra
    // listener behind.
    EXPECT_EQ(calls, (std::vector<std::string>{"outside", "b1"}));
}
