/*
 * Checks the looping sound and the vibration pulses that accompany drawing. BeginDraw starts both,
 * each frame then reports through Drawing whether the stroke grew, and EndDraw silences the loop.
 * Sound is observed through the GameSoundManager, vibration through a fake native bridge that
 * records the pulses.
 */
#include "car/DrawSE.h"

#include "../feedback/FeedbackFixture.h"
#include "device/FakeNativeBridge.h"
#include "device/NativeUtils.h"
#include "feedback/GameSoundManager.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"

using Project::Game::DrawSE;
using Project::Game::GameSe;

class DrawSETest : public FeedbackTesting::FeedbackFixture {
protected:
    void SetUp() override {
        FeedbackFixture::SetUp();
        Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
        phone = std::make_shared<MyLib::FakeNativeBridge>();
        // The bridge is shared by the whole program, so the old one is kept and put back in
        // TearDown.
        previous = MyLib::NativeUtils::SetBridge(phone);
        auto* app = Engine::GameObject::Create("DontDestroyObject");
        app->AddComponent<MyLib::SoundManager>();
        app->AddComponent<MyLib::VibrationManager>();
        sound = Engine::GameObject::Create("GameContainer")->AddComponent<Project::Game::GameSoundManager>();
    }
    void TearDown() override {
        MyLib::NativeUtils::SetBridge(previous);
        FeedbackFixture::TearDown();
    }
    // One frame of drawing: the frame loop runs, then the stroke step reports growth or not.
    void Draw(DrawSE& se, bool grew) {
        Frames(1);
        se.Drawing(grew);
    }
    size_t Pulses() const { return phone->vibrations().size(); }
    std::shared_ptr<MyLib::FakeNativeBridge> phone;
    std::shared_ptr<MyLib::NativeBridge> previous;
    Project::Game::GameSoundManager* sound = nullptr;
};

// BeginDraw gives the first pulse itself, and the interval runs from there. By the 61st frame more
// than a second has passed, so the result does not hinge on rounding at exactly 60.
TEST_F(DrawSETest, LoopPlaysWhileGrowingAndPulsesAtMostOncePerInterval) {
    DrawSE se(sound, 1.0f);
    se.BeginDraw();
    EXPECT_TRUE(sound->IsPlayLoopSe(GameSe::Draw));
    EXPECT_EQ(Pulses(), 1u);
    for (int i = 0; i < 59; ++i) Draw(se, true);  // just under one second of growth
    EXPECT_EQ(Pulses(), 1u);
    Draw(se, true);
    Draw(se, true);
    EXPECT_EQ(Pulses(), 2u) << "the next pulse once the interval has passed";
}

TEST_F(DrawSETest, SoundStopsAfterAPauseAndGrowthAfterItPulsesAtOnce) {
    DrawSE se(sound, 1.0f);
    se.BeginDraw();
    Draw(se, true);
    for (int i = 0; i < 8; ++i) Draw(se, false);  // 0.133 s without growth
    EXPECT_TRUE(sound->IsPlayLoopSe(GameSe::Draw));
    Draw(se, false);  // 0.15 s
    EXPECT_FALSE(sound->IsPlayLoopSe(GameSe::Draw));
    const size_t before = Pulses();
    // Only about 0.18 s have passed since the first pulse, far less than the interval of 1 s, so
    // it is the pause that allows this one.
    Draw(se, true);
    EXPECT_TRUE(sound->IsPlayLoopSe(GameSe::Draw));
    EXPECT_EQ(Pulses(), before + 1);
    se.EndDraw();
    EXPECT_FALSE(sound->IsPlayLoopSe(GameSe::Draw));
}

// Nine frames are 0.15 s of real time but only 0.015 s of game time, so the loop stops in time
// only if the pause is measured unscaled.
TEST_F(DrawSETest, SlowMotionDoesNotStretchTheTimers) {
    DrawSE se(sound, 1.0f);
    se.BeginDraw();
    Engine::Time::setTimeScale(0.1f);
    for (int i = 0; i < 9; ++i) Draw(se, false);
    EXPECT_FALSE(sound->IsPlayLoopSe(GameSe::Draw));
}
