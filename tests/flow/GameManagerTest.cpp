/*
 * Runs the real game on small stage files and checks how its manager moves between states, ends
 * strokes, fails and respawns the car, pauses, reloads a stage and restores settings. A test calls
 * Start, waits with RunUntil for a state or condition, then acts through the manager, the pointer
 * or the HUD and steps frames so the game can react. Results are read both from live objects and
 * from the event log, which the driver searches by event name and field. The driver owns the
 * running game, and a stage reload replaces the manager, so objects are looked up again after each
 * reload.
 */
#include "driver/GameDriver.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/InputRecording.h"
#include "engine/time/Time.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "flow/GameManager.h"
#include "progression/PauseDialog.h"
#include "progression/SettingsDialog.h"
#include "progression/UiManager.h"
#include "stage/Coin.h"
#include "ui/AnimationButton.h"
#include "ui/Slider.h"
#include "ui/ToggleSwitch.h"
#include "persistence/GameDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>

using Project::Game::GameDataManager;
using Project::Game::GameManager;
using Project::Game::GameState;

// The real game, headless, on a small stage file from tests/data/stages, driven by the game driver.
class GameManagerTest : public testing::Test {
protected:
    // Starts the game on `stageFile`; `dataDir`: a save folder to start again on (a restart).
    void Start(const std::string& stageFile, const std::filesystem::path& dataDir = {}) {
        // The old driver must be gone before the next one is built. Assigning the new pointer
        // alone would construct the second game first and destroy the first one afterwards.
        game.reset();
        GameDriver::Options options;
        options.stageFile = stageFile;
        options.dataDir = dataDir;
        game = std::make_unique<GameDriver>(options);
        // A failed ASSERT returns from this helper only, which is why it must return void. The
        // calling test still goes on to its own next line.
        ASSERT_TRUE(game->Started());
    }
    // Looked up on each call because a scene reload destroys the manager. A raw pointer kept from
    // before a reload would dangle.
    GameManager* Manager() const { return game->Manager(); }
    Project::Game::UiManager* Hud() const { return Manager()->gameContainer->Ui(); }
    // Plays until the car drives and can take a stroke.
    void PlayUntilDrawable() {
        // OnPlay is called directly instead of tapping the title, so tests of later behaviour do
        // not depend on the title's input. RunUntil gives the number of frames waited, or a
        // negative number when the limit runs out. The 300 frames allowed here are 5 seconds at 60
        // frames a second.
        ASSERT_GE(game->RunUntil(GameState::Title), 0);
        Manager()->OnPlay();
        ASSERT_GE(game->RunUntil([this] { return Manager()->CurrentCar()->IsDrawable(); }, 300), 0);
    }

    // The game is shut down before its save folder is deleted, so nothing is still running on
    // those files. The error_code overload keeps a failed delete from throwing during teardown.
    void TearDown() override {
        game.reset();
        if (!restartData.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(restartData, ec);
        }
    }

    std::unique_ptr<GameDriver> game;
    std::filesystem::path restartData;  // a save folder kept across a restart, removed at the end
};

TEST_F(GameManagerTest, LoadsToTitlePlaysClearsAndMovesOnToTheNextStage) {
    Start("ShortGoal.json");
    ASSERT_GE(game->RunUntil(GameState::Title), 0);
    // The whole history is compared, so an extra or repeated state on the way to the title fails
    // the test too.
    EXPECT_EQ(game->States(), (std::vector<std::string>{"Loading", "Title"}));
    ASSERT_NE(Manager()->CurrentCar(), nullptr);

    Manager()->OnPlay();
    EXPECT_EQ(Manager()->State(), GameState::InGame);
    ASSERT_NE(game->Last("sdk"), nullptr);
    EXPECT_EQ((*game->Last("sdk"))["notice"], "level_started");
    EXPECT_EQ((*game->Last("sdk"))["stage"], 1);

    ASSERT_GE(game->RunUntil(GameState::Goal, 1200), 0) << "the car drives to the goal 3 units ahead";
    EXPECT_EQ((*game->Last("sdk"))["notice"], "level_completed");
    EXPECT_GE(Manager()->CurrentCar()->FrontPosition().x, 3.0f);

    Manager()->OnNextStage();
    ASSERT_NE(game->Last("save"), nullptr);
    EXPECT_EQ((*game->Last("save"))["stage"], 2) << "the next stage is saved before the reload";
    game->Frames(2);
    ASSERT_GE(game->RunUntil(GameState::Title), 0);
    EXPECT_EQ(GameDataManager::GameData().stage, 2);
}

