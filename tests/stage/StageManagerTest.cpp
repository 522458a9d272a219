/*
 * Checks how a StageManager reads the stage built below its root: which objects become respawn
 * points or slow areas, in what order, and which pieces may sleep. Each test places objects first
 * and then calls Initialize, because that call does the gathering. The remaining steps advance the
 * respawn index with a front position or call Respawn, and compare the manager's public state. The
 * fixture shares one root, goal and manager among its helpers, all set up afresh for each test.
 */
#include "StageFixture.h"
#include "engine/app/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/SleepRegion.h"
#include "stage/EventPoint.h"
#include "stage/SlowArea.h"
#include "stage/StageManager.h"

using Engine::GameObject;
using Engine::Vector3;
using Project::Game::EventPoint;
using Project::Game::SlowArea;
using Project::Game::StageEventType;
using Project::Game::StageManager;

namespace {

// A stage root at x = 10 with a start, a goal and whatever points a test adds below it.
class StageManagerTest : public StageFixture {
protected:
    // Sets the start and goal references by hand and leaves Initialize to the tests, so that they
    // can still add points before the gathering.
    void SetUp() override {
        StageFixture::SetUp();
        root = Place("Stage", {10, 0, 0});
        stage = root->AddComponent<StageManager>();
        stage->startPivot = Place("Start", {10, 1, 0}, root);
        goal = Place("Goal", {90, 5, 0}, root);
        stage->goalAnimation = goal->AddComponent<Engine::Animator>();
    }
    // `at` is a world position whatever the parent: a point given x 25 under the root at x 10 is
    // later read back as 25. Without a parent it goes directly below the root.
    EventPoint* Respawn(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
        auto* p = Place(name, at, parent ? parent : root)->AddComponent<EventPoint>();
        p->_eventType = StageEventType::Respawn;
        return p;
    }
    SlowArea* Slow(const std::string& name, Vector3 at) { return Place(name, at, root)->AddComponent<SlowArea>(); }
    // Keeps the manager's own order, start included, so one comparison checks both the sorting and
    // which points were left out.
    std::vector<float> RespawnXs() const {
        std::vector<float> xs;
        for (auto& p : stage->RespawnPositions()) xs.push_back(p.x);
        return xs;
    }

