// The game manager's rules of play, through the real game: strokes drawn on the drawing panel with the
// pointer, the HUD's stage label and progress bar, the order of fail and goal.
#include "driver/GameDriver.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/time/Time.h"
#include "flow/GameContainer.h"
#include "persistence/GameDataManager.h"

#include <gtest/gtest.h>

using Engine::Vector2;
using Project::Game::CarState;
using Project::Game::GameState;

namespace {

// A straight stroke of `length` world units along +x, in 0.1 steps.
std::vector<Vector2> Line(float length) {
    std::vector<Vector2> points;
    const int steps = static_cast<int>(length / 0.1f);
    for (int i = 0; i <= steps; ++i) points.emplace_back(0.1f * static_cast<float>(i), 0.0f);
    if (points.back().x < length) points.emplace_back(length, 0.0f);
    return points;
}

// Plays until the car drives on its wheels on the ground (it may take a stroke).
bool UntilDrawable(GameDriver& game) {
    return game.RunUntil([&] { return game.TheCar() && game.TheCar()->IsDrawable(); }, 600) >= 0;
}

struct ThrowAwayCase {
    float length;   // world units
    bool accepted;  // drives the car (else thrown away)
};

class StrokeLengthTest : public testing::TestWithParam<ThrowAwayCase> {};

// Strokes shorter than one unit are thrown away; from one unit on they drive the car.
TEST_P(StrokeLengthTest, StrokesUnderOneUnitAreThrownAway) {
    GameDriver game({.stageFile = "Flat.json"});
    ASSERT_TRUE(game.StartPlay());
    ASSERT_TRUE(UntilDrawable(game));
    game.DrawStroke(Line(GetParam().length), 2);
    const auto* stroke = game.Last("stroke");
    ASSERT_NE(stroke, nullptr);
    EXPECT_NEAR((*stroke)["length"].get<float>(), GetParam().length, 0.002f);
    EXPECT_EQ((*stroke)["accepted"], GetParam().accepted);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f) << "slow motion ends with the stroke";
    EXPECT_EQ(game.TheCar()->state != CarState::Move, GetParam().accepted) << "an accepted stroke stretches the car";
}

INSTANTIATE_TEST_SUITE_P(Boundary, StrokeLengthTest,
                         testing::Values(ThrowAwayCase{0.5f, false}, ThrowAwayCase{0.99f, false},
                                         ThrowAwayCase{1.01f, true}, ThrowAwayCase{3.0f, true}));

class GameManagerPlayTest : public testing::Test {};

// The stroke ends by itself in the frame its length reaches the limit, with the finger still down; the
// length it ends with is over the limit by no more than the finger travelled in that frame.
TEST_F(GameManagerPlayTest, AStrokeEndsByItselfAtTheLengthLimit) {
    GameDriver game({.stageFile = "Flat.json"});
    ASSERT_TRUE(game.StartPlay());
    ASSERT_TRUE(UntilDrawable(game));
    const float limit = game.Manager()->maxDrawLength;
    // A zigzag inside the panel: 3 units out and back, the finger moving 0.5 units a frame.
    std::vector<Vector2> zigzag;
    for (int i = 0; i <= 120; ++i) {
        const float along = 0.5f * static_cast<float>(i);
        const float phase = std::fmod(along, 6.0f);
        zigzag.emplace_back(phase <= 3.0f ? phase : 6.0f - phase, 0.01f * static_cast<float>(i));
    }
    game.DrawStroke(zigzag, 1, /*lift=*/false);
    ASSERT_EQ(game.Count("stroke"), 1) << "ended once, before the finger lifts";
    const float length = (*game.Last("stroke"))["length"].get<float>();
    EXPECT_GE(length, limit);
    EXPECT_LT(length, limit + 0.51f);
    EXPECT_FALSE(game.Manager()->Stroke().IsOpen());
    GameDriver::PointerUp(game.DrawAreaPoint());
    game.Frames(1);
    EXPECT_EQ(game.Count("stroke"), 1) << "the late release does nothing";
}

// A press on the panel starts no stroke while the car is still stretching along the last one, nor
// while it waits to respawn after a fall.
TEST_F(GameManagerPlayTest, PressesAreIgnoredWhileTheCarMayNotDraw) {
    {
        GameDriver game({.stageFile = "Flat.json"});
        ASSERT_TRUE(game.StartPlay());
        ASSERT_TRUE(UntilDrawable(game));
        game.DrawStroke(Line(4.0f), 4);
        ASSERT_NE(game.TheCar()->state, CarState::Move) << "the car stretches along the stroke";
        GameDriver::PointerDown(game.DrawAreaPoint());
        game.Frames(2);
        EXPECT_FALSE(game.Manager()->Stroke().IsOpen());
        EXPECT_EQ(game.Count("stroke"), 1);
    }
    {
        GameDriver game({.stageFile = "Pit.json"});
        ASSERT_TRUE(game.StartPlay());
        ASSERT_GE(game.RunUntil(GameState::Fail, 1200), 0);
        game.Manager()->DrawArea()->SetActive(true);  // even a shown panel takes no stroke now
        GameDriver::PointerDown(game.DrawAreaPoint());
        game.Frames(2);
        EXPECT_FALSE(game.Manager()->Stroke().IsOpen());
        EXPECT_EQ(game.Count("stroke"), 0);
    }
}