TEST_F(GameManagerTest, ClearingTheLastStageNumberKeepsIt) {
    Start("ShortGoal.json");
    ASSERT_GE(game->RunUntil(GameState::Title), 0);
    // Set after the stage has loaded, so the small stage file is still the one played. Adding one
    // to the largest int would be signed overflow, which C++ leaves undefined, so both the saved
    // and the in-memory number must stay at the maximum.
    GameDataManager::GameData().stage = std::numeric_limits<int>::max();
    Manager()->OnPlay();
    ASSERT_GE(game->RunUntil(GameState::Goal, 1200), 0);
    Manager()->OnNextStage();
    ASSERT_NE(game->Last("save"), nullptr);
    EXPECT_EQ((*game->Last("save"))["stage"], std::numeric_limits<int>::max()) << "no wrap to a negative stage";
    EXPECT_EQ(GameDataManager::GameData().stage, std::numeric_limits<int>::max());
}

TEST_F(GameManagerTest, AFallFailsAndTheCarRespawnsAfterTheDelay) {
    Start("Pit.json");
    ASSERT_GE(game->RunUntil(GameState::Title), 0);
    Manager()->OnPlay();
    ASSERT_GE(game->RunUntil(GameState::Fail, 1200), 0) << "the car drives off the ledge";
    EXPECT_EQ((*game->Last("sdk"))["notice"], "level_failed");
    // The player is told why, with what to try, in the frame of the failure.
    ASSERT_NE(game->Last("message"), nullptr);
    EXPECT_EQ((*game->Last("message"))["text"], "Fell");
    EXPECT_EQ((*game->Last("message"))["kind"], "fall");
    EXPECT_EQ((*game->Last("message"))["hint"], "Draw in the slow zone") << "no stroke was drawn";
    // showFailDelay is half a second of scaled time: 30 frames at normal speed.
    const int waited = game->RunUntil(GameState::InGame, 200);
    // One frame of tolerance covers the frame in which the delay is noticed to have run out.
    EXPECT_NEAR(waited, 30, 1);
    ASSERT_NE(game->Last("respawn"), nullptr);
    // The respawn event must carry the start point itself, while the car's front is only held to
    // within one unit of it.
    EXPECT_FLOAT_EQ((*game->Last("respawn"))["x"].get<float>(), 0.0f);
    EXPECT_NEAR(Manager()->CurrentCar()->FrontPosition().x, 0.0f, 1.0f);

    // A failure does not advance the stage: moving on without a clear reloads the same one.
    Manager()->OnNextStage();
    game->Frames(2);
    ASSERT_GE(game->RunUntil(GameState::Title), 0);
    EXPECT_EQ(GameDataManager::GameData().stage, 1);
}

TEST_F(GameManagerTest, ChangingToTheCurrentStateDoesNothing) {
    Start("ShortGoal.json");
    ASSERT_GE(game->RunUntil(GameState::Title), 0);
    const size_t before = game->States().size();
    Manager()->ChangeState(GameState::Title);
    // Entering a state adds to the history, so an unchanged length shows that the title was not
    // entered a second time.
    EXPECT_EQ(game->States().size(), before);
}

