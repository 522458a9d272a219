// The shipped HUD template on a real canvas: it loads, its references are wired, and taps through the
// input event dispatcher reach the right controls (the upgrade buttons lie above the start area).
// Labels: web
#include "HudFixture.h"

#include "engine/core/Layers.h"
#include "engine/core/TemplateLoader.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/RenderDevice.h"
#include "progression/SkinButton.h"
#include "progression/SkinManager.h"
#include "ui/BackButtonManager.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/Text.h"
#include "art/TitleLogo.h"

#include <functional>
#include <string>

// Puts the shipped HUD template on a canvas over a headless device of 750 by 1334 pixels. SetUp
// leaves the HUD out, and a test then calls Load with its own stage and coins. Taps go in as raw
// input events and not as calls on a button, so a test also notices when one control covers
// another. One test instances the template through a scene and does without Load.
class HudContentTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        device = Engine::RenderDevice::CreateHeadless(750, 1334);
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        Engine::GameObject::Create("Container")->AddComponent<Project::Game::SkinManager>();
        canvas = Engine::GameObject::Create("Canvas");
        canvas->layer = Engine::Layers::NameToLayer("UI");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
    }
    // The base teardown goes first, so the device still exists while it runs.
    void TearDown() override {
        HudFixture::TearDown();
        device.reset();
    }
    // Writes the stage and coins before the template is instanced and initialized, so the HUD's
    // first display already shows them. The two counters tell the HUD's events apart: starts
    // counts _onStart, nextStage the callback given to Initialize. The fatal asserts need a void
    // function, so the HUD is handed back through ui.
    void Load(int stage, int coin) {
        Data().stage = stage;
        Data().coin = coin;
        auto* hud = Engine::TemplateLoader::Instantiate("UI/Hud.json", &canvas->transform());
        ASSERT_NE(hud, nullptr);
        ui = hud->GetComponent<Project::Game::UiManager>();
        ASSERT_NE(ui, nullptr);
        ui->_onStart.AddListener([this] { ++starts; });
        ui->Initialize([this] { ++nextStage; });
        Frames(2);
    }
    // A tap at a screen pixel (origin bottom-left).
    void TapAt(Engine::Vector2 p) {
        // The press and the release get frames of their own, so a control sees a press that is
        // held and then let go.
        Engine::Input::Inject({Engine::InputEventType::PointerDown, p});
        Frames(1);
        Engine::Input::Inject({Engine::InputEventType::PointerUp, p});
        Frames(2);
    }
    // Pixels of the 750 by 1334 screen made in SetUp, with y counted from the bottom. They hold
    // for that size only; kOpenSky is its exact centre.
    static constexpr Engine::Vector2 kPowerButton{203, 190};
    static constexpr Engine::Vector2 kOpenSky{375, 667};

    std::unique_ptr<Engine::RenderDevice> device;
    Engine::GameObject* canvas = nullptr;
    Project::Game::UiManager* ui = nullptr;
    int starts = 0;
    int nextStage = 0;
};

TEST_F(HudContentTest, TheTemplateWiresEveryPieceOfTheHud) {
    Load(2, 100);
    EXPECT_NE(ui->CoinCounter(), nullptr);
    EXPECT_NE(ui->SkinProgress(), nullptr);
    // These references come from the template, so a renamed or dropped object in the JSON shows up
    // here.
    EXPECT_TRUE(ui->_upgrade && ui->_skinButton && ui->_resultSuccess && ui->_resultFailure && ui->_startButton);
    EXPECT_EQ(ui->CoinCounter()->CountText()->text, "100");
    EXPECT_FALSE(ui->_resultSuccess->gameObject()->activeSelf());
    EXPECT_FALSE(ui->_resultFailure->gameObject()->activeSelf());
    EXPECT_EQ(ui->_upgrade->_powerButton->_levelText->text, "Lv 1");
}

TEST_F(HudContentTest, ATapOnTheUpgradeBuysAndATapOnTheSkyStarts) {
    Load(2, 100);
    TapAt(kPowerButton);
    EXPECT_EQ(Data().upgradePower, 2);
    // No start was counted, so the button took the tap and did not let it through to the start
    // area beneath.
    EXPECT_EQ(starts, 0);
    TapAt(kOpenSky);
    EXPECT_EQ(starts, 1);
    // The listener added in Load only counts, so the test itself makes the call that puts the
    // title's controls away.
    ui->OnPlay();
    EXPECT_FALSE(ui->_startButton->gameObject()->activeSelf());
    EXPECT_FALSE(ui->_upgrade->gameObject()->activeSelf());
    EXPECT_FALSE(ui->_skinButton->gameObject()->activeSelf());
}