    GameObject* root = nullptr;
    GameObject* goal = nullptr;
    StageManager* stage = nullptr;
};

TEST_F(StageManagerTest, RespawnPointsFollowTheStartInStableOrderOfXSkippingInactiveOnes) {
    Respawn("C", {40, 0, 0});
    auto* group = Place("Group", {0, 0, 0}, root);
    Respawn("A1", {25, 9, 0}, group);  // depth first: A1 comes before A2 even though A2 is a root child later
    Respawn("Behind", {-5, 0, 0});     // left of the start: still after it
    Respawn("A2", {25, 2, 0});
    Respawn("Hidden", {30, 0, 0})->gameObject()->SetActive(false);
    stage->Initialize();

    // The start's 10 leads without being sorted; the rest ascend. C was created first yet comes
    // last, and Hidden's 30 is missing.
    EXPECT_EQ(RespawnXs(), (std::vector<float>{10, -5, 25, 25, 40}));
    // Only the heights tell the two points at x 25 apart: 9 is A1, 2 is A2.
    EXPECT_FLOAT_EQ(stage->RespawnPositions()[2].y, 9) << "equal x keeps hierarchy order";
    EXPECT_FLOAT_EQ(stage->RespawnPositions()[3].y, 2);
    EXPECT_EQ(stage->RespawnIndex(), 0);
    EXPECT_EQ(stage->RespawnPosition(), Vector3(10, 1, 0));
}

TEST_F(StageManagerTest, RespawnPointIsTakenAtItsExactXOnePerFrameAndNeverGoesBack) {
    Respawn("Behind", {-5, 0, 0});
    Respawn("A", {25, 3, 0});
    Respawn("B", {25, 4, 0});
    Respawn("C", {40, 5, 0});
    stage->Initialize();

    struct Step {
        float frontX;
        int index;
    };
    // The front far ahead still takes one point per call; exact x counts; going back keeps the index.
    const Step steps[] = {{10, 1}, {24.999f, 1}, {25, 2}, {100, 3}, {0, 3}, {100, 4}, {100, 4}};
    // The steps share one manager, so their order matters. The list is 10, -5, 25, 25, 40: a front
    // at 10 has passed -5 (index 1), 24.999 falls short of 25, and 25 takes A. The first 100 takes
    // only B, the next one C, and the last finds nothing left to take.
    for (const auto& s : steps) {
        stage->UpdateRespawnPointAt({s.frontX, -100, 0});  // height is never tested
        EXPECT_EQ(stage->RespawnIndex(), s.index) << "front x " << s.frontX;
    }
    EXPECT_EQ(stage->RespawnPosition(), Vector3(40, 5, 0));
}

TEST_F(StageManagerTest, StageWithoutRespawnPointsAlwaysRespawnsAtTheStart) {
    EXPECT_EQ(stage->RespawnPosition(), Vector3(10, 1, 0)) << "before Initialize too";
    stage->Initialize();
    // Far past the goal at x 90, yet the list holds just the start, so the index has nowhere to
    // go.
    stage->UpdateRespawnPointAt({1000, 0, 0});
    EXPECT_EQ(stage->RespawnIndex(), 0);
    EXPECT_EQ(stage->RespawnPosition(), Vector3(10, 1, 0));
}

TEST_F(StageManagerTest, PositionsAreWorldPositionsOfNestedObjects) {
    // The root shifts by (90, 50), which takes the start from (10, 1) to (100, 51) and the goal
    // from (90, 5) to (180, 55).
    root->transform().setPosition({100, 50, 0});  // moves the start, the goal and the points with it
    // Placed after the move, so it stays at the world position given here.
    Respawn("A", {125, 52, 0});
    stage->failHeight = -7.5f;
    stage->Initialize();
    EXPECT_EQ(stage->CarStartPosition(), Vector3(100, 51, 0));
    EXPECT_EQ(stage->GoalPosition(), Vector3(180, 55, 0));
    EXPECT_EQ(stage->RespawnPositions()[1], Vector3(125, 52, 0));
    EXPECT_FLOAT_EQ(stage->FailHeight(), -7.5f);
}

TEST_F(StageManagerTest, SlowAreasAreOrderedByXOpenedAtStartAndReopenedByRespawn) {
    // Created before Near although it lies further right, so creation order cannot pass for order
    // by x.
    auto* far = Slow("Far", {60, 0, 0});
    auto* near = Slow("Near", {20, 0, 0});
    far->Disable();   // inactive: skipped by the gathering, so Init does not bring it back
    near->Close();
    stage->Initialize();
    ASSERT_EQ(stage->SlowAreas().size(), 1u);
    EXPECT_FALSE(near->IsClosed()) << "Init reopens";

    far->gameObject()->SetActive(true);  // a fresh stage would have gathered both
    // Gathering again replaces the earlier list: if it appended, Near would be counted twice and
    // the size would be 3.
    stage->Initialize();
    ASSERT_EQ(stage->SlowAreas().size(), 2u);
    EXPECT_EQ(stage->SlowAreas()[0].get(), near);
    EXPECT_EQ(stage->SlowAreas()[1].get(), far);

    // One area is made inactive and the other closed, so Respawn has to undo both states.
    near->Disable();
    far->Close();
    stage->Respawn();
    EXPECT_TRUE(near->gameObject()->activeSelf());
    EXPECT_FALSE(near->IsClosed());
    EXPECT_FALSE(far->IsClosed());
    EXPECT_EQ(RespawnXs(), (std::vector<float>{10})) << "slow areas are not respawn points";
}

TEST_F(StageManagerTest, PointMarkedAsSlowAreaThatIsNoneIsReportedByPath) {
    // A plain EventPoint that only carries the slow area type, without being a SlowArea component.
    auto* fake = Place("Broken", {30, 0, 0}, root)->AddComponent<EventPoint>();
    fake->_eventType = StageEventType::SlowArea;
    // Must exist before Initialize, whose error it is there to capture.
    Engine::LogCapture log;
    stage->Initialize();
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find("Stage/Broken"), std::string::npos) << log.Lines()[0].text;
    EXPECT_TRUE(stage->SlowAreas().empty());
}

TEST_F(StageManagerTest, PiecesOfTheCourseMaySleepButNotTheStartTheGoalRespawnPointsOrDecoration) {
    const auto solid = [&](const std::string& name, Vector3 at, GameObject* parent = nullptr) {
        GameObject* go = Place(name, at, parent ? parent : root);
        go->AddComponent<Engine::BoxCollider2D>();
        return go;
    };
    GameObject* ground = solid("Ground", {20, 0, 0});
    GameObject* slow = Slow("Slow", {30, 0, 0})->gameObject();
    slow->AddComponent<Engine::BoxCollider2D>()->isTrigger = true;
    // Saw has no collider of its own, only its child Cutter does; the sleep region is still
    // expected on Saw, the root's direct child.
    GameObject* nested = Place("Saw", {40, 0, 0}, root);
    solid("Cutter", {40, 0, 0}, nested);
    // Has a trigger collider just like the slow area, so the collider cannot be what sets the two
    // apart; being a respawn point is.
    GameObject* respawn = Respawn("Flag", {50, 0, 0})->gameObject();
    respawn->AddComponent<Engine::BoxCollider2D>()->isTrigger = true;
    // Stands for decoration: no collider on it or below it.
    GameObject* backdrop = Place("Backdrop", {0, 0, 0}, root);
    // Gives the goal a solid child, as Saw has, so a missing collider cannot explain why the goal
    // gets no region.
    solid("Pole", {90, 0, 0}, goal);
    stage->Initialize();

    struct Case {
        GameObject* piece;
        bool mayFallAsleep;
    };
    for (const Case& c : {Case{ground, true}, Case{slow, true}, Case{nested, true}, Case{respawn, false},
                          Case{backdrop, false}, Case{goal, false}, Case{stage->startPivot.get(), false}})
        EXPECT_EQ(c.piece->GetComponent<Engine::SleepRegion>() != nullptr, c.mayFallAsleep) << c.piece->name;
    stage->Initialize();  // again (a test play restarting): one region each still
    EXPECT_EQ(ground->GetComponents<Engine::SleepRegion>().size(), 1u);
}

}  // namespace
