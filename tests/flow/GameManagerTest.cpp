#include "EngineFixture.h"
#include "device/PublisherSdk.h"
#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/assets/AssetPath.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UiModule.h"
#include "engine/input/InputRecording.h"
#include "engine/time/Time.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "flow/GameManager.h"
#include "flow/InitializeRuntimeSettings.h"
#include "progression/PauseDialog.h"
#include "progression/SettingsDialog.h"
#include "progression/UiManager.h"
#include "stage/Coin.h"
#include "ui/AnimationButton.h"
#include "ui/Slider.h"
#include "ui/ToggleSwitch.h"
#include "persistence/GameDataManager.h"
#include "persistence/TavikStorageManager.h"

#include <filesystem>
#include <limits>
#include <sstream>
#include <unistd.h>

using Project::Game::GameDataManager;
using Project::Game::GameManager;
using Project::Game::GameState;

// The real game scene, headless, on a small stage file from tests/data/stages.
class GameManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dataDir = std::filesystem::temp_directory_path() / ("stretchcar-gm-" + std::to_string(::getpid()) + "-" +
                                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        Engine::Application::SetPersistentDataPath(dataDir);
        Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
        GameDataManager::ClearCache();
        Tavik::TavikStorageManager::Reset();
        Project::Game::PublisherSdk::Reset();
        previous = Engine::EventLog::SetListener([this](const nlohmann::ordered_json& e) { events.push_back(e); });
    }
    void TearDown() override {
        Engine::EventLog::SetListener(previous);
        GameManager::stageFileOverride.clear();
        EngineFixture::TearDown();
        GameDataManager::ClearCache();
        Tavik::TavikStorageManager::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void Start(const std::string& stageFile) {
        GameManager::stageFileOverride = std::string(STRETCHCAR_TEST_DATA) + "/stages/" + stageFile;
        ASSERT_TRUE(Project::Common::InitializeRuntimeSettings::Initialize());
        Engine::World::Get().LoadScene("Main");
    }
    GameManager* Manager() const { return Engine::World::Get().FindFirstActive<GameManager>(); }
    // Runs frames until the game manager is in `state` (at most `limit` frames); the frames it took.
    int RunUntil(GameState state, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (Manager() && Manager()->State() == state) return i;
            Frames(1);
        }
        return -1;
    }
    std::vector<std::string> States() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e["event"] == "state") out.push_back(e["state"]);
        return out;
    }
    const nlohmann::ordered_json* Last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if ((*it)["event"] == name) return &*it;
        return nullptr;
    }

    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e["event"] == name;
        return n;
    }
    Project::Game::UiManager* Hud() const { return Manager()->gameContainer->Ui(); }
    // The screen pixel of a point of the drawing area, `offset` world units from its centre.
    Engine::Vector2 OnPanel(Engine::Vector2 offset = {0, 0}) const {
        const Engine::Vector3 centre = Manager()->DrawArea()->transform().position();
        return Engine::Vector2(Manager()->DrawCamera()->WorldToScreenPoint(centre + Engine::Vector3(offset, 0)));
    }
    static Engine::Vector2 CentreOf(const Engine::Component* c) {
        Engine::UiModule::Ensure().BuildOnly();  // without a screen the layout runs only when asked
        Engine::Vector2 corners[4];
        c->gameObject()->GetComponent<Engine::RectTransform>()->GetScreenCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    // A finger's tap on a HUD control, as a player gives it.
    void Tap(const Engine::Component* control) {
        const Engine::Vector2 at = CentreOf(control);
        Engine::Input::Inject({Engine::InputEventType::PointerDown, at});
        Frames(1);
        Engine::Input::Inject({Engine::InputEventType::PointerUp, at});
        Frames(1);
    }
    // Plays until the car drives and can take a stroke.
    void PlayUntilDrawable() {
        ASSERT_GE(RunUntil(GameState::Title), 0);
        Manager()->OnPlay();
        for (int i = 0; i < 300 && !Manager()->CurrentCar()->IsDrawable(); ++i) Frames(1);
        ASSERT_TRUE(Manager()->CurrentCar()->IsDrawable());
    }

    std::filesystem::path dataDir;
    Engine::EventLog::Listener previous;
    std::vector<nlohmann::ordered_json> events;
};

