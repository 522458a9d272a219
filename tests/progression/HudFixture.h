// HudFixture: a clean engine, an empty data folder and small master tables for the HUD tests, plus
// builders for the HUD's pieces made in code (a coin counter, an upgrade panel with its two
// buttons, a skin gauge, a success panel) and a recorder of the event log.
#pragma once
#include "EngineFixture.h"
#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "persistence/GameDataManager.h"
#include "persistence/TavikStorageManager.h"
#include "progression/GameResultSuccess.h"
#include "progression/HudLinks.h"
#include "progression/MasterDataStore.h"
#include "progression/PercentText.h"
#include "progression/SkinProgress.h"
#include "progression/UiManager.h"
#include "progression/UpgradeButton.h"
#include "progression/UpgradeManager.h"
#include "ui/AnimationButton.h"
#include "ui/CounterText.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Tests reach the HUD through process-wide state: the data path, the storage, the cached game
// data, the shared click action, the master data link and the event listener. SetUp points these
// at this fixture or clears them, and TearDown undoes it, so that one test does not leak into the
// next.
class HudFixture : public EngineFixture {
protected:
    using GameData = Project::Game::GameData;

    void SetUp() override {
        EngineFixture::SetUp();
        // mkdtemp writes the unique name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/stretchcar-hud-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The path changes first; dropping the storage and the cached data after it makes the next
        // access start from the new, empty folder.
        Engine::Application::SetPersistentDataPath(dir);
        Tavik::TavikStorageManager::Reset();
        Project::Game::GameDataManager::ClearCache();
        MyLib::AnimationButton::OnClickCommonAction() = nullptr;
        // HudLinks gets the address of a member, so the link has to be cut before the fixture is
        // destroyed.
        Project::Game::HudLinks::SetMasterData(&tables);
        // Power levels 1..3 cost 0, 50, 200; income levels 1..4 cost 0, 30, 60, 90 and pay 25, 40, 60, 90.
        SetUpgradeRows({{1, 0}, {2, 50}, {3, 200}}, {{1, 0, 25}, {2, 30, 40}, {3, 60, 60}, {4, 90, 90}});
        // Skins 1, 2, 4 and 5 share one way of being obtained; only skin 3 has a price.
        SetSkinRows(R"([{"_id":1,"_pf":"Car01","_gt":0},{"_id":2,"_pf":"Car02","_gt":0},
                        {"_id":3,"_pf":"Car03","_gt":1,"_cst":400},{"_id":4,"_pf":"Car04","_gt":0},
                        {"_id":5,"_pf":"Car05","_gt":0}])");
        // The earlier listener is kept so that TearDown can put it back.
        previousListener = Engine::EventLog::SetListener([this](const nlohmann::ordered_json& e) { events.push_back(e); });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is replaced first, and nothing logged during
        // the rest of the teardown is recorded here.
        Engine::EventLog::SetListener(previousListener);
        MyLib::AnimationButton::OnClickCommonAction() = nullptr;
        Project::Game::HudLinks::SetMasterData(nullptr);
        EngineFixture::TearDown();
        // Storage and cache are dropped only after the engine teardown, so objects torn down there
        // still find them in place.
        Tavik::TavikStorageManager::Reset();
        Project::Game::GameDataManager::ClearCache();
        // The path moves off the test's folder before that folder is deleted.
        Engine::Application::SetPersistentDataPath(dir / "closed");
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(dir, ec);
    }

    struct PowerRow {
        int id, cost;
    };
    struct IncomeRow {
        int id, cost, income;
    };
    // Replaces both tables outright. The rows pass through FromJson, so they use the same keys as
    // real records, but they skip the loader and keep the order given here: list them by rising
    // id. Every power row gets the same effect, 1.0, as only ids and costs vary.
    void SetUpgradeRows(const std::vector<PowerRow>& power, const std::vector<IncomeRow>& income) {
        std::vector<Project::Game::UpgradePowerMasterData> p;
        for (auto r : power) p.push_back(Project::Game::UpgradePowerMasterData::FromJson({{"_id", r.id}, {"_cst", r.cost}, {"_pw", 1.0}}));
        std::vector<Project::Game::UpgradeIncomeMasterData> i;
        for (auto r : income)
            i.push_back(Project::Game::UpgradeIncomeMasterData::FromJson({{"_id", r.id}, {"_cst", r.cost}, {"_ic", r.income}}));
        tables.UpgradePower().DataList = p;
        tables.UpgradeIncome().DataList = i;
    }
    // Takes plain JSON text, with no cipher step, and replaces the whole skin table.
    void SetSkinRows(const std::string& json) {
        tables.Skin().DataList = MyLib::BaseMasterDataStore::JsonToList<Project::Game::SkinMasterData>(json);
    }

    // A reference to the cached data itself: a write takes effect at once but tells no display, so
    // a HUD already made has to be refreshed separately.
    static GameData& Data() { return Project::Game::GameDataManager::GameData(); }

    // The events of one name written so far.
    std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
        std::vector<nlohmann::ordered_json> out;
        // An event without an "event" field reads as an empty name and is not matched by a real
        // one.
        for (const auto& e : events)
            if (e.value("event", "") == name) out.push_back(e);
        return out;
    }

    // --- builders ---
    static Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
        // A null parent makes a root object.
        return Engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
    }
    static Engine::Text* AddText(Engine::GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<Engine::Text>();
    }
    // The counter and the text it writes to sit on the same object.
    template <class Counter = MyLib::CounterText>
    static Counter* MakeCounter(Engine::GameObject* parent, const std::string& name) {
        auto* go = Child(parent, name);
        auto* c = go->AddComponent<Counter>();
        c->_countText = go->AddComponent<Engine::Text>();
        return c;
    }
    // The object gets its Engine::Button before the animated button is added, and the disabled
    // mask is a child object of its own.
    template <class Button = MyLib::AnimationButton>
    static Button* MakeButton(Engine::GameObject* parent, const std::string& name) {
        auto* go = Child(parent, name);
        go->AddComponent<Engine::Button>();
        auto* b = go->AddComponent<Button>();
        b->_disabledMask = Child(go, "DisabledMask");
        return b;
    }
    static Project::Game::UpgradeButton* MakeUpgradeButton(Engine::GameObject* parent, const std::string& name) {
        auto* b = MakeButton<Project::Game::UpgradeButton>(parent, name);
        b->_levelText = AddText(b->gameObject(), "Level");
        b->_maxLevelDisplay = Child(b->gameObject(), "Max");
        // The amount is a child of the cost display, so hiding the display hides the amount with
        // it.
        auto* cost = Child(b->gameObject(), "Cost");
        b->_costDisplay = cost;
        b->_costText = AddText(cost, "Amount");
        return b;
    }

    // The HUD's pieces under one root, wired as the HUD template wires them.
    struct Hud {
        // Borrowed pointers: the struct destroys none of them, so they hold only while the objects
        // made by MakeHud exist.
        Project::Game::UiManager* ui = nullptr;
        MyLib::CounterText* coins = nullptr;
        Project::Game::UpgradeManager* upgrade = nullptr;
        Project::Game::UpgradeButton* power = nullptr;
        Project::Game::UpgradeButton* income = nullptr;
        Project::Game::SkinProgress* gauge = nullptr;
        Project::Game::GameResultSuccess* success = nullptr;
        MyLib::AnimationButton* ok = nullptr;
        Engine::Text* incomeText = nullptr;
    };
    // Builds and links the pieces but does not call Initialize, so a test can set up its data or
    // add listeners first. The skin button, the failure panel and the start button of the
    // UiManager are not made here; tests that need them load the real template.
    Hud MakeHud() {
        Hud h;
        auto* root = Engine::GameObject::Create("Hud");
        h.ui = root->AddComponent<Project::Game::UiManager>();
        h.coins = MakeCounter(root, "Coins");
        auto* panel = Child(root, "Upgrade");
        h.upgrade = panel->AddComponent<Project::Game::UpgradeManager>();
        h.power = MakeUpgradeButton(panel, "Power");
        h.income = MakeUpgradeButton(panel, "Income");
        // Links are assigned after AddComponent, so a component cannot rely on them while it is
        // being added.
        h.upgrade->_powerButton = h.power;
        h.upgrade->_incomeButton = h.income;

        auto* result = Child(root, "Result");
        h.success = result->AddComponent<Project::Game::GameResultSuccess>();
        h.ok = MakeButton(result, "Ok");
        h.success->_okButton = h.ok;
        h.incomeText = AddText(result, "Income");
        h.success->_incomeText = h.incomeText;
        auto* gaugeGo = Child(result, "Gauge");
        h.gauge = gaugeGo->AddComponent<Project::Game::SkinProgress>();
        h.gauge->_skinGaugeBgImage = Child(gaugeGo, "Bg")->AddComponent<Engine::Image>();
        h.gauge->_skinGaugeFillImage = Child(gaugeGo, "Fill")->AddComponent<Engine::Image>();
        h.gauge->_backLight = Child(gaugeGo, "Glow")->AddComponent<Engine::Image>();
        h.gauge->_percentCounter = MakeCounter<Project::Game::PercentText>(gaugeGo, "Percent");
        h.gauge->_changeButton = MakeButton(gaugeGo, "Change");
        h.gauge->_keepButton = MakeButton(gaugeGo, "Keep");

        h.ui->_coinCounter = h.coins;
        h.ui->_upgrade = h.upgrade;
        h.ui->_resultSuccess = h.success;
        h.ui->_skinProgress = h.gauge;
        // The success panel and the UiManager share one gauge.
        h.success->_skinProgress = h.gauge;
        return h;
    }

    // A tap on a button: press, release on it.
    static void Tap(MyLib::AnimationButton* b) {
        // Calls the button's handlers directly, with no canvas, event system or frame in between,
        // so position and overlap play no part here.
        Engine::PointerEventData e;
        b->OnPointerDown(e);
        b->OnPointerUp(e);
    }

    // HudLinks points at this member between SetUp and TearDown.
    Project::Game::MasterDataStore tables;
    // Filled by the listener in the order the events are logged.
    std::vector<nlohmann::ordered_json> events;
    Engine::EventLog::Listener previousListener;
    std::filesystem::path dir;
};