// Stages count from 1 and template indices from 0. With 3 templates, stage 3 gives (3 - 1) % 3 = 2
// and stage 4 gives (4 - 1) % 3 = 0, the first template again.
struct IndexCase {
    int stage, count, index;
};
// Separate from the game fixture because the index is computed by a static function, so no game
// has to be started for these cases.
class StageTemplateIndex : public testing::TestWithParam<IndexCase> {};
TEST_P(StageTemplateIndex, WrapsAroundTheTemplates) {
    EXPECT_EQ(GameManager::StageTemplateIndex(GetParam().stage, GetParam().count), GetParam().index);
}
// The last two cases are the edges: stage 0 must give 0 and not a negative index, and a count of 0
// must give 0 without dividing by it.
INSTANTIATE_TEST_SUITE_P(Cases, StageTemplateIndex,
                         testing::Values(IndexCase{1, 3, 0}, IndexCase{2, 3, 1}, IndexCase{3, 3, 2}, IndexCase{4, 3, 0},
                                         IndexCase{5, 3, 1}, IndexCase{11, 10, 0}, IndexCase{0, 3, 0}, IndexCase{7, 0, 0}));

TEST_F(GameManagerTest, AStrokeOpenWhenTheCarFailsIsClosedAtTheFailure) {
    Start("Pit.json");
    ASSERT_GE(game->RunUntil(GameState::Title), 0);
    Manager()->OnPlay();
    game->Frames(5);  // the car settles on the ledge and drives
    ASSERT_TRUE(Manager()->CurrentCar()->IsDrawable());
    const Engine::Vector2 press = game->DrawAreaPoint();
    GameDriver::PointerDown(press);
    game->Frames(1);
    ASSERT_TRUE(Manager()->Stroke().IsOpen());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.1f) << "slow motion while drawing";

    // The limit is large because slow motion stretches the fall over many more frames. 20000
    // frames are about 333 seconds of real time, but at a time scale of 0.1 only about 33 seconds
    // of game time.
    ASSERT_GE(game->RunUntil(GameState::Fail, 20000), 0) << "the finger stays down while the car drives off the ledge";
    EXPECT_FALSE(Manager()->Stroke().IsOpen());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    // This wait also depends on the time scale being back at 1. The half-second delay takes 30
    // frames at normal speed, but would take about 300 at 0.1 and overrun the limit of 200.
    ASSERT_GE(game->RunUntil(GameState::InGame, 200), 0);
    // The finger is still down after the respawn: without a fresh press no stroke begins.
    GameDriver::PointerMove(press + Engine::Vector2(40, 0));
    // The move above comes without a new press, so these frames would reveal a stroke begun by
    // movement alone.
    game->Frames(10);
    EXPECT_FALSE(Manager()->Stroke().IsOpen());
}

TEST_F(GameManagerTest, ACarStandingAgainstAWallIsFailedAsStuckAndRespawns) {
    Start("Wall.json");
    ASSERT_GE(game->RunUntil(GameState::Title), 0);
    Manager()->OnPlay();
    // The car reaches the wall within a second and then stands plainly still: 1.2 s later it fails.
    const int frames = game->RunUntil(GameState::Fail, 900);
    ASSERT_GE(frames, 0) << "a car against a wall is failed";
    // 1.2 seconds at 60 frames a second are 72 frames, so an earlier failure would mean the car
    // was judged while it had not stood still long enough. The upper bound of 180 frames leaves
    // room for the drive to the wall.
    EXPECT_GE(frames, 72);
    EXPECT_LE(frames, 3 * 60);
    ASSERT_NE(game->Last("fail"), nullptr);
    EXPECT_EQ((*game->Last("fail"))["reason"], "stuck");
    ASSERT_NE(game->Last("message"), nullptr);
    EXPECT_EQ((*game->Last("message"))["text"], "Stuck");
    EXPECT_EQ(game->Count("sound", "se", "Stuck"), 1) << "its own sound";
    EXPECT_EQ((*game->Last("sdk"))["notice"], "level_failed");
    EXPECT_NEAR(game->RunUntil(GameState::InGame, 200), 30, 1) << "the same delay and respawn as any failure";
    EXPECT_EQ(game->Count("respawn"), 1);
}