TEST_F(GameManagerTest, LoadsToTitlePlaysClearsAndMovesOnToTheNextStage) {
    Start("ShortGoal.json");
    ASSERT_GE(RunUntil(GameState::Title), 0);
    EXPECT_EQ(States(), (std::vector<std::string>{"Loading", "Title"}));
    ASSERT_NE(Manager()->CurrentCar(), nullptr);

    Manager()->OnPlay();
    EXPECT_EQ(Manager()->State(), GameState::InGame);
    ASSERT_NE(Last("sdk"), nullptr);
    EXPECT_EQ((*Last("sdk"))["notice"], "level_started");
    EXPECT_EQ((*Last("sdk"))["stage"], 1);

    ASSERT_GE(RunUntil(GameState::Goal, 1200), 0) << "the car drives to the goal 3 units ahead";
    EXPECT_EQ((*Last("sdk"))["notice"], "level_completed");
    EXPECT_GE(Manager()->CurrentCar()->FrontPosition().x, 3.0f);

    Manager()->OnNextStage();
    ASSERT_NE(Last("save"), nullptr);
    EXPECT_EQ((*Last("save"))["stage"], 2) << "the next stage is saved before the reload";
    Frames(2);
    ASSERT_GE(RunUntil(GameState::Title), 0);
    EXPECT_EQ(GameDataManager::GameData().stage, 2);
}

TEST_F(GameManagerTest, ClearingTheLastStageNumberKeepsIt) {
    Start("ShortGoal.json");
    ASSERT_GE(RunUntil(GameState::Title), 0);
    GameDataManager::GameData().stage = std::numeric_limits<int>::max();
    Manager()->OnPlay();
    ASSERT_GE(RunUntil(GameState::Goal, 1200), 0);
    Manager()->OnNextStage();
    ASSERT_NE(Last("save"), nullptr);
    EXPECT_EQ((*Last("save"))["stage"], std::numeric_limits<int>::max()) << "no wrap to a negative stage";
    EXPECT_EQ(GameDataManager::GameData().stage, std::numeric_limits<int>::max());
}

TEST_F(GameManagerTest, AFallFailsAndTheCarRespawnsAfterTheDelay) {
    Start("Pit.json");
    ASSERT_GE(RunUntil(GameState::Title), 0);
    Manager()->OnPlay();
    ASSERT_GE(RunUntil(GameState::Fail, 1200), 0) << "the car drives off the ledge";
    EXPECT_EQ((*Last("sdk"))["notice"], "level_failed");
    // showFailDelay is 1 s of scaled time: 60 frames at normal speed.
    const int waited = RunUntil(GameState::InGame, 200);
    EXPECT_NEAR(waited, 60, 1);
    ASSERT_NE(Last("respawn"), nullptr);
    EXPECT_FLOAT_EQ((*Last("respawn"))["x"].get<float>(), 0.0f);
    EXPECT_NEAR(Manager()->CurrentCar()->FrontPosition().x, 0.0f, 1.0f);

    // A failure does not advance the stage: moving on without a clear reloads the same one.
    Manager()->OnNextStage();
    Frames(2);
    ASSERT_GE(RunUntil(GameState::Title), 0);
    EXPECT_EQ(GameDataManager::GameData().stage, 1);
}

TEST_F(GameManagerTest, ChangingToTheCurrentStateDoesNothing) {
    Start("ShortGoal.json");
    ASSERT_GE(RunUntil(GameState::Title), 0);
    const size_t before = States().size();
    Manager()->ChangeState(GameState::Title);
    EXPECT_EQ(States().size(), before);
}

struct IndexCase {
    int stage, count, index;
};
class StageTemplateIndex : public testing::TestWithParam<IndexCase> {};
TEST_P(StageTemplateIndex, WrapsAroundTheTemplates) {
    EXPECT_EQ(GameManager::StageTemplateIndex(GetParam().stage, GetParam().count), GetParam().index);
}
INSTANTIATE_TEST_SUITE_P(Cases, StageTemplateIndex,
                         testing::Values(IndexCase{1, 3, 0}, IndexCase{2, 3, 1}, IndexCase{3, 3, 2}, IndexCase{4, 3, 0},
                                         IndexCase{5, 3, 1}, IndexCase{11, 10, 0}, IndexCase{0, 3, 0}, IndexCase{7, 0, 0}));