TEST_F(HudContentTest, EveryAnimatedButtonButTheUpgradesAndTheStartPlaysTheTapSound) {
    Load(2, 0);
    int taps = 0;
    // A copy of the shared action, taken before it is replaced. The wrapper below calls this copy;
    // calling through OnClickCommonAction() there would call the wrapper itself without end.
    auto shared = MyLib::AnimationButton::OnClickCommonAction();
    ASSERT_TRUE(shared);
    MyLib::AnimationButton::OnClickCommonAction() = [&](MyLib::AnimationButton* b) {
        ++taps;
        shared(b);
    };
    // The button is 325 pixels from the top, which is y = 1009 counted from the bottom.
    TapAt({99, 1334 - 325});  // the skin button
    EXPECT_EQ(taps, 1);
    Data().coin = 1000;
    // The coins were changed behind the HUD's back after loading with 0, so the upgrade buttons
    // have to be told to look at them again.
    ui->UpdateCost();
    TapAt(kPowerButton);
    TapAt(kOpenSky);
    EXPECT_EQ(taps, 1);
}

// The same pixel buys an upgrade on stage 2. With 1000 coins at hand, a lack of money cannot be
// why the power stays at 1 here.
TEST_F(HudContentTest, OnStageOneTheUpgradeAreaStartsTheStage) {
    Load(1, 1000);
    TapAt(kPowerButton);
    EXPECT_EQ(Data().upgradePower, 1);
    EXPECT_EQ(starts, 1);
}

// The way the game scene instances the HUD: under its canvas, with the start control's event
// pointed at a component of the scene outside the template.
TEST_F(HudContentTest, ASceneWiresTheStartControlToOneOfItsOwnObjects) {
    Data().stage = 2;
    // The override names its target by the object name Starter, which is a root of the scene and
    // no part of the template. The reference therefore has to be resolved across the template's
    // border.
    const char* scene = R"({"objects": [
        {"name": "Starter", "components": [{"type": "BackButtonManager"}]},
        {"name": "SceneCanvas", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [{"template": "UI/Hud.json", "overrides": [{"component": "UiManager", "fields": {
             "_onStart": [{"target": {"ref": "Starter", "component": "BackButtonManager"}, "method": "SetDisable"}]}}]}]}
    ]})";
    // Loaded additively, so the event system made in SetUp stays and can deliver the tap.
    ASSERT_NE(Engine::World::Get().LoadSceneFromText("Wired", scene, "Wired.json", Engine::LoadSceneMode::Additive), nullptr);
    auto* starter = Engine::World::Get().FindFirstActive<MyLib::BackButtonManager>();
    // Root 1 is SceneCanvas, the second object in the text. Adding a root before it would shift
    // this index.
    auto* hud = Engine::World::Get().GetSceneByName("Wired")->rootObjects()[1]->transform().Find("Hud");
    ASSERT_NE(starter, nullptr);
    ASSERT_NE(hud, nullptr);
    canvas->SetActive(false);  // the fixture's own canvas stays out of the way
    hud->gameObject()->GetComponent<Project::Game::UiManager>()->Initialize([] {});
    Frames(2);
    // Checked before the tap, so that the change afterwards can only come from it.
    EXPECT_TRUE(starter->IsEnable());
    TapAt(kOpenSky);
    EXPECT_FALSE(starter->IsEnable());
}

// The narrowest canvas the game meets: a 19.5:9 phone with its notch and home bands left out
// (1125 x 2436 at the narrow-screen match: 638 x 1191 canvas units). Every picture and text of the
// HUD, the result card and the dialogs included, lies on it: none loses its edge off the screen.
TEST_F(HudContentTest, EveryPartOfTheHudFitsTheNarrowestScreen) {
    // Replaces the device from SetUp before Load, so the HUD is loaded straight onto the narrow
    // screen. The tap positions above do not fit this size.
    device = Engine::RenderDevice::CreateHeadless(638, 1191);
    Load(2, 100);
    auto* hud = ui->gameObject();
    // Switches on the whole tree, parents before children, since the result cards and dialogs
    // start hidden and would otherwise not be laid out. It is a std::function because the lambda
    // calls itself.
    std::function<void(Engine::GameObject*)> showAll = [&](Engine::GameObject* go) {
        go->SetActive(true);
        for (int i = 0; i < go->transform().childCount(); ++i) showAll(go->transform().GetChild(i)->gameObject());
    };
    showAll(hud);
    Frames(1);
    // Measures only objects that have a rectangle and at least one Graphic, but goes down into the
    // children either way, so a plain container does not hide what lies in it. The path is built
    // up for the failure text.
    std::function<void(Engine::GameObject*, const std::string&)> check = [&](Engine::GameObject* go, const std::string& path) {
        auto* rect = go->GetComponent<Engine::RectTransform>();
        if (rect && !go->GetComponents<Engine::Graphic>().empty()) {
            Engine::Vector2 c[4];
            rect->GetScreenCorners(c);
            for (const Engine::Vector2& p : c) {
                // Half a pixel of slack on each side absorbs rounding.
                EXPECT_TRUE(p.x >= -0.5f && p.x <= 638.5f && p.y >= -0.5f && p.y <= 1191.5f)
                    << path << " reaches (" << p.x << ", " << p.y << ")";
            }
        }
        for (int i = 0; i < go->transform().childCount(); ++i) {
            Engine::GameObject* child = go->transform().GetChild(i)->gameObject();
            check(child, path + "/" + child->name);
        }
    };
    check(hud, "Hud");

    // The result card hangs below the progress bar, which stays in sight above its shade.
    auto edges = [&](const char* path) {
        Engine::Vector2 c[4];
        Engine::GameObject* go = hud->transform().Find(path) ? hud->transform().Find(path)->gameObject() : nullptr;
        // A fatal assert cannot be used in a lambda that returns a value, so a missing object is
        // recorded as a failure and yields zeros.
        if (!go) ADD_FAILURE() << "no " << path;
        else go->GetComponent<Engine::RectTransform>()->GetScreenCorners(c);
        return go ? std::pair(c[0].y, c[1].y) : std::pair(0.0f, 0.0f);  // bottom, top (y up)
    };
    EXPECT_LT(edges("ResultSuccess/Card").second, edges("TopBar/Progress").first);
}