TEST_F(GameManagerTest, AWheelTornOffFailsTheCarAsBrokenEvenPastTheGoal) {
    Start("ShortGoal.json");
    PlayUntilDrawable();
    // The physics flings the back wheel far ahead (as a wheel squeezed into the ground can be).
    auto* car = Manager()->CurrentCar();
    // 500 units ahead is far beyond this stage's goal at 3 units, so the wheel lies past the goal
    // when the car is judged. The failure has to win over a clear.
    car->tireBodies[1]->Body()->setPosition(Engine::Vector2(car->FrontPosition()) + Engine::Vector2(500, 0));
    ASSERT_GE(game->RunUntil(GameState::Fail, 5), 0);
    EXPECT_EQ((*game->Last("fail"))["reason"], "broken");
    EXPECT_EQ((*game->Last("message"))["text"], "Broken");
    EXPECT_EQ((*game->Last("sdk"))["notice"], "level_failed") << "not cleared";
    EXPECT_NEAR(game->RunUntil(GameState::InGame, 200), 30, 1) << "respawned like any failure";
    EXPECT_FALSE(Manager()->CurrentCar()->IsPulledApart()) << "put together again";
    EXPECT_GE(game->RunUntil(GameState::Goal, 1200), 0) << "and it drives on to the goal";
}

TEST_F(GameManagerTest, ACarThatMayStandStillIsNeverFailedAsStuck) {
    // Waiting for a stroke in a slow area, in front of the wall.
    Start("WallInSlowArea.json");
    ASSERT_GE(game->RunUntil(GameState::Title), 0);
    Manager()->OnPlay();
    // 1200 frames are 20 seconds, many times the 1.2 seconds after which a car standing at a wall
    // is failed elsewhere in these tests.
    game->Frames(20 * 60);
    EXPECT_EQ(Manager()->State(), GameState::InGame);
    EXPECT_EQ(game->Count("fail"), 0) << "a car waiting in a slow area is not stuck";
}

TEST_F(GameManagerTest, ACarStretchingOnTheSpotIsNeverFailedAsStuck) {
    // A long zigzag stroke keeps the front within a unit of where it began for many seconds of
    // stretching: still not stuck.
    Start("Wall.json");
    PlayUntilDrawable();
    GameDriver::PointerDown(game->DrawAreaPoint({-1, 0}));
    game->Frames(1);
    for (int i = 1; i <= 30; ++i) {
        // Odd steps go to x = 1 and even steps to x = -1, each 0.02 higher. Thirty crossings of 2
        // units make up to about 60 units of path inside a patch 2 wide and 0.6 high. If the
        // stroke reaches its length limit sooner, it ends by itself and the release below changes
        // nothing.
        GameDriver::PointerMove(game->DrawAreaPoint({i % 2 ? 1.0f : -1.0f, 0.02f * i}));
        game->Frames(1);
    }
    GameDriver::PointerUp(game->DrawAreaPoint({1, 0.6f}));
    game->Frames(1);
    ASSERT_EQ(Manager()->CurrentCar()->state, Project::Game::CarState::Lengthen);
    int stretching = 0;
    // Lengthening and shortening are counted together, since the front may stay near its place in
    // both. The cap of 1800 frames keeps the test from hanging if the car never returns to
    // driving.
    while (stretching < 60 * 30 && (Manager()->CurrentCar()->state == Project::Game::CarState::Lengthen ||
                                     Manager()->CurrentCar()->state == Project::Game::CarState::Shorten)) {
        game->Frames(1);
        ++stretching;
    }
    // More than 240 frames, or 4 seconds, is needed for the check below to mean anything: a
    // shorter stretch could end before the 1.2 seconds of standing still had passed.
    EXPECT_GT(stretching, 4 * 60) << "the stretch lasts longer than the stuck time";
    EXPECT_EQ(game->Count("fail"), 0);
}