TEST_F(GameManagerTest, AStrokeOpenWhenTheCarFailsIsClosedAtTheFailure) {
    Start("Pit.json");
    ASSERT_GE(RunUntil(GameState::Title), 0);
    Manager()->OnPlay();
    Frames(5);  // the car settles on the ledge and drives
    ASSERT_TRUE(Manager()->CurrentCar()->IsDrawable());
    const Engine::Vector3 centre = Manager()->DrawArea()->transform().position();
    const Engine::Vector2 press(Manager()->DrawCamera()->WorldToScreenPoint(centre));
    Engine::Input::Inject({Engine::InputEventType::PointerDown, press});
    Frames(1);
    ASSERT_TRUE(Manager()->IsTapping());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.1f) << "slow motion while drawing";

    ASSERT_GE(RunUntil(GameState::Fail, 20000), 0) << "the finger stays down while the car drives off the ledge";
    EXPECT_FALSE(Manager()->IsTapping());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    ASSERT_GE(RunUntil(GameState::InGame, 200), 0);
    // The finger is still down after the respawn: without a fresh press no stroke begins.
    Engine::Input::Inject({Engine::InputEventType::PointerMove, press + Engine::Vector2(40, 0)});
    Frames(10);
    EXPECT_FALSE(Manager()->IsTapping());
}

TEST_F(GameManagerTest, ACarStandingAgainstAWallIsFailedAsStuckAndRespawns) {
    Start("Wall.json");
    ASSERT_GE(RunUntil(GameState::Title), 0);
    Manager()->OnPlay();
    // The car reaches the wall within a second and then stands: 3 s later it fails.
    const int frames = RunUntil(GameState::Fail, 900);
    ASSERT_GE(frames, 0) << "a car against a wall is failed";
    EXPECT_GE(frames, 3 * 60);
    EXPECT_LE(frames, 5 * 60);
    ASSERT_NE(Last("fail"), nullptr);
    EXPECT_EQ((*Last("fail"))["reason"], "stuck");
    EXPECT_EQ((*Last("sdk"))["notice"], "level_failed");
    EXPECT_NEAR(RunUntil(GameState::InGame, 200), 60, 1) << "the same delay and respawn as any failure";
    EXPECT_EQ(Count("respawn"), 1);
}

TEST_F(GameManagerTest, ACarThatMayStandStillIsNeverFailedAsStuck) {
    // Waiting for a stroke in a slow area, in front of the wall.
    Start("WallInSlowArea.json");
    ASSERT_GE(RunUntil(GameState::Title), 0);
    Manager()->OnPlay();
    Frames(20 * 60);
    EXPECT_EQ(Manager()->State(), GameState::InGame);
    EXPECT_EQ(Count("fail"), 0) << "a car waiting in a slow area is not stuck";
}

TEST_F(GameManagerTest, ACarStretchingOnTheSpotIsNeverFailedAsStuck) {
    // A long zigzag stroke keeps the front within a unit of where it began for many seconds of
    // stretching: still not stuck.
    Start("Wall.json");
    PlayUntilDrawable();
    Engine::Input::Inject({Engine::InputEventType::PointerDown, OnPanel({-1, 0})});
    Frames(1);
    for (int i = 1; i <= 30; ++i) {
        Engine::Input::Inject({Engine::InputEventType::PointerMove, OnPanel({i % 2 ? 1.0f : -1.0f, 0.02f * i})});
        Frames(1);
    }
    Engine::Input::Inject({Engine::InputEventType::PointerUp, OnPanel({1, 0.6f})});
    Frames(1);
    ASSERT_EQ(Manager()->CurrentCar()->state, Project::Game::CarState::Lengthen);
    int stretching = 0;
    while (stretching < 60 * 30 && (Manager()->CurrentCar()->state == Project::Game::CarState::Lengthen ||
                                     Manager()->CurrentCar()->state == Project::Game::CarState::Shorten)) {
        Frames(1);
        ++stretching;
    }
    EXPECT_GT(stretching, 4 * 60) << "the stretch lasts longer than the stuck time";
    EXPECT_EQ(Count("fail"), 0);
}

TEST_F(GameManagerTest, AReleaseOutsideTheDrawingAreaEndsTheStroke) {
    Start("Wall.json");
    PlayUntilDrawable();
    Engine::Input::Inject({Engine::InputEventType::PointerDown, OnPanel({-2, 0})});
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        Engine::Input::Inject({Engine::InputEventType::PointerMove, OnPanel({-2.0f + 0.5f * i, 0})});
        Frames(1);
    }
    // The finger leaves the area upwards and lifts up there.
    Engine::Input::Inject({Engine::InputEventType::PointerMove, OnPanel({1, 30})});
    Frames(2);
    ASSERT_TRUE(Manager()->IsTapping()) << "off the area the stroke waits";
    Engine::Input::Inject({Engine::InputEventType::PointerUp, OnPanel({1, 30})});
    Frames(1);
    EXPECT_FALSE(Manager()->IsTapping());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f) << "slow motion ends with the stroke";
    ASSERT_NE(Last("stroke"), nullptr);
    EXPECT_NEAR((*Last("stroke"))["length"].get<float>(), 3.0f, 0.15f) << "the points drawn so far";
    EXPECT_EQ((*Last("stroke"))["accepted"], true);
}

