/*
 * Exercises the fade, time-scale, scene-loading and single-instance components inside a running
 * engine world. The tests put components on game objects and move time on by hand with Frames,
 * because fades, step easing and scene loads show their results only after frames have run. Time
 * scale, physics step and the loaded scenes are global, so a test sets the values it depends on
 * before it measures. Where a fade's flags must be in place before it wakes, the component is
 * added to an inactive object that is activated afterwards.
 */
#include "EngineFixture.h"
#include "engine/app/Log.h"
#include "engine/core/Layers.h"
#include "engine/core/Registry.h"
#include "common/CommonDefine.h"
#include "flow/FadeManager.h"
#include "flow/GameContainer.h"
#include "common/TimeManager.h"
#include "common/TransitionManager.h"

using Project::Common::FadeManager;
using Project::Common::TimeManager;
using Project::Common::TransitionManager;
using Project::Game::CommonDefine;
using Project::Game::Container::GameContainer;

class FlowTest : public EngineFixture {};

TEST_F(FlowTest, MissingSingletonLogsItsFullTypeNameAndYieldsNothing) {
    Engine::LogCapture log;
    EXPECT_EQ(GameContainer::Instance(), nullptr);
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Lines()[0].text, "Project.Game.Container.GameContainer is nothing.");
    // Emptied so that the zero below counts only what ExistsInstance logs: asking whether an
    // instance exists is silent, while fetching a missing one is an error.
    log.Clear();
    EXPECT_FALSE(GameContainer::ExistsInstance());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(FlowTest, SingletonIsFoundLazilyAndForgottenWhenDestroyed) {
    auto* go = Engine::GameObject::Create("Container");
    auto* c = go->AddComponent<GameContainer>();
    EXPECT_EQ(GameContainer::Instance(), c);
    Engine::World::DestroyImmediate(go);
    Engine::LogCapture log;
    EXPECT_EQ(GameContainer::Instance(), nullptr);
    // The failed lookup just before must not be remembered, or this new instance would never be
    // found.
    auto* again = Engine::GameObject::Create("Container2")->AddComponent<GameContainer>();
    EXPECT_EQ(GameContainer::Instance(), again);
}

TEST_F(FlowTest, SecondFadeManagerRemovesItselfAndTheFirstStays) {
    auto* first = Engine::GameObject::Create("A")->AddComponent<FadeManager>();
    auto* secondGo = Engine::GameObject::Create("B");
    secondGo->AddComponent<FadeManager>();
    Frames(1);
    EXPECT_EQ(FadeManager::Instance(), first);
    // Only the surplus component goes; its game object stays alive and can still be queried.
    EXPECT_EQ(secondGo->GetComponent<FadeManager>(), nullptr);
}

TEST_F(FlowTest, FadeInFinishesOnRealTimeEvenWhileGameTimeIsFrozen) {
    auto* fade = Engine::GameObject::Create("Fade")->AddComponent<FadeManager>();
    // A fade with default settings covers the screen and counts as fading as soon as it is added,
    // before a frame has run.
    EXPECT_TRUE(fade->IsFade());
    EXPECT_TRUE(fade->IsFading());
    Frames(1);
    EXPECT_FLOAT_EQ(fade->FadeAlpha(), 1) << "held covered until the automatic fade-in starts";
    Frames(1);  // the automatic fade-in begins; a new FadeIn restarts it
    std::vector<std::string> order;
    fade->onFadeInEnd.AddListener([&] { order.push_back("onFadeInEnd"); });
    fade->FadeIn(0.5f, [&] { order.push_back("callback"); });
    // With the scale at 0 game time no longer advances, so only real time can finish this fade. 14
    // frames of 1/30 s make about 0.467 s, short of the 0.5 s asked for; the 15th reaches it.
    Engine::Time::setTimeScale(0);
    Frames(14, 1.0 / 30);
    EXPECT_TRUE(fade->IsFade());
    Frames(1, 1.0 / 30);
    EXPECT_FALSE(fade->IsFade());
    EXPECT_FALSE(fade->IsFading());
    // Listeners of the event run before the callback handed to FadeIn, and each runs once.
    EXPECT_EQ(order, (std::vector<std::string>{"onFadeInEnd", "callback"}));
}