TEST_F(GameManagerTest, AReleaseOutsideTheDrawingAreaEndsTheStroke) {
    Start("Wall.json");
    PlayUntilDrawable();
    GameDriver::PointerDown(game->DrawAreaPoint({-2, 0}));
    game->Frames(1);
    for (int i = 1; i <= 6; ++i) {
        // Six steps of 0.5 take the finger from x = -2 to x = 1, which is the 3 units expected
        // below.
        GameDriver::PointerMove(game->DrawAreaPoint({-2.0f + 0.5f * i, 0}));
        game->Frames(1);
    }
    // The finger leaves the area upwards and lifts up there.
    GameDriver::PointerMove(game->DrawAreaPoint({1, 30}));
    game->Frames(2);
    ASSERT_TRUE(Manager()->Stroke().IsOpen()) << "off the area the stroke waits";
    GameDriver::PointerUp(game->DrawAreaPoint({1, 30}));
    game->Frames(1);
    EXPECT_FALSE(Manager()->Stroke().IsOpen());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f) << "slow motion ends with the stroke";
    ASSERT_NE(game->Last("stroke"), nullptr);
    // The jump to y = 30 must add nothing. Had that point been joined to the stroke, the length
    // would be about 33 instead of 3.
    EXPECT_NEAR((*game->Last("stroke"))["length"].get<float>(), 3.0f, 0.15f) << "the points drawn so far";
    EXPECT_EQ((*game->Last("stroke"))["accepted"], true);
}

TEST_F(GameManagerTest, ASecondFingerDrawsNothing) {
    Start("Wall.json");
    PlayUntilDrawable();
    // The first finger rests on the screen above the drawing area; a second one draws on the area.
    const Engine::Vector2 first = game->DrawAreaPoint({0, 30});
    // The driver's pointer calls used in these tests take only a position, so the two fingers are
    // written as a recording, one JSON object per line, and replayed. The pointer field is written
    // only for the second finger and left out for pointer 0.
    std::ostringstream rec;
    // Events are stamped with absolute frame numbers, so the recording starts at the next frame. A
    // stamp at or before the current frame would already be in the past.
    const int64_t f = Engine::Time::frameCount() + 1;
    auto line = [&](int64_t frame, const char* type, Engine::Vector2 p, int pointer) {
        rec << "{\"frame\":" << frame << ",\"type\":\"" << type << "\",\"x\":" << p.x << ",\"y\":" << p.y;
        if (pointer) rec << ",\"pointer\":" << pointer;
        rec << "}\n";
    };
    line(f, "down", first, 0);
    line(f + 1, "down", game->DrawAreaPoint({-2, 0}), 1);
    // These moves fall on frames f + 2 to f + 9 and end at (2, 2.4), where the finger lifts on f +
    // 10. The path is well over one unit long, so it would have counted as a real stroke had it
    // been drawn by the first finger.
    for (int i = 1; i <= 8; ++i) line(f + 1 + i, "move", game->DrawAreaPoint({-2.0f + 0.5f * i, 0.3f * i}), 1);
    line(f + 10, "up", game->DrawAreaPoint({2, 2.4f}), 1);
    line(f + 11, "up", first, 0);
    ASSERT_TRUE(Engine::InputRecording::StartReplayText(rec.str(), "two-fingers.jsonl"));
    // The last event, at f + 11, is due in the twelfth frame from here, which leaves two frames
    // for the game to react before the replay is stopped.
    game->Frames(14);
    Engine::InputRecording::Stop();
    EXPECT_FALSE(Manager()->Stroke().IsOpen());
    EXPECT_EQ(game->Count("stroke"), 0) << "the second finger began no stroke";
    EXPECT_EQ(Manager()->CurrentCar()->state, Project::Game::CarState::Move);
}