// Falling below the stage and passing the goal in the same frame is a failure.
TEST_F(GameManagerPlayTest, AFailInTheSameFrameAsTheGoalWins) {
    GameDriver game({.stageFile = "FailAndGoal.json"});
    ASSERT_TRUE(game.StartPlay());
    game.Frames(2);
    EXPECT_EQ(game.State(), GameState::Fail);
    EXPECT_EQ(game.Count("sdk", "notice", "level_completed"), 0);
    EXPECT_EQ(game.Count("sdk", "notice", "level_failed"), 1);
}

// The stage label shows the stage number; the progress bar follows the car's front towards the goal
// and is full at the goal.
TEST_F(GameManagerPlayTest, StageLabelAndProgressBarFollowThePlay) {
    GameDriver game({.stageFile = "Flat.json", .stageNumber = 7});
    ASSERT_TRUE(game.StartPlay());
    auto* gm = game.Manager();
    ASSERT_NE(gm->stageText.get(), nullptr);
    ASSERT_NE(gm->progressImage.get(), nullptr);
    EXPECT_EQ(gm->stageText->text, "7");
    float last = -1;
    for (int i = 0; i < 5; ++i) {
        game.Frames(60);
        const float expected = game.TheCar()->FrontPosition().x / gm->Stage()->GoalPosition().x;
        EXPECT_NEAR(gm->progressImage->fillAmount, std::clamp(expected, 0.0f, 1.0f), 0.02f);
        EXPECT_GE(gm->progressImage->fillAmount, last);
        last = gm->progressImage->fillAmount;
    }
    EXPECT_GT(last, 0.0f);
    ASSERT_GE(game.RunUntil(GameState::Goal, 60 * 60), 0);
    EXPECT_FLOAT_EQ(gm->progressImage->fillAmount, 1.0f);
}

// On the tutorial stage, the stroke that starts while the drawing tutorial is shown closes it instead of
// slowing time (the tutorial has already slowed it).
TEST_F(GameManagerPlayTest, AStrokeStartingDuringTheTutorialClosesIt) {
    GameDriver game({.stageNumber = 1});
    ASSERT_TRUE(game.StartPlay());
    auto* container = game.Manager()->gameContainer.get();
    ASSERT_NE(container, nullptr);
    ASSERT_GE(game.RunUntil([&] { return container->IsOpenTutorial() && game.TheCar()->IsDrawable(); }, 3000), 0)
        << "the first stage opens its drawing tutorial";
    const float scale = Engine::Time::timeScale();
    GameDriver::PointerDown(game.DrawAreaPoint());
    game.Frames(1);
    EXPECT_TRUE(game.Manager()->Stroke().IsOpen());
    EXPECT_FALSE(container->IsOpenTutorial());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), scale);
    GameDriver::PointerUp(game.DrawAreaPoint());
    game.Frames(1);
}

}  // namespace

#include "common/TransitionManager.h"
#include "engine/core/World.h"
#include "engine/gui/EventSystem.h"
#include "flow/Director.h"
#include "progression/SkinDialog.h"

namespace {

// The director holds the application's UI input dispatcher (the game scene's, found again after each
// reload) and the skin dialog blocks the one it holds while it opens.
TEST(DirectorTest, UiInputIsTheDispatcherTheSkinDialogBlocks) {
    GameDriver game;
    ASSERT_GE(game.RunUntil(GameState::Title), 0);
    auto* director = Project::Common::Director::Instance();
    ASSERT_NE(director, nullptr);
    Engine::EventSystem* scene = Engine::EventSystem::current();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(director->UiInput(), scene);

    auto* other = Engine::GameObject::Create("OtherInput")->AddComponent<Engine::EventSystem>();
    director->SetUiInput(other);
    Project::Game::SkinDialog::OpenDialog(nullptr);
    EXPECT_FALSE(other->enabled()) << "blocked while the dialog opens";
    EXPECT_TRUE(scene->enabled());
    game.Frames(120);
    EXPECT_TRUE(other->enabled()) << "given back once the dialog is open";
}

}  // namespace
