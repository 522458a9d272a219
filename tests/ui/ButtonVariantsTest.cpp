// The scroll-view and slide-in variants of the animated button, and the two colour followers.
#include "EngineFixture.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/RenderDevice.h"
#include "ui/CutInButton.h"
#include "ui/ScrollViewAnimationButton.h"
#include "ui/SyncButtonColor.h"
#include "ui/SyncButtonPressedColor.h"

#include <memory>

namespace {

// Takes drags, as a scroll view does.
class DragTaker : public Engine::Component, public Engine::IBeginDragHandler, public Engine::IDragHandler, public Engine::IEndDragHandler {
public:
    // Counts drag starts only, so one gesture adds at most one however many moves it has.
    int drags = 0;
    void OnBeginDrag(Engine::PointerEventData&) override { ++drags; }
    void OnDrag(Engine::PointerEventData&) override {}
    void OnEndDrag(Engine::PointerEventData&) override {}
};

}  // namespace

// Each test gets its own headless device, a canvas for the boxes and an event system that turns
// injected input into pointer events. Tests build buttons with Box, then drive them with Gesture,
// with tweened frames or by calling the handlers directly.
class ButtonVariantsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // This size puts the middle of the screen at (375, 667), the point Gesture presses.
        device = Engine::RenderDevice::CreateHeadless(750, 1334);
        canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }
    void TearDown() override {
        // The base teardown runs while the device still exists; the device is released last.
        EngineFixture::TearDown();
        device.reset();
    }
    // The parent must not be null, since its transform is taken at once. The Image gives the box a
    // graphic whose colour the tint tests read back.
    Engine::GameObject* Box(const std::string& name, Engine::Vector2 size, Engine::GameObject* parent) {
        auto* go = Engine::GameObject::Create(name, &parent->transform());
        auto* rt = go->AddComponent<Engine::RectTransform>();
        rt->sizeDelta = size;
        go->AddComponent<Engine::Image>();
        return go;
    }
    // Down, move and up are injected in separate frames, so each is dispatched before the next
    // arrives. A travel of 0 still sends a move, to the same point, which must count as a tap. The
    // travel is vertical, in screen pixels.
    void Gesture(float travel) {
        const Engine::Vector2 c(375, 667);
        Engine::Input::Inject({Engine::InputEventType::PointerDown, c});
        Frames(1);
        Engine::Input::Inject({Engine::InputEventType::PointerMove, c + Engine::Vector2(0, travel)});
        Frames(1);
        Engine::Input::Inject({Engine::InputEventType::PointerUp, c + Engine::Vector2(0, travel)});
        Frames(2);
    }
    std::unique_ptr<Engine::RenderDevice> device;
    Engine::GameObject* canvas = nullptr;
};

TEST_F(ButtonVariantsTest, InAScrollViewATapClicksAndASwipeScrolls) {
    auto* list = Box("List", {600, 600}, canvas);
    auto* taker = list->AddComponent<DragTaker>();
    auto* go = Box("Item", {300, 120}, list);
    go->AddComponent<Engine::Button>();
    auto* item = go->AddComponent<MyLib::ScrollViewAnimationButton>();
    int clicks = 0;
    item->Init([&] { ++clicks; }, true);
    Frames(1);
    Gesture(0);
    EXPECT_EQ(clicks, 1);
    // The swipe starts on the same item, yet the click count stays at 1 and the parent list sees
    // the drag begin. A total of one drag also shows that the tap before it began none.
    Gesture(80);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taker->drags, 1);
}