TEST_F(GameManagerTest, TheRetryButtonReloadsTheSameStageWithItsCoinsBack) {
    Start("Wall.json");
    ASSERT_GE(game->RunUntil(GameState::Title), 0);
    EXPECT_FALSE(Hud()->_retryButton->gameObject()->activeInHierarchy()) << "no retry on the title screen";
    Manager()->OnPlay();
    // Stepping one frame at a time stops the run as soon as the coin is taken, while the car is
    // still in play. Running on for a fixed time could let it stand at the wall long enough to
    // fail as stuck.
    for (int i = 0; i < 120 && game->Count("coin") == 0; ++i) game->Frames(1);
    ASSERT_EQ(game->Count("coin"), 1) << "the car picks up the coin before the wall";
    ASSERT_TRUE(Hud()->_retryButton->gameObject()->activeInHierarchy());
    // The Ref turns false once its object is destroyed, which is how the loop below notices the
    // reload. Checking the state alone could match the old scene, which is itself in play.
    const Engine::Ref<GameManager> played(Manager());
    ASSERT_TRUE(game->TapObject(Hud()->_retryButton->gameObject()));
    ASSERT_NE(game->Last("sound"), nullptr);
    EXPECT_EQ((*game->Last("sound"))["se"], "ButtonTap") << "the button's tap sound";
    for (int i = 0; i < 120 && played; ++i) game->Frames(1);
    ASSERT_FALSE(played) << "the game scene is loaded again";
    ASSERT_GE(game->RunUntil(GameState::InGame), 0);
    const auto states = game->States();
    ASSERT_GE(states.size(), 2u);
    // The reloaded scene still passes through the title, so the last two entries are Title and
    // then InGame, without the test calling OnPlay.
    EXPECT_EQ(states[states.size() - 2], "Title") << "straight into play: no tap on the title";
    EXPECT_EQ(game->Count("sdk", "notice", "level_started"), 2);
    EXPECT_EQ(GameDataManager::GameData().stage, 1);
    const auto coins = Engine::World::Get().FindAllActive<Project::Game::Coin>();
    ASSERT_EQ(coins.size(), 1u) << "the stage's coin is back";
    EXPECT_TRUE(coins[0]->gameObject()->activeInHierarchy());
}

TEST_F(GameManagerTest, ThePauseDialogGoesHomeToTheTitleOrRetriesStraightIntoPlay) {
    // Each pass calls Start again, so the retry case begins with a new driver and carries nothing
    // over from the home case.
    for (const bool home : {true, false}) {
        Start("ShortGoal.json");
        PlayUntilDrawable();
        ASSERT_TRUE(game->TapObject(Hud()->_pauseButton->gameObject()));
        game->Frames(40);
        ASSERT_TRUE(Hud()->IsPauseDialogOpen());
        auto* dialog = Engine::World::Get().FindFirstActive<Project::Game::PauseDialog>();
        ASSERT_EQ(dialog->_buttons.size(), 4u) << "resume, retry, home, settings";
        const Engine::Ref<GameManager> played(Manager());
        // Positions follow the order in which the dialog holds its buttons: 0 resumes, 1 retries,
        // 2 goes home. Reordering them there changes what this tap does.
        ASSERT_TRUE(game->TapObject(dialog->_buttons[home ? 2 : 1]->gameObject()));
        for (int i = 0; i < 120 && played; ++i) game->Frames(1);
        ASSERT_FALSE(played) << "the stage is loaded again";
        // Either state ends the wait, because a retry also goes through the title and may be
        // caught there. The 30 frames that follow let a retry move on into play, and would expose
        // a home choice that wrongly started playing.
        ASSERT_GE(game->RunUntil([&] { return game->State() == GameState::Title || game->State() == GameState::InGame; }), 0);
        game->Frames(30);
        EXPECT_EQ(Manager()->State(), home ? GameState::Title : GameState::InGame) << (home ? "home" : "retry");
        EXPECT_FALSE(Manager()->IsPaused());
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    }
}