TEST_F(GameManagerTest, ASecondFingerDrawsNothing) {
    Start("Wall.json");
    PlayUntilDrawable();
    // The first finger rests on the screen above the drawing area; a second one draws on the area.
    const Engine::Vector2 first = OnPanel({0, 30});
    std::ostringstream rec;
    const int64_t f = Engine::Time::frameCount() + 1;
    auto line = [&](int64_t frame, const char* type, Engine::Vector2 p, int pointer) {
        rec << "{\"frame\":" << frame << ",\"type\":\"" << type << "\",\"x\":" << p.x << ",\"y\":" << p.y;
        if (pointer) rec << ",\"pointer\":" << pointer;
        rec << "}\n";
    };
    line(f, "down", first, 0);
    line(f + 1, "down", OnPanel({-2, 0}), 1);
    for (int i = 1; i <= 8; ++i) line(f + 1 + i, "move", OnPanel({-2.0f + 0.5f * i, 0.3f * i}), 1);
    line(f + 10, "up", OnPanel({2, 2.4f}), 1);
    line(f + 11, "up", first, 0);
    ASSERT_TRUE(Engine::InputRecording::StartReplayText(rec.str(), "two-fingers.jsonl"));
    Frames(14);
    Engine::InputRecording::Stop();
    EXPECT_FALSE(Manager()->IsTapping());
    EXPECT_EQ(Count("stroke"), 0) << "the second finger began no stroke";
    EXPECT_EQ(Manager()->CurrentCar()->state, Project::Game::CarState::Move);
}

TEST_F(GameManagerTest, TheRetryButtonReloadsTheSameStageWithItsCoinsBack) {
    Start("Wall.json");
    ASSERT_GE(RunUntil(GameState::Title), 0);
    EXPECT_FALSE(Hud()->_retryButton->gameObject()->activeInHierarchy()) << "no retry on the title screen";
    Manager()->OnPlay();
    for (int i = 0; i < 120 && Count("coin") == 0; ++i) Frames(1);
    ASSERT_EQ(Count("coin"), 1) << "the car picks up the coin before the wall";
    ASSERT_TRUE(Hud()->_retryButton->gameObject()->activeInHierarchy());
    const Engine::Ref<GameManager> played(Manager());
    Tap(Hud()->_retryButton.get());
    ASSERT_NE(Last("sound"), nullptr);
    EXPECT_EQ((*Last("sound"))["se"], "ButtonTap") << "the button's tap sound";
    for (int i = 0; i < 120 && played; ++i) Frames(1);
    ASSERT_FALSE(played) << "the game scene is loaded again";
    ASSERT_GE(RunUntil(GameState::Title), 0);
    EXPECT_EQ(GameDataManager::GameData().stage, 1);
    const auto coins = Engine::World::Get().FindAllActive<Project::Game::Coin>();
    ASSERT_EQ(coins.size(), 1u) << "the stage's coin is back";
    EXPECT_TRUE(coins[0]->gameObject()->activeInHierarchy());
}

TEST_F(GameManagerTest, PauseFreezesPlayAndTheBackKeyResumes) {
    Start("ShortGoal.json");
    PlayUntilDrawable();
    ASSERT_TRUE(Hud()->_pauseButton->gameObject()->activeInHierarchy());
    Tap(Hud()->_pauseButton.get());
    ASSERT_TRUE(Manager()->IsPaused());
    Frames(40);  // the dialog opens
    ASSERT_TRUE(Hud()->IsPauseDialogOpen());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
    const float x = Manager()->CurrentCar()->FrontPosition().x;
    const double gameTime = Engine::Time::time();
    Frames(120);
    EXPECT_FLOAT_EQ(Manager()->CurrentCar()->FrontPosition().x, x) << "the car stands still while paused";
    EXPECT_DOUBLE_EQ(Engine::Time::time(), gameTime) << "game time stands still";
    // A press on the drawing area behind the dialog begins no stroke.
    Engine::Input::Inject({Engine::InputEventType::PointerDown, OnPanel()});
    Frames(1);
    Engine::Input::Inject({Engine::InputEventType::PointerUp, OnPanel()});
    Frames(1);
    EXPECT_FALSE(Manager()->IsTapping());
    EXPECT_EQ(Count("stroke"), 0);

    Engine::Input::Inject({Engine::InputEventType::BackKey, {}});
    Frames(40);
    EXPECT_FALSE(Hud()->IsPauseDialogOpen());
    EXPECT_FALSE(Manager()->IsPaused());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    ASSERT_GE(RunUntil(GameState::Goal, 600), 0) << "play goes on after the pause";
}

