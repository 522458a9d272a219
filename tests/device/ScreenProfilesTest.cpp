// The game scene on every shipped phone profile, headless: every HUD and skin-dialog element that is
// shown lies inside the safe area, the drawing panel sits at the bottom of it, and the screen event
// describes the phone.
#include "EngineFixture.h"
#include "engine/app/DeviceProfile.h"
#include "engine/app/EventLog.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/RectMask2D.h"
#include "engine/gui/RectTransform.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "flow/Boot.h"
#include "flow/GameManager.h"
#include "progression/SkinDialog.h"
#include "progression/UiManager.h"

#include <filesystem>
#include <unistd.h>

namespace {

using Engine::Screen;

// Runs once per profile name and boots the whole game headless for each. SetUp loads the profile
// list and clears a scratch data directory, the test starts the game with both, and TearDown
// undoes it, so no profile sees the state of the one before.
class ScreenProfilesTest : public EngineFixture, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
        std::string error;
        // A failed load gives an empty result and fills `error`; the assertion leaves SetUp before
        // the dereference below.
        auto loaded = Engine::DeviceProfiles::Load(error);
        ASSERT_TRUE(loaded) << error;
        profiles = *loaded;
        // The process id keeps test processes running side by side apart. Profiles run in one
        // process share the path, so leftovers are deleted first.
        dataDir = std::filesystem::temp_directory_path() / ("stretchcar-profiles-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override {
        // The game stops while the engine fixture is still up; the static screen state is reset
        // only after both are down.
        Project::Game::Boot::Stop();
        EngineFixture::TearDown();
        Screen::Reset();
        // With an error code, remove_all reports a failed deletion there instead of throwing out
        // of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Returns the nearest masked ancestor, or null. The walk starts at the parent, so a mask's own
    // graphic is measured unclipped.
    static Engine::GameObject* MaskAbove(Engine::GameObject* go) {
        for (Engine::Transform* t = go->transform().parent(); t; t = t->parent())
            if (t->gameObject()->GetComponent<Engine::RectMask2D>()) return t->gameObject();
        return nullptr;
    }

    // Every shown element (an active graphic) under `root` whose screen rectangle leaves the safe area.
    static std::vector<std::string> Outside(Engine::GameObject* root) {
        std::vector<std::string> out;
        const Engine::Rect safe = Screen::safeArea();
        for (auto* g : root->GetComponentsInChildren<Engine::Graphic>()) {
            if (!g->gameObject()->activeInHierarchy() || !g->enabled() || g->color.a <= 0) continue;
            auto* rect = g->gameObject()->GetComponent<Engine::RectTransform>();
            if (!rect) continue;
            Engine::Vector2 c[4];
            rect->GetScreenCorners(c);
            // Inside a mask (a scroll view's pages) only the part within the mask shows.
            if (Engine::GameObject* mask = MaskAbove(g->gameObject())) {
                Engine::Vector2 m[4];
                mask->GetComponent<Engine::RectTransform>()->GetScreenCorners(m);
                // Corners 0 and 2 are diagonal opposites. Taking min and max makes their order
                // irrelevant and gives std::clamp the ordered bounds it requires.
                const float x0 = std::min(m[0].x, m[2].x), x1 = std::max(m[0].x, m[2].x);
                const float y0 = std::min(m[0].y, m[2].y), y1 = std::max(m[0].y, m[2].y);
                // An element wholly outside the mask collapses onto its edge: with a mask from x
                // 100 to 500, corners at 600 and 700 both become 500. A hidden page is thus
                // reported only if the mask's own edge leaves the safe area.
                for (auto& p : c) p = {std::clamp(p.x, x0, x1), std::clamp(p.y, y0, y1)};
            }
            for (const auto& p : c) {
                // One pixel of slack absorbs rounding: with a safe area starting at x 0, a corner
                // at -0.5 passes and one at -1.5 is reported.
                if (p.x < safe.x - 1 || p.y < safe.y - 1 || p.x > safe.x + safe.width + 1 || p.y > safe.y + safe.height + 1) {
                    out.push_back(g->gameObject()->name + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
                    // One bad corner is enough, so an element is listed once.
                    break;
                }
            }
        }
        return out;
    }

    std::vector<Engine::DeviceProfile> profiles;
    std::filesystem::path dataDir;
};

TEST_P(ScreenProfilesTest, HudAndDialogStayInsideTheSafeAreaAndThePanelSitsOnItsBottom) {
    bool landscape = false;
    const auto* phone = Engine::DeviceProfiles::Find(profiles, GetParam(), landscape);
    ASSERT_TRUE(phone);
    Project::Game::BootOptions boot;
    boot.dataDir = dataDir;
    boot.assets = STRETCHCAR_TEST_ASSETS;
    boot.display = Project::Game::BootOptions::Display::Headless;
    boot.phone = *phone;
    boot.landscape = landscape;
    // Landscape swaps the sides: a 1125 by 2436 phone starts as 2436 by 1125.
    boot.width = landscape ? phone->height : phone->width;
    boot.height = landscape ? phone->width : phone->height;
    std::vector<nlohmann::ordered_json> screens;
    // Set before Start so that screen events sent during boot are caught too.
    auto previous = Engine::EventLog::SetListener([&](const nlohmann::ordered_json& e) {
        if (e["event"] == "screen") screens.push_back(e);
    });
    ASSERT_TRUE(Project::Game::Boot::Start(boot));
    Frames(90);
    Engine::EventLog::SetListener(previous);

    // The game is portrait: a phone held in landscape is turned back.
    ASSERT_FALSE(screens.empty());
    // The last event counts, as turning the phone back may follow an earlier one.
    EXPECT_EQ(screens.back()["orientation"], "Portrait");
    EXPECT_EQ(screens.back()["width"], phone->width);
    EXPECT_EQ(Screen::width(), phone->width);

    auto* ui = Engine::World::Get().FindFirstActive<Project::Game::UiManager>();
    ASSERT_TRUE(ui);
    auto* hud = ui->gameObject();
    ASSERT_TRUE(hud);
    // Comparing with an empty list makes a failure print the offending names and positions.
    EXPECT_EQ(Outside(hud), std::vector<std::string>{});

    // The drawing panel's lower edge is just above the safe bottom (and inside the draw camera's view).
    auto* manager = Engine::World::Get().FindFirstActive<Project::Game::GameManager>();
    ASSERT_TRUE(manager);
    auto* drawArea = manager->DrawArea();
    auto* camera = manager->DrawCamera();
    ASSERT_TRUE(drawArea && camera);

    // Uses the collider's size as world units and the object's position as its middle, so the
    // panel must stay unscaled and its box centred.
    const float halfHeight = drawArea->GetComponent<Engine::BoxCollider3D>()->size.y * 0.5f;
    const Engine::Vector3 bottom = drawArea->transform().position() - Engine::Vector3(0, halfHeight, 0);
    const float bottomPixel = camera->WorldToScreenPoint(bottom).y;
    // The camera's rect is a fraction of the screen: y 0.1 on a height of 2436 is pixel 243.6.
    const float viewportBottom = camera->rect.y * static_cast<float>(Screen::height());
    // The higher of the two bottoms is the limit. With 102 and 0 on a height of 2436, the edge may
    // lie from 101 to 223.8.
    EXPECT_GE(bottomPixel, std::max(Screen::safeArea().y, viewportBottom) - 1.0f);
    EXPECT_LE(bottomPixel, std::max(Screen::safeArea().y, viewportBottom) + 0.05f * static_cast<float>(Screen::height()));

    Project::Game::SkinDialog::OpenDialog([](Project::Game::Car*) {});
    Frames(60);
    auto* skinDialog = Engine::World::Get().FindFirstActive<Project::Game::SkinDialog>();
    ASSERT_TRUE(skinDialog);
    auto* dialog = skinDialog->gameObject();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Outside(dialog), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Profiles, ScreenProfilesTest,
                         testing::Values("phone-16x9", "phone-18x9", "notch-1125x2436", "notch-828x1792", "phone-1440x2576",
                                         "tablet-1536x2048", "notch-1125x2436-landscape"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "phone-16x9" becomes "phone_16x9". Names must still
                             // differ after the replacement.
                             std::string name = param.param;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