TEST_F(GameManagerTest, PauseFreezesPlayAndTheBackKeyResumes) {
    Start("ShortGoal.json");
    PlayUntilDrawable();
    ASSERT_TRUE(Hud()->_pauseButton->gameObject()->activeInHierarchy());
    ASSERT_TRUE(game->TapObject(Hud()->_pauseButton->gameObject()));
    ASSERT_TRUE(Manager()->IsPaused());
    game->Frames(40);  // the dialog opens
    ASSERT_TRUE(Hud()->IsPauseDialogOpen());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
    // Position and game time are both taken once the dialog is fully open, then compared after 120
    // more frames. An engine that kept stepping the world by even a little would shift one of
    // them.
    const float x = Manager()->CurrentCar()->FrontPosition().x;
    const double gameTime = Engine::Time::time();
    game->Frames(120);
    EXPECT_FLOAT_EQ(Manager()->CurrentCar()->FrontPosition().x, x) << "the car stands still while paused";
    EXPECT_DOUBLE_EQ(Engine::Time::time(), gameTime) << "game time stands still";
    // A press on the drawing area behind the dialog begins no stroke.
    GameDriver::PointerDown(game->DrawAreaPoint());
    game->Frames(1);
    GameDriver::PointerUp(game->DrawAreaPoint());
    game->Frames(1);
    EXPECT_FALSE(Manager()->Stroke().IsOpen());
    EXPECT_EQ(game->Count("stroke"), 0);

    GameDriver::BackKey();
    game->Frames(40);
    EXPECT_FALSE(Hud()->IsPauseDialogOpen());
    EXPECT_FALSE(Manager()->IsPaused());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    ASSERT_GE(game->RunUntil(GameState::Goal, 600), 0) << "play goes on after the pause";
}

TEST_F(GameManagerTest, PauseHoldsTheSoundsOfPlayAndResumeGoesOnWithThem) {
    Start("Wall.json");
    PlayUntilDrawable();
    game->DrawStroke({{0, 0}, {2, 0.5f}, {4, 1}, {6, 1.5f}});
    ASSERT_EQ(Manager()->CurrentCar()->state, Project::Game::CarState::Lengthen);
    game->Frames(2);  // the stretch's rhythm sounds on the next frame
    auto* sound = MyLib::SoundManager::Instance();
    std::vector<Engine::Ref<Engine::AudioSource>> sounding;
    // Refs are collected rather than plain pointers, so a source destroyed while paused shows up
    // as false below instead of being read after its end.
    for (const auto& a : sound->SeSources())
        if (a.Source() && a.Source()->isPlaying()) sounding.emplace_back(a.Source());
    ASSERT_FALSE(sounding.empty()) << "the stretch sounds";

    ASSERT_TRUE(game->TapObject(Hud()->_pauseButton->gameObject()));
    ASSERT_TRUE(Manager()->IsPaused());
    // 90 frames are 1.5 seconds of real time. A sound that was merely muted would run out during
    // this wait, while a held one is still there afterwards.
    game->Frames(90);  // longer than the stretch's sound
    for (const auto& s : sounding) {
        ASSERT_TRUE(s) << "a held sound has not ended";
        EXPECT_FALSE(s->isPlaying());
        // Not playing could also mean finished, so the voice itself is asked whether it is paused.
        EXPECT_TRUE(s->voice().isPaused());
    }
    EXPECT_EQ(Manager()->CurrentCar()->state, Project::Game::CarState::Lengthen);

    GameDriver::BackKey();
    game->Frames(40);  // the dialog closes
    EXPECT_FALSE(Manager()->IsPaused());
    for (const auto& s : sounding) EXPECT_TRUE(s && s->isPlaying()) << "goes on with play";
    EXPECT_FALSE(sound->IsSEPaused());
}

TEST_F(GameManagerTest, LosingFocusPausesAndOnlyTheResumeButtonResumes) {
    Start("ShortGoal.json");
    PlayUntilDrawable();
    // Stands in for the platform telling the game that it has gone to the background; the same
    // call with false reports its return.
    Engine::World::Get().SendApplicationPause(true);
    EXPECT_TRUE(Manager()->IsPaused());
    game->Frames(40);
    Engine::World::Get().SendApplicationPause(false);
    game->Frames(60);
    EXPECT_TRUE(Manager()->IsPaused()) << "coming back does not resume by itself";
    ASSERT_TRUE(Hud()->IsPauseDialogOpen());
    // Button 0 is resume. The tap is needed here because the return to the foreground has left the
    // game paused.
    auto* resume = Engine::World::Get().FindFirstActive<Project::Game::PauseDialog>()->_buttons[0].get();
    ASSERT_TRUE(game->TapObject(resume->gameObject()));
    game->Frames(40);
    EXPECT_FALSE(Manager()->IsPaused());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    // The back key in play pauses again.
    GameDriver::BackKey();
    game->Frames(2);
    EXPECT_TRUE(Manager()->IsPaused());
}