TEST_F(FlowTest, FadeOutCoversTheScreenWithTheGivenColour) {
    auto* go = Engine::GameObject::Create("Fade");
    // On an active object the fade would wake inside AddComponent and cover the screen before
    // isAutoFadeIn could be cleared.
    go->SetActive(false);
    auto* fade = go->AddComponent<FadeManager>();
    fade->isAutoFadeIn = false;
    go->SetActive(true);
    EXPECT_FALSE(fade->IsFade());
    bool done = false;
    fade->FadeOut(0.25f, [&] { done = true; }, Engine::Color{1, 1, 1, 1});
    // 15 frames of 1/60 s are exactly the 0.25 s of the fade, so the callback and full cover are
    // due by the last of them.
    Frames(15, 1.0 / 60);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(fade->FadeAlpha(), 1);
    EXPECT_EQ(fade->fadeColor, (Engine::Color{1, 1, 1, 1}));
}

struct StepCase {
    // How far along the easing curve the change starts: 0 runs it from the beginning, 1 puts the
    // step at its target at once.
    float beginRate;
    double realSeconds;
    float expectedStep;
};

class TimeStepEasing : public EngineFixture, public testing::WithParamInterface<StepCase> {};

TEST_P(TimeStepEasing, PhysicsStepEasesOutTowardsDefaultTimesScale) {
    Engine::Time::setFixedDeltaTime(0.02f);
    auto* tm = Engine::GameObject::Create("Time")->AddComponent<TimeManager>();
    tm->beginRate = GetParam().beginRate;
    tm->ChangeTimeScale(0.1f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.1f);
    // Adding 0.5 rounds to the nearest frame count; plain truncation could lose a frame when the
    // quotient lands just under a whole number.
    const int frames = static_cast<int>(GetParam().realSeconds / 0.05 + 0.5);
    Frames(frames, 0.05);
    EXPECT_NEAR(Engine::Time::fixedDeltaTime(), GetParam().expectedStep, 1e-6);
}

// Ease-out cubic from 0.02 to 0.002 over one second: 0.002 + 0.018 × (1 − e(f)).
INSTANTIATE_TEST_SUITE_P(Cases, TimeStepEasing,
                         testing::Values(StepCase{0, 0.0, 0.02f}, StepCase{0, 0.5, 0.00425f}, StepCase{0, 1.0, 0.002f},
                                         StepCase{1, 0.0, 0.002f}, StepCase{1, 0.5, 0.002f}));

TEST_F(FlowTest, StopFreezesAndResetRestoresScaleAndEasesTheStepBack) {
    Engine::Time::setFixedDeltaTime(0.02f);
    auto* tm = Engine::GameObject::Create("Time")->AddComponent<TimeManager>();
    tm->ChangeTimeScale(0.1f);
    // 20 frames of 0.05 s complete the one-second easing, so Stop is tried on a settled step.
    Frames(20, 0.05);
    EXPECT_NEAR(Engine::Time::fixedDeltaTime(), 0.002f, 1e-6);
    tm->Stop();
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_NEAR(Engine::Time::fixedDeltaTime(), 0.002f, 1e-6) << "Stop leaves the step alone";
    tm->Reset();
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    Frames(10, 0.05);
    // Halfway back only a loose lower bound is asked for; the exact value is checked once the full
    // second has passed.
    EXPECT_GT(Engine::Time::fixedDeltaTime(), 0.01f);
    Frames(10, 0.05);
    EXPECT_NEAR(Engine::Time::fixedDeltaTime(), 0.02f, 1e-6);
}

TEST_F(FlowTest, LayerIndexIsAskedOnce) {
    // The cached index is static and may be filled already, in which case no lookup would be
    // counted.
    CommonDefine::ResetCache();
    const int before = Engine::Layers::lookupCount();
    int car = CommonDefine::LayerIndexCar();
    EXPECT_EQ(CommonDefine::LayerIndexCar(), car);
    // The counter is a running total, so the difference is what matters. It is taken before the
    // test calls NameToLayer itself, which keeps that call out of the count.
    EXPECT_EQ(Engine::Layers::lookupCount() - before, 1);
    EXPECT_EQ(car, Engine::Layers::NameToLayer("Car"));
    EXPECT_GE(car, 0);
}