TEST_F(GameManagerTest, LosingFocusPausesAndOnlyTheResumeButtonResumes) {
    Start("ShortGoal.json");
    PlayUntilDrawable();
    Engine::World::Get().SendApplicationPause(true);
    EXPECT_TRUE(Manager()->IsPaused());
    Frames(40);
    Engine::World::Get().SendApplicationPause(false);
    Frames(60);
    EXPECT_TRUE(Manager()->IsPaused()) << "coming back does not resume by itself";
    ASSERT_TRUE(Hud()->IsPauseDialogOpen());
    auto* resume = Engine::World::Get().FindFirstActive<Project::Game::PauseDialog>()->_buttons[0].get();
    Tap(resume);
    Frames(40);
    EXPECT_FALSE(Manager()->IsPaused());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    // The back key in play pauses again.
    Engine::Input::Inject({Engine::InputEventType::BackKey, {}});
    Frames(2);
    EXPECT_TRUE(Manager()->IsPaused());
}

TEST_F(GameManagerTest, SettingsAreAppliedAndSavedAtOnceAndSurviveARestart) {
    Start("ShortGoal.json");
    ASSERT_GE(RunUntil(GameState::Title), 0);
    Tap(Hud()->_settingsButton.get());
    Frames(40);
    ASSERT_TRUE(Hud()->IsSettingsDialogOpen());
    auto* dialog = Hud()->_settingsDialog.get();
    Tap(dialog->_bgmSwitch.get());
    Tap(dialog->_vibrationSwitch.get());
    // A drag along the sound-effect slider to a quarter of its bar.
    Engine::Vector2 corners[4];
    dialog->_seSlider->gameObject()->GetComponent<Engine::RectTransform>()->GetScreenCorners(corners);
    const float y = (corners[0].y + corners[1].y) * 0.5f;
    const auto at = [&](float share) { return Engine::Vector2(corners[0].x + (corners[3].x - corners[0].x) * share, y); };
    Engine::Input::Inject({Engine::InputEventType::PointerDown, at(0.9f)});
    Frames(1);
    for (float s = 0.8f; s >= 0.25f; s -= 0.1f) {
        Engine::Input::Inject({Engine::InputEventType::PointerMove, at(s)});
        Frames(1);
    }
    Engine::Input::Inject({Engine::InputEventType::PointerMove, at(0.25f)});
    Frames(1);
    EXPECT_NEAR(MyLib::SoundManager::Instance()->GetVolume(MyLib::SoundType::SE), 0.25f, 0.02f) << "heard at once";
    Engine::Input::Inject({Engine::InputEventType::PointerUp, at(0.25f)});
    Frames(1);
    EXPECT_FALSE(MyLib::SoundManager::Instance()->IsEnabled(MyLib::SoundType::BGM));
    EXPECT_FALSE(MyLib::VibrationManager::Instance()->IsEnable());
    Engine::Input::Inject({Engine::InputEventType::BackKey, {}});
    Frames(40);
    EXPECT_FALSE(Hud()->IsSettingsDialogOpen()) << "the back key closes the dialog";

    // A restart reads them back from the settings file.
    Engine::World::Reset();
    Tavik::TavikStorageManager::Reset();
    Start("ShortGoal.json");
    ASSERT_GE(RunUntil(GameState::Title), 0);
    EXPECT_FALSE(MyLib::SoundManager::Instance()->IsEnabled(MyLib::SoundType::BGM));
    EXPECT_TRUE(MyLib::SoundManager::Instance()->IsEnabled(MyLib::SoundType::SE));
    EXPECT_NEAR(MyLib::SoundManager::Instance()->GetVolume(MyLib::SoundType::SE), 0.25f, 0.02f);
    EXPECT_FALSE(MyLib::VibrationManager::Instance()->IsEnable());
    Tap(Hud()->_settingsButton.get());
    Frames(40);
    EXPECT_FALSE(Hud()->_settingsDialog->_bgmSwitch->IsOn()) << "the dialog shows what is in force";
}
