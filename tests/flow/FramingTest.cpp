// The player must see where the stroke takes the car: whenever slow motion begins in front of an
// obstacle, the obstacle and the ground beyond it where the car can land are on screen and not under
// the drawing panel. Every shipped stage is played in the real game scene by the autoplay bot, on a
// few portrait screens; at each start of slow motion the stage's surface from the car to the end of
// the area's solution stroke (and a little beyond) is projected through the main camera.
#include "EngineFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "flow/Boot.h"
#include "flow/GameManager.h"
#include "persistence/GameDataManager.h"
#include "stage/SlowArea.h"

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

using Project::Game::GameDataManager;
using Project::Game::GameManager;
using Project::Game::GameState;

struct FramingCase {
    int stage;
    int width, height;  // screen pixels
};

std::string Name(const testing::TestParamInfo<FramingCase>& info) {
    return "Stage" + std::to_string(info.param.stage) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

class FramingTest : public EngineFixture, public testing::WithParamInterface<FramingCase> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dataDir = std::filesystem::temp_directory_path() /
                  ("stretchcar-framing-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam().stage));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override {
        Project::Game::Boot::Stop();
        EngineFixture::TearDown();
        Engine::Runtime::SetRasterizeUncapturedFrames(true);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    GameManager* Manager() const { return Engine::World::Get().FindFirstActive<GameManager>(); }

    std::filesystem::path dataDir;
};

// Where the stage's surface is at x: the top of the first solid or dangerous thing a ray from high
// above meets (ground, walls, slopes, belts, saws, lava); nothing over a gap.
bool SurfaceAt(float x, float fromY, Engine::Vector2& top) {
    const uint32_t mask = (1u << Engine::Layers::NameToLayer("Default")) | (1u << Engine::Layers::NameToLayer("Gimmicks"));
    const auto hit = Engine::Physics2D::Raycast({x, fromY}, {0, -1}, 60.0f, mask);
    if (!hit) return false;
    top = hit.point;
    return true;
}

TEST_P(FramingTest, TheObstacleAndTheLandingAreSeenAboveThePanelWhenSlowMotionBegins) {
    const FramingCase c = GetParam();
    // The screen gives the cameras their proportions; nothing needs to be drawn (an off-screen device
    // draws only what is captured).
    Project::Game::BootOptions boot;
    boot.dataDir = dataDir;
    boot.assets = STRETCHCAR_TEST_ASSETS;
    boot.display = Project::Game::BootOptions::Display::Headless;
    boot.width = c.width;
    boot.height = c.height;
    boot.stageNumber = c.stage;
    boot.autoplay = true;
    ASSERT_TRUE(Project::Game::Boot::Start(boot));

    const Project::Game::SlowArea* seen = nullptr;
    int looked = 0;
    std::ostringstream faults;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        Frames(1);
        GameManager* gm = Manager();
        if (!gm) continue;
        if (gm->State() == GameState::Goal) break;
        auto* car = gm->CurrentCar();
        const auto* slow = gm->SlowAreas();
        if (gm->State() != GameState::InGame || !car || !slow || !slow->IsSlow()) continue;
        const Project::Game::SlowArea* area = car->SlowArea();
        if (!area || area == seen || area->solutionStroke.size() < 2) continue;
        seen = area;
        ++looked;

        Engine::Camera* cam = Engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        // The panel's top edge on screen (pixels from the bottom).
        const auto* panel = gm->DrawArea();
        ASSERT_NE(panel, nullptr);
        const auto* box = panel->GetComponent<Engine::BoxCollider3D>();
        ASSERT_NE(box, nullptr);
        const Engine::Vector3 panelTop = panel->transform().position() + Engine::Vector3(0, box->size.y * 0.5f, 0);
        const float panelTopY = gm->DrawCamera()->WorldToScreenPoint(panelTop).y;

        const Engine::Vector3 front = car->FrontPosition();
        const float reach = area->solutionStroke.back().x;  // how far the solution takes the front
        const float from = front.x - 1.0f, to = front.x + reach + 1.5f;
        int samples = 0;
        for (float x = from; x <= to; x += 0.25f) {
            Engine::Vector2 top;
            if (!SurfaceAt(x, front.y + 30.0f, top) || top.y < front.y - 6.0f) continue;  // a gap's depth
            ++samples;
            const Engine::Vector3 s = cam->WorldToScreenPoint({top, 0});
            const bool inside = s.z > 0 && s.x >= 0 && s.x <= c.width && s.y <= c.height;
            const bool abovePanel = s.y >= panelTopY;
            if (!inside || !abovePanel) {
                faults << "\n  " << area->gameObject()->name << ": surface (" << top.x << ", " << top.y << ") at screen ("
                       << s.x << ", " << s.y << "), panel top " << panelTopY << (inside ? "" : ", off screen");
                break;
            }
        }
        EXPECT_GT(samples, 8) << area->gameObject()->name << ": no surface found ahead of the car";
    }
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->State(), GameState::Goal) << "the bot clears the stage";
    EXPECT_EQ(looked, static_cast<int>(Manager()->Stage()->SlowAreas().size())) << "every slow area was looked at";
    EXPECT_TRUE(faults.str().empty()) << faults.str();
}

std::vector<FramingCase> Cases() {
    std::vector<FramingCase> out;
    for (int stage = 1; stage <= 36; ++stage) {
        out.push_back({stage, 450, 800});     // the desktop window
        out.push_back({stage, 1080, 2340});   // a tall phone: the cameras widen
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, FramingTest, testing::ValuesIn(Cases()), Name);

}  // namespace