TEST_F(FlowTest, AdditiveScenesAreListedOnceLoadedAndRemovedOnUnload) {
    auto* tm = Engine::GameObject::Create("Transition")->AddComponent<TransitionManager>();
    // LoadScene replaces the current scene, and the manager has to outlive it to be asked
    // afterwards.
    Engine::World::Get().DontDestroyOnLoad(tm->gameObject());
    using Project::Game::GameScenes;
    tm->LoadScene(GameScenes::Main);
    Frames(1);
    tm->LoadSceneAdditive(GameScenes::Main);  // any existing scene will do as a dialog here
    // Main was already requested as the base scene, yet Exists is false: it answers for scenes
    // loaded on top, and only once their load has finished.
    EXPECT_FALSE(tm->Exists(GameScenes::Main));
    Frames(2);
    EXPECT_TRUE(tm->Exists(GameScenes::Main));
    bool unloaded = false;
    tm->UnloadScene(GameScenes::Main, [&] { unloaded = true; });
    Frames(2);
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(tm->Exists(GameScenes::Main));
}

// isAwakeFade covers the screen from the first frame, without fading in by itself.
TEST_F(FlowTest, AwakeFadeStartsCoveredAndStaysSoUntilAsked) {
    for (bool awakeFade : {false, true}) {
        SCOPED_TRACE(awakeFade ? "isAwakeFade" : "plain");
        auto* go = Engine::GameObject::Create("Fade");
        go->SetActive(false);
        auto* fade = go->AddComponent<FadeManager>();
        fade->isAutoFadeIn = false;
        fade->isAwakeFade = awakeFade;
        go->SetActive(true);
        EXPECT_EQ(fade->IsFade(), awakeFade);
        Frames(60);
        EXPECT_EQ(fade->IsFade(), awakeFade);
        EXPECT_FALSE(fade->IsFading());
        // Must go before the next round, since a second FadeManager removes itself while the first
        // is alive.
        Engine::World::DestroyImmediate(go);
    }
}

// FadeOutToTransition loads the scene once the screen is covered, not before.
TEST_F(FlowTest, FadeOutToTransitionLoadsTheSceneWhenCovered) {
    auto* go = Engine::GameObject::Create("Fade");
    go->SetActive(false);
    auto* fade = go->AddComponent<FadeManager>();
    fade->isAutoFadeIn = false;
    go->SetActive(true);
    // The fade has to survive the very load it triggers, because its alpha is read afterwards.
    Engine::World::Get().DontDestroyOnLoad(go);
    std::vector<std::string> loaded;
    Engine::World::Get().onSceneLoaded = [&](const std::string& name) { loaded.push_back(name); };
    fade->FadeOutToTransition(0.5f, "Main");
    Frames(20);
    EXPECT_TRUE(loaded.empty()) << "still fading";
    EXPECT_GT(fade->FadeAlpha(), 0.5f);
    Frames(20);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Main"}));
    EXPECT_FLOAT_EQ(fade->FadeAlpha(), 1);
    // The handler holds a reference to the local list, so it is detached before that list goes out
    // of scope.
    Engine::World::Get().onSceneLoaded = nullptr;
}

// A general reset unloads the dialogs loaded on top (newest first) and keeps the ones marked for manual
// unloading only.
TEST_F(FlowTest, ResetSceneUnloadsAllButTheManualOnlyScenes) {
    auto* tm = Engine::GameObject::Create("Transition")->AddComponent<TransitionManager>();
    Engine::World::Get().DontDestroyOnLoad(tm->gameObject());
    using Project::Game::GameScenes;
    using Project::Game::SceneType;
    tm->LoadSceneAdditive(GameScenes::Main, SceneType::ManualUnloadOnly);
    tm->LoadSceneAdditive(GameScenes::SkinDialog, SceneType::Default);
    Frames(3);
    ASSERT_TRUE(tm->Exists(GameScenes::Main));
    ASSERT_TRUE(tm->Exists(GameScenes::SkinDialog));
    tm->_ResetScene();
    Frames(3);
    EXPECT_FALSE(tm->Exists(GameScenes::SkinDialog));
    // Checked in the world as well as in the manager, so that its list and the scenes really
    // loaded cannot drift apart.
    EXPECT_EQ(Engine::World::Get().GetSceneByName("SkinDialog"), nullptr);
    EXPECT_TRUE(tm->Exists(GameScenes::Main));
    EXPECT_NE(Engine::World::Get().GetSceneByName("Main"), nullptr);
}
