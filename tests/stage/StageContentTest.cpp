// Every shipped stage loads without a content error and is playable in shape: a start, a goal ahead
// of it, a fail height below everything the car stands on, coins, and a solution stroke in every slow
// area that the stroke input would accept. The master table lists exactly the shipped stages.
// Labels: outside-input web
#include "StageFixture.h"
#include "engine/app/Log.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "stage/Coin.h"
#include "stage/SlowArea.h"
#include "stage/StageManager.h"

#include <nlohmann/json.hpp>

#include <fstream>

using Project::Game::Coin;
using Project::Game::SlowArea;
using Project::Game::StageManager;

namespace {

constexpr int kStageCount = 36;
constexpr float kMaxDrawLength = 20;     // a longer stroke ends by itself before it is finished
constexpr float kDrawDestroyDistance = 1;  // a shorter one is thrown away

// Pads to two digits, so 1 gives Stages/Stage01.json.
std::string StageAddress(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Stages/Stage%02d.json", n);
    return buf;
}

// The parameter is the stage number, counted from 1.
class StageContentTest : public StageFixture, public testing::WithParamInterface<int> {};

TEST_P(StageContentTest, LoadsAndIsWellFormed) {
    const std::string address = StageAddress(GetParam());
    Engine::LogCapture log;
    Engine::GameObject* root = Engine::TemplateLoader::Instantiate(address);
    ASSERT_NE(root, nullptr) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    auto* stage = root->GetComponent<StageManager>();
    ASSERT_NE(stage, nullptr) << address;
    stage->Initialize();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << address << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);

    const auto start = stage->CarStartPosition();
    const auto goal = stage->GoalPosition();
    EXPECT_GT(goal.x, start.x + 20) << address;
    EXPECT_GT(goal.x, 0) << "the progress bar measures from x = 0";
    EXPECT_LT(stage->FailHeight(), start.y - 5) << address;
    for (const auto& p : stage->RespawnPositions()) {
        EXPECT_GT(p.y, stage->FailHeight() + 5) << address;
        EXPECT_LT(p.x, goal.x) << address;
    }
    // Ground tops stay well above the fail height, so a car standing anywhere has not fallen.
    for (auto* box : root->GetComponentsInChildren<Engine::BoxCollider2D>()) {
        if (box->isTrigger) continue;
        const float top = box->transform().position().y + box->size.y / 2;
        EXPECT_GT(top, stage->FailHeight() + 3) << address << ": " << box->gameObject()->Path();
    }

    float coinValue = 0;
    for (auto* coin : root->GetComponentsInChildren<Coin>()) coinValue += coin->Value();
    EXPECT_GE(coinValue, 30) << address << ": the economy counts on about 50 coins' worth a stage";
    EXPECT_LE(coinValue, 80) << address;

    float lastX = -1e9f;
    float prevLeft = -1e9f, prevNearest = 1e9f;  // the slow area before, and its nearest respawn point
    for (const auto& ref : stage->SlowAreas()) {
        SlowArea* area = ref.get();
        ASSERT_NE(area, nullptr);
        const auto& stroke = area->solutionStroke;
        ASSERT_GE(stroke.size(), 2u) << area->gameObject()->Path();
        EXPECT_EQ(stroke.front(), Engine::Vector2(0, 0)) << area->gameObject()->Path();
        float length = 0;
        for (size_t i = 1; i < stroke.size(); ++i) length += glm::length(stroke[i] - stroke[i - 1]);
        EXPECT_GE(length, kDrawDestroyDistance) << area->gameObject()->Path();
        EXPECT_LT(length, kMaxDrawLength) << area->gameObject()->Path();
        EXPECT_GT(stroke.back().x, 0) << "every solution moves the car towards the goal";
        EXPECT_GT(area->transform().position().x, lastX);
        lastX = area->transform().position().x;
        EXPECT_TRUE(area->gameObject()->CompareTag("SlowArea"));
        // A car that fails at this obstacle is put back a short drive before its slow area: clear of
        // it (the car's front reaches in about a unit ahead of the point), yet close.
        const auto* box = area->gameObject()->GetComponent<Engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr) << area->gameObject()->Path();
        const float left = area->transform().position().x - box->size.x / 2;
        float nearest = 1e9f;
        for (const auto& p : stage->RespawnPositions())
            if (p.x < left) nearest = std::min(nearest, left - p.x);
        EXPECT_GE(nearest, 1.5f) << area->gameObject()->Path() << ": the respawn point before it";
        // A stroke drawn from a moving platform in the middle of a pit follows the hop onto it: there
        // is no ground to stand on before it, and the crossing's respawn point is the hop's.
        const bool followsHop = prevLeft > -1e8f && left - prevLeft <= 14.0f && prevNearest <= 5.0f;
        if (!followsHop) {
            EXPECT_LE(nearest, 5.0f) << area->gameObject()->Path() << ": the respawn point before it";
        }
        prevLeft = left;
        prevNearest = followsHop ? prevNearest : nearest;
    }
}

// The end of Range is exclusive, hence the + 1 to include the last stage.
INSTANTIATE_TEST_SUITE_P(Shipped, StageContentTest, testing::Range(1, kStageCount + 1));

// Reads the files straight from disk without starting the engine. Row i must describe stage i + 1,
// so both a gap and a swapped pair of rows fail.
TEST(StageTable, MasterTableListsTheShippedStagesInOrder) {
    std::ifstream in(std::string(STRETCHCAR_TEST_ASSETS) + "/../content/masterdata/StageData.json");
    ASSERT_TRUE(in) << "content/masterdata/StageData.json";
    const auto rows = nlohmann::json::parse(in);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kStageCount));
    for (int i = 0; i < kStageCount; ++i) {
        EXPECT_EQ(rows[i]["_id"].get<int>(), i + 1);
        char name[16];
        std::snprintf(name, sizeof name, "Stage%02d", i + 1);
        EXPECT_EQ(rows[i]["_pf"].get<std::string>(), name);
        EXPECT_TRUE(std::ifstream(std::string(STRETCHCAR_TEST_ASSETS) + "/" + StageAddress(i + 1)).good());
    }
}

TEST(StageTable, TutorialStageTeachesOneStroke) {
    std::ifstream in(std::string(STRETCHCAR_TEST_ASSETS) + "/" + StageAddress(1));
    const auto stage = nlohmann::json::parse(in);
    int slowAreas = 0;
    // Counts direct children of the root only; a child without a tag falls back to the empty
    // string and adds nothing.
    for (const auto& child : stage["children"]) slowAreas += child.value("tag", "") == "SlowArea" ? 1 : 0;
    EXPECT_EQ(slowAreas, 1) << "the tutorial teaches one stroke";
}

}  // namespace
