// The editor's pieces and the stage file format: every shipped stage reads back as the generator's
// pieces (nothing left over as an unknown object), writes out as a stage that builds with the same
// colliders, coins and slow-area strokes, and reads back as the same pieces; unknown objects survive a
// round trip untouched.
#include "../stage/StageFixture.h"
#include "editor/StageDocument.h"
#include "engine/app/Log.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "stage/Coin.h"
#include "stage/SlowArea.h"
#include "stage/StageManager.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

using Project::Editor::Piece;
using Project::Editor::PieceKind;
using Project::Editor::StageDocument;
using Project::Editor::Theme;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Built {
    int solids = 0, triggers = 0, polygons = 0, coins = 0;
    float coinValue = 0;
    std::vector<std::vector<Engine::Vector2>> strokes;
    Engine::Vector3 start, goal;
};

Built Build(const std::string& text, const std::string& name) {
    Engine::LogCapture log;
    Built b;
    Engine::GameObject* root = Engine::TemplateLoader::InstantiateText(text, name);
    EXPECT_NE(root, nullptr) << name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
    if (!root) return b;
    for (auto* box : root->GetComponentsInChildren<Engine::BoxCollider2D>()) (box->isTrigger ? b.triggers : b.solids)++;
    b.polygons = static_cast<int>(root->GetComponentsInChildren<Engine::PolygonCollider2D>().size());
    for (auto* coin : root->GetComponentsInChildren<Project::Game::Coin>()) ++b.coins, b.coinValue += coin->_value;
    for (auto* area : root->GetComponentsInChildren<Project::Game::SlowArea>()) b.strokes.push_back(area->solutionStroke);
    auto* stage = root->GetComponent<Project::Game::StageManager>();
    EXPECT_NE(stage, nullptr);
    if (stage) {
        stage->Initialize();
        b.start = stage->CarStartPosition();
        b.goal = stage->GoalPosition();
    }
    Engine::World::DestroyImmediate(root);
    return b;
}

class StageDocumentTest : public StageFixture, public testing::WithParamInterface<int> {};