TEST_F(GameManagerTest, SettingsAreAppliedAndSavedAtOnceAndSurviveARestart) {
    Start("ShortGoal.json");
    ASSERT_GE(game->RunUntil(GameState::Title), 0);
    ASSERT_TRUE(game->TapObject(Hud()->_settingsButton->gameObject()));
    game->Frames(40);
    ASSERT_TRUE(Hud()->IsSettingsDialogOpen());
    auto* dialog = Hud()->_settingsDialog.get();
    ASSERT_TRUE(game->TapObject(dialog->_bgmSwitch->gameObject()));
    ASSERT_TRUE(game->TapObject(dialog->_vibrationSwitch->gameObject()));
    // A drag along the sound-effect slider to a quarter of its bar.
    Engine::Vector2 corners[4];
    // As used below, corners 0 and 3 give the left and right ends of the bar, and corners 0 and 1
    // its lower and upper edges. A share of 0.25 is thus a quarter of the way along, at mid
    // height.
    dialog->_seSlider->gameObject()->GetComponent<Engine::RectTransform>()->GetScreenCorners(corners);
    const float y = (corners[0].y + corners[1].y) * 0.5f;
    const auto at = [&](float share) { return Engine::Vector2(corners[0].x + (corners[3].x - corners[0].x) * share, y); };
    GameDriver::PointerDown(at(0.9f));
    game->Frames(1);
    // The steps run from 0.8 down to about 0.3, since 0.2 is below the limit. The separate move
    // after the loop puts the finger on 0.25 itself.
    for (float s = 0.8f; s >= 0.25f; s -= 0.1f) {
        GameDriver::PointerMove(at(s));
        game->Frames(1);
    }
    GameDriver::PointerMove(at(0.25f));
    game->Frames(1);
    // Checked while the finger is still down, so the volume has to follow the drag and not wait
    // for the release.
    EXPECT_NEAR(MyLib::SoundManager::Instance()->GetVolume(MyLib::SoundType::SE), 0.25f, 0.02f) << "heard at once";
    GameDriver::PointerUp(at(0.25f));
    game->Frames(1);
    EXPECT_FALSE(MyLib::SoundManager::Instance()->IsEnabled(MyLib::SoundType::BGM));
    EXPECT_FALSE(MyLib::VibrationManager::Instance()->IsEnable());
    GameDriver::BackKey();
    game->Frames(40);
    EXPECT_FALSE(Hud()->IsSettingsDialogOpen()) << "the back key closes the dialog";

    // A restart reads them back from the settings file.
    game->KeepData();
    // Both the request to keep the data and the folder's path must be taken before Start, which
    // destroys this driver. Storing the path here also makes TearDown delete the folder.
    restartData = game->DataDir();
    Start("ShortGoal.json", restartData);
    ASSERT_GE(game->RunUntil(GameState::Title), 0);
    EXPECT_FALSE(MyLib::SoundManager::Instance()->IsEnabled(MyLib::SoundType::BGM));
    // Sound effects were only turned down, never switched off, so they must come back enabled
    // although the music does not.
    EXPECT_TRUE(MyLib::SoundManager::Instance()->IsEnabled(MyLib::SoundType::SE));
    EXPECT_NEAR(MyLib::SoundManager::Instance()->GetVolume(MyLib::SoundType::SE), 0.25f, 0.02f);
    EXPECT_FALSE(MyLib::VibrationManager::Instance()->IsEnable());
    ASSERT_TRUE(game->TapObject(Hud()->_settingsButton->gameObject()));
    game->Frames(40);
    EXPECT_FALSE(Hud()->_settingsDialog->_bgmSwitch->IsOn()) << "the dialog shows what is in force";
}