TEST_F(HudContentTest, OnANewCarKeepTakesNextsPlaceAndUseItStaysClearOfIt) {
    Load(2, 100);
    auto* hud = ui->gameObject();
    // Switches on the object and its ancestors up to the HUD's root, then runs a frame before
    // measuring. Objects stay on for later calls. A wrong path fails the expectation and gives
    // zero corners.
    auto corners = [&](const char* path) {
        Engine::Transform* t = hud->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        Engine::Vector2 c[4] = {};
        if (t) {
            t->gameObject()->SetActive(true);
            for (Engine::Transform* p = t->parent(); p && p != &hud->transform(); p = p->parent()) p->gameObject()->SetActive(true);
        }
        Frames(1);
        if (t) t->gameObject()->GetComponent<Engine::RectTransform>()->GetScreenCorners(c);
        // Corners 0 and 2 are diagonal, so their minimum and maximum span the whole rectangle.
        return std::pair(glm::min(c[0], c[2]), glm::max(c[0], c[2]));  // lower-left, upper-right
    };
    const auto next = corners("ResultSuccess/OkButton");
    const auto keep = corners("ResultSuccess/Card/SkinGauge/KeepButton");
    const auto use = corners("ResultSuccess/Card/SkinGauge/ChangeButton");
    // KeepButton lies inside the card and OkButton beside it, so moving the card in the template
    // moves only one of them and breaks this match. One pixel of difference is allowed.
    EXPECT_NEAR(keep.first.x, next.first.x, 1);
    EXPECT_NEAR(keep.first.y, next.first.y, 1);
    EXPECT_NEAR(keep.second.x, next.second.x, 1);
    EXPECT_NEAR(keep.second.y, next.second.y, 1) << "a second tap on NEXT's place lands on KEEP";
    EXPECT_GT(use.first.y, next.second.y) << "USE IT! lies wholly above NEXT's place";
}

TEST_F(HudContentTest, TheTitleShowsTheGamesNameAsALogoAndPlayPutsItAway) {
    Load(2, 100);
    auto* hud = ui->gameObject();
    Engine::Transform* logo = hud->transform().Find("StartButton/Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->gameObject()->activeInHierarchy());
    auto* art = logo->gameObject()->GetComponent<Project::Art::TitleLogo>();
    ASSERT_NE(art, nullptr);
    std::vector<Engine::UIVertex> vertices;
    std::vector<int> indices;
    art->Populate(vertices, indices, 1);
    // Three indices make a triangle, so this asks for more than 50 triangles, where a plain
    // picture needs 2.
    EXPECT_GT(indices.size(), 3u * 50) << "drawn as vector art";
    for (const auto& v : vertices) {
        // The absolute value covers both sides of the origin, so the art may span 562 by 282
        // units.
        EXPECT_LE(std::abs(v.position.x), 281.0f);
        EXPECT_LE(std::abs(v.position.y), 141.0f) << "within its rectangle";
    }
    Engine::Transform* name = hud->transform().Find("StartButton/Logo/Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->gameObject()->GetComponent<Engine::Text>()->text, "STRETCH CAR");
    ui->OnPlay();
    Frames(1);
    // The logo is a child of StartButton and can vanish with it while its own flag stays set,
    // hence activeInHierarchy and not activeSelf.
    EXPECT_FALSE(logo->gameObject()->activeInHierarchy()) << "play has no title";
}
