#include "EngineFixture.h"
#include "device/PublisherSdk.h"
#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/assets/AssetPath.h"
#include "flow/GameManager.h"
#include "flow/InitializeRuntimeSettings.h"
#include "persistence/GameDataManager.h"
#include "persistence/TavikStorageManager.h"

#include <filesystem>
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