TEST_P(StageDocumentTest, AShippedStageReadsAsPiecesAndWritesTheSameStage) {
    char file[32];
    std::snprintf(file, sizeof file, "Stage%02d.json", GetParam());
    const std::string text = ReadFile(std::filesystem::path(STRETCHCAR_TEST_ASSETS) / "Stages" / file);
    std::string error;
    auto doc = StageDocument::FromText(text, error);
    ASSERT_TRUE(doc) << error;
    for (const Piece& p : doc->pieces) EXPECT_NE(p.kind, PieceKind::Foreign) << file << ": " << p.raw.value("name", "?");
    EXPECT_EQ(doc->Find(PieceKind::Start), 0);
    EXPECT_GE(doc->Find(PieceKind::Goal), 0);
    // The looks of the catalogue: the meadow to stage 7, the canyon to 14, the city to 21 (the glacier and
    // the volcano after them are not in the editor's palette yet).
    EXPECT_EQ(doc->theme, GetParam() <= 7 ? Theme::Meadow : GetParam() <= 14 ? Theme::Canyon : Theme::City);

    const std::string written = doc->ToText();
    auto again = StageDocument::FromText(written, error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(*again == *doc) << file << ": the written stage reads back as other pieces";

    const Built a = Build(text, file), b = Build(written, std::string("edited ") + file);
    EXPECT_EQ(a.solids, b.solids) << file;
    EXPECT_EQ(a.triggers, b.triggers) << file;
    EXPECT_EQ(a.polygons, b.polygons) << file;
    EXPECT_EQ(a.coins, b.coins) << file;
    EXPECT_FLOAT_EQ(a.coinValue, b.coinValue) << file;
    EXPECT_EQ(a.strokes, b.strokes) << file;
    EXPECT_EQ(a.start, b.start) << file;
    EXPECT_EQ(a.goal, b.goal) << file;
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageDocumentTest, testing::Range(1, 13));

class StageDocumentFixture : public StageFixture {};

TEST_F(StageDocumentFixture, ANewStageBuildsWithEveryPieceOfThePalette) {
    StageDocument doc = StageDocument::New();
    float x = 4;
    for (PieceKind kind : {PieceKind::Slope, PieceKind::Wall, PieceKind::Pit, PieceKind::Lava, PieceKind::Saw, PieceKind::HangingSaw,
                           PieceKind::StandingSaw, PieceKind::Belt, PieceKind::Coin, PieceKind::SlowArea, PieceKind::Respawn,
                           PieceKind::BouncePad, PieceKind::MovingPlatform, PieceKind::CrumbleBridge, PieceKind::Wind}) {
        doc.pieces.push_back(Project::Editor::NewPiece(kind, {x, kind == PieceKind::HangingSaw ? 3.0f : 0.0f}));
        x += 5;
    }
    doc.pieces.back().angle = 0;  // the wind blows towards the goal
    doc.pieces[doc.pieces.size() - 3].h = 2;  // the platform travels 2 up
    doc.pieces[5].power = true;  // the slope: a power ramp
    doc.theme = Theme::City;
    const std::string text = doc.ToText();
    const Built b = Build(text, "new.json");
    EXPECT_GT(b.solids, 4);
    EXPECT_EQ(b.coins, 1);
    EXPECT_EQ(b.strokes.size(), 1u);
    std::string error;
    auto back = StageDocument::FromText(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == doc);
}

// The stage file the editor writes is a public format: a stage with a piece of every kind (a belt each
// way, a slope with and one without a power area, in the city's colours) writes the stored file byte
// for byte. After a change meant to alter what the editor writes, store it again with
//   STRETCHCAR_UPDATE_GOLDEN=1 build/tests/stretchcar_tests --gtest_filter='*WritesTheStoredFile*'
// and say in the commit why it changed.
TEST_F(StageDocumentFixture, AStageOfEveryPieceWritesTheStoredFile) {
    StageDocument doc = StageDocument::New();
    float x = 4;
    auto add = [&](PieceKind kind) -> Piece& {
        doc.pieces.push_back(Project::Editor::NewPiece(kind, {x, kind == PieceKind::HangingSaw ? 3.0f : 0.0f}));
        x += 5;
        return doc.pieces.back();
    };
    add(PieceKind::Slope).power = true;
    for (PieceKind kind : {PieceKind::Slope, PieceKind::Wall, PieceKind::Pit, PieceKind::Lava, PieceKind::Saw, PieceKind::HangingSaw,
                           PieceKind::StandingSaw, PieceKind::Belt})
        add(kind);
    add(PieceKind::Belt).speed = -1.5;
    for (PieceKind kind : {PieceKind::Coin, PieceKind::SlowArea, PieceKind::Respawn, PieceKind::BouncePad}) add(kind);
    add(PieceKind::MovingPlatform).h = 2;
    add(PieceKind::CrumbleBridge);
    add(PieceKind::Wind).angle = 0;
    add(PieceKind::Ground);
    doc.theme = Theme::City;

    const std::string written = doc.ToText();
    const auto golden = std::filesystem::path(STRETCHCAR_TEST_DATA) / "editor" / "EveryPiece.json";
    if (std::getenv("STRETCHCAR_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << written;
    }
    const std::string stored = ReadFile(golden);
    ASSERT_FALSE(stored.empty()) << golden << " is missing";
    if (written == stored) return;
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    const auto w = lines(written), st = lines(stored);
    size_t i = 0;
    while (i < w.size() && i < st.size() && w[i] == st[i]) ++i;
    ADD_FAILURE() << golden << " differs first at line " << i + 1 << ":\n  written: " << (i < w.size() ? w[i] : "(the end)")
                  << "\n  stored:  " << (i < st.size() ? st[i] : "(the end)");
}

TEST_F(StageDocumentFixture, UnknownObjectsAreKeptAsTheyStandAndMoveWhole) {
    const std::string text = R"({"name":"S","components":[{"type":"StageManager","startPivot":{"ref":"Start"},"failHeight":-9,
        "goalAnimation":{"ref":"Goal","component":"Animator"}}],"children":[{"name":"Start","position":[0,0.05,0]},
        {"name":"Spring","position":[4,1,0],"components":[{"type":"BoxCollider2D","size":[1,1],"friction":0.2}]},
        {"name":"Goal","position":[9,0,0],"components":[{"type":"Animator","controller":"Stages/Parts/GoalAnimation.json"}]}]})";
    std::string error;
    auto doc = StageDocument::FromText(text, error);
    ASSERT_TRUE(doc) << error;
    ASSERT_EQ(doc->pieces.size(), 3u);
    EXPECT_EQ(doc->pieces[1].kind, PieceKind::Foreign);
    EXPECT_EQ(doc->failHeight, -9);
    doc->pieces[1].Move(1, 2);
    const nlohmann::json out = doc->ToJson();
    nlohmann::json spring;
    for (const auto& c : out["children"])
        if (c.value("name", "") == "Spring") spring = c;
    EXPECT_EQ(spring["position"], nlohmann::json::array({5.0, 3.0, 0}));
    EXPECT_EQ(spring["components"][0]["friction"], 0.2);
}

TEST_F(StageDocumentFixture, WhatIsNoStageIsRefused) {
    std::string error;
    EXPECT_FALSE(StageDocument::FromText("nope", error));
    EXPECT_FALSE(StageDocument::FromText(R"({"name":"x","children":[]})", error));
    EXPECT_NE(error.find("StageManager"), std::string::npos);
}

}  // namespace