TEST_F(ButtonVariantsTest, SlideInReturnsToTheFirstPlaceAndFadesIn) {
    auto* go = Box("Banner", {300, 120}, canvas);
    // This position, set before the variant is added and initialised, is where both slide-ins
    // below must end.
    go->GetComponent<Engine::RectTransform>()->anchoredPosition = {0, -200};
    go->AddComponent<Engine::Button>();
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    auto* b = go->AddComponent<MyLib::CutInButton>();
    b->_fadeAlphaGroup = group;
    b->Init([] {});
    // The out position works as an offset from the first place: (0, -200) plus (800, 0) gives the
    // (800, -200) expected below.
    b->SetOutPosition({800, 0});
    group->alpha = 0;
    EXPECT_EQ(b->CurrentPosition(), Engine::Vector2(800, -200));
    int done = 0;
    b->CutInAlpha(0.5f, Engine::Ease::OutCubic, [&] { ++done; });
    EXPECT_FALSE(b->IsEnabled());
    // 15 frames of 1/60 s are 0.25 s, half of the slide. OutCubic at one half gives 1 - 0.5^3 =
    // 0.875, well over the 0.5 checked.
    Frames(15, 1.0 / 60.0);
    EXPECT_GT(group->alpha, 0.5f);  // eased: more than half way at half time
    // This makes 31 frames in all, one more than the 30 that 0.5 s needs, so rounding in the
    // summed time cannot leave the slide unfinished.
    Frames(16, 1.0 / 60.0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(b->CurrentPosition(), Engine::Vector2(0, -200));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    // The slide out gets 10 of its 30 frames before CutIn replaces it. The counter tells the
    // callbacks apart: 1 from before plus 10 from CutIn is 11, and a completed slide out would
    // have made it 12.
    b->CutOut({0, -300}, 0.5f, Engine::Ease::Linear, [&] { ++done; });
    Frames(10, 1.0 / 60.0);
    b->CutIn(0.2f, Engine::Ease::Linear, [&] { done += 10; });  // the slide out never completes
    Frames(20, 1.0 / 60.0);
    EXPECT_EQ(done, 11);
    EXPECT_EQ(b->CurrentPosition(), Engine::Vector2(0, -200));
}

// The expected tint is the label's own colour multiplied by the disabled colour, channel by
// channel: 1, 0.5, 0.25, 1 times 0.5 gives 0.5, 0.25, 0.125, 0.5. With no transition the label
// must keep its colour although the button is disabled.
TEST_F(ButtonVariantsTest, ChildGraphicsFollowTheDisabledTintOnlyOnAColourTintButton) {
    struct Case {
        Engine::SelectionTransition transition;
        Engine::Color expected;
    };
    const Engine::Color label(1, 0.5f, 0.25f, 1);
    const Case cases[] = {
        {Engine::SelectionTransition::ColorTint, {0.5f, 0.25f, 0.125f, 0.5f}},
        {Engine::SelectionTransition::None, label},
    };
    for (const auto& k : cases) {
        auto* go = Box("Button", {300, 120}, canvas);
        auto* button = go->AddComponent<Engine::Button>();
        button->transition = k.transition;
        button->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
        auto* text = Box("Label", {200, 60}, go)->GetComponent<Engine::Image>();
        text->color = label;
        go->AddComponent<MyLib::SyncButtonColor>();
        Frames(1);
        button->interactable = false;
        // 0.2 s gives a fading tint time to settle before the colour is read.
        Frames(12, 1.0 / 60.0);
        EXPECT_NEAR(text->color.r, k.expected.r, 1e-4);
        EXPECT_NEAR(text->color.a, k.expected.a, 1e-4);
        button->interactable = true;
        Frames(12, 1.0 / 60.0);
        // Enabling the button again must bring back the label's original green of 0.5, not white,
        // so the follower has to keep the colour it started from.
        EXPECT_NEAR(text->color.g, label.g, 1e-4);
    }
}

TEST_F(ButtonVariantsTest, ChildGraphicsDarkenWhilePressedAndComeBackOnRelease) {
    auto* go = Box("Button", {300, 120}, canvas);
    auto* button = go->AddComponent<Engine::Button>();
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    auto* icon = Box("Icon", {80, 80}, go)->GetComponent<Engine::Image>();
    auto* sync = go->AddComponent<MyLib::SyncButtonPressedColor>();
    Frames(1);
    // The handlers are called directly on the follower, so this test depends on neither hit
    // testing nor event dispatch.
    Engine::PointerEventData e;
    sync->OnPointerDown(e);
    Frames(10, 1.0 / 60.0);
    EXPECT_NEAR(icon->color.r, 0.5f, 1e-4);
    // Leaving while still held already restores the colour. The release comes afterwards, outside
    // the button, so the later enter finds no press to show.
    sync->OnPointerExit(e);
    Frames(10, 1.0 / 60.0);
    EXPECT_NEAR(icon->color.r, 1.0f, 1e-4);
    sync->OnPointerUp(e);
    sync->OnPointerEnter(e);  // not pressed any more: nothing
    Frames(10, 1.0 / 60.0);
    EXPECT_NEAR(icon->color.r, 1.0f, 1e-4);
}
