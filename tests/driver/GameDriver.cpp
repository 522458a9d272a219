/*
 * Steps the game headless, one fixed-length frame at a time. The constructor hooks the event log
 * before it boots the game, so one list gathers the run's events and the query methods at the end
 * search it. Pointer and key methods only inject input, and the frames run afterwards let the game
 * act on it. The manager and car are looked up in the world on each call instead of being kept, so
 * the helpers can be polled while no manager exists yet.
 */
#include "driver/GameDriver.h"

#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/app/Runtime.h"
#include "engine/core/World.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UiModule.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "flow/Autoplay.h"
#include "flow/Boot.h"
#include "persistence/GameDataManager.h"
#include "stage/SlowArea.h"

#include <cstdlib>

using Engine::InputEventType;
using Engine::Vector2;
using Project::Game::GameDataManager;
using Project::Game::GameState;

namespace {
// The step is the same however long a frame really takes, so 3000 frames are always 50 s of game
// time.
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

GameDriver::GameDriver(const Options& options) {
    if (options.dataDir.empty()) {
        // mkdtemp overwrites the six X's in place, so this has to be a writable array. If it
        // fails, the constructor ends here and Started() stays false.
        char pattern[] = "/tmp/stretchcar-driver-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dataDir = pattern;
        ownsData = true;
    } else {
        dataDir = options.dataDir;
    }
    // Hooked before Boot::Start so that start-up events are recorded too. The callback captures
    // this, so the destructor has to put the previous listener back.
    previousListener = Engine::EventLog::SetListener([this](const nlohmann::ordered_json& e) { events.push_back(e); });

    // Start-up as the executable's, without a screen: a fresh save at the asked stage, the stage file,
    // the start-up object, the first scene.
    Project::Game::BootOptions boot;
    boot.dataDir = dataDir;
    boot.assets = STRETCHCAR_TEST_ASSETS;
    // With stage 0 both fields keep their defaults, so coins given without a stage number have no
    // effect.
    if (options.stageNumber > 0) {
        boot.stageNumber = options.stageNumber;
        boot.coins = options.coins;
    }
    if (!options.stageFile.empty()) {
        // A slash decides: "a.json" is looked up in the test data's stages folder, while
        // "sub/a.json" is used exactly as given.
        const bool whole = options.stageFile.find('/') != std::string::npos;
        boot.stageFile =
            whole ? options.stageFile : (std::filesystem::path(STRETCHCAR_TEST_DATA) / "stages" / options.stageFile).string();
    }
    started = Project::Game::Boot::Start(boot);
}

GameDriver::~GameDriver() {
    Project::Game::Boot::Stop();
    Engine::EventLog::SetListener(previousListener);
    // The next test must not write into this folder by accident.
    Engine::Application::SetPersistentDataPath(dataDir / "closed");
    // Only a folder made by this driver is removed, and not after KeepData(). The error code
    // overload keeps a failed removal from throwing out of the destructor.
    if (ownsData) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
}

// ---------------------------------------------------------------- frames

void GameDriver::Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Runtime::Frame(kFrame);
}

int GameDriver::RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return i;
        Frames(1);
    }
    // One last check covers the final frame: with a limit of 3, a condition that first holds after
    // the third frame gives 3, not -1.
    return done() ? limit : -1;
}

int GameDriver::RunUntil(GameState state, int limit) {
    return RunUntil([this, state] { return State() == state; }, limit);
}

// ---------------------------------------------------------------- the game

Project::Game::GameManager* GameDriver::Manager() const {
    return Engine::World::Get().FindFirstActive<Project::Game::GameManager>();
}

Project::Game::Car* GameDriver::TheCar() const {
    auto* gm = Manager();
    return gm ? gm->CurrentCar() : nullptr;
}

// None also stands for "no active manager", so waiting for a state can begin before the scene is
// there.
GameState GameDriver::State() const {
    auto* gm = Manager();
    return gm ? gm->State() : GameState::None;
}

// ---------------------------------------------------------------- input

void GameDriver::PointerDown(Vector2 screen) { Engine::Input::Inject({InputEventType::PointerDown, screen}); }
void GameDriver::PointerMove(Vector2 screen) { Engine::Input::Inject({InputEventType::PointerMove, screen}); }
void GameDriver::PointerUp(Vector2 screen) { Engine::Input::Inject({InputEventType::PointerUp, screen}); }
void GameDriver::BackKey() { Engine::Input::Inject({InputEventType::BackKey, {}}); }

void GameDriver::Tap(Vector2 screen) {
    PointerDown(screen);
    Frames(1);
    PointerUp(screen);
    Frames(1);
}

// Returns false and leaves out untouched when the object is null, inactive or has no
// RectTransform. The centre is the midpoint of two opposite corners: (100, 200) and (300, 260)
// give (200, 230).
bool GameDriver::ScreenCentre(const Engine::GameObject* uiObject, Vector2& out) {
    if (!uiObject || !uiObject->activeInHierarchy()) return false;
    auto* rect = uiObject->GetComponent<Engine::RectTransform>();
    if (!rect) return false;
    Engine::UiModule::Ensure().BuildOnly();  // without a screen the layout runs only when asked
    Vector2 corners[4];
    rect->GetScreenCorners(corners);
    out = (corners[0] + corners[2]) * 0.5f;
    return true;
}

bool GameDriver::TapObject(const Engine::GameObject* uiObject) {
    Vector2 at;
    if (!ScreenCentre(uiObject, at)) return false;
    Tap(at);
    return true;
}

// The offset is added in world units before projection. Without a manager, draw camera or draw
// area the result is (0, 0), which is also a valid pixel.
Vector2 GameDriver::DrawAreaPoint(Vector2 offset) const {
    auto* gm = Manager();
    if (!gm || !gm->DrawCamera() || !gm->DrawArea()) return {0, 0};
    const Engine::Vector3 centre = gm->DrawArea()->transform().position();
    return Vector2(gm->DrawCamera()->WorldToScreenPoint(centre + Engine::Vector3(offset, 0)));
}

void GameDriver::DrawStroke(const std::vector<Vector2>& shape, int pointsPerFrame, bool lift) {
    auto* gm = Manager();
    if (!gm) return;
    const auto points = Project::Game::Autoplay::StrokeOnDrawArea(*gm, shape);
    if (points.empty()) return;
    PointerDown(points[0]);
    Frames(1);
    for (size_t i = 1; i < points.size(); ++i) {
        PointerMove(points[i]);
        // Eight points at 3 per frame run frames after moves 3 and 6; move 7 shares its frame with
        // the release. Without lift, that move waits for the caller's next frame. The max keeps a
        // zero from becoming a modulo by zero.
        if (i % static_cast<size_t>(std::max(1, pointsPerFrame)) == 0) Frames(1);
    }
    if (lift) {
        PointerUp(points.back());
        Frames(1);
    }
}

bool GameDriver::StartPlay(int limit) {
    if (RunUntil(GameState::Title, limit) < 0) return false;
    Frames(2);
    // The start control covers the screen behind the others: a tap in the middle starts, as the bot's.
    Tap(Vector2(Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.45f));
    // The limit covers only the wait for the title; after the tap, play has 60 frames, one second,
    // to begin.
    return RunUntil(GameState::InGame, 60) >= 0;
}

bool GameDriver::PlaySolutions(int limit, std::string* story) {
    auto note = [&](const std::string& line) {
        if (story) *story += "\n  frame " + std::to_string(Engine::Time::frameCount()) + ": " + line;
    };
    // Remembers the area last drawn in, so that it does not get a second stroke while time is
    // still slow there.
    const Project::Game::SlowArea* drawnFor = nullptr;
    for (int frame = 0; frame < limit; ++frame) {
        const GameState state = State();
        if (state == GameState::Goal) return true;
        if (state == GameState::Fail) {
            note("failed");
            return false;
        }
        auto* gm = Manager();
        Project::Game::Car* car = gm ? gm->CurrentCar() : nullptr;
        const Project::Game::SlowAreaManager* slow = gm ? gm->SlowAreas() : nullptr;
        const Project::Game::SlowArea* area = car ? car->SlowArea() : nullptr;
        if (state == GameState::InGame && slow && slow->IsSlow() && car->IsDrawable() && !gm->Stroke().IsOpen() && area &&
            area != drawnFor && !area->IsClosed() && area->solutionStroke.size() >= 2) {
            drawnFor = area;
            note("stroke in " + area->gameObject()->name + " at x " + std::to_string(car->FrontPosition().x));
            DrawStroke(area->solutionStroke);
            // DrawStroke has already run its own frames, so the whole stroke uses up just one step
            // of the limit.
            continue;
        }
        Frames(1);
    }
    note("no goal within the limit");
    return false;
}

// ---------------------------------------------------------------- the event log

const nlohmann::ordered_json* GameDriver::Last(const std::string& name) const {
    // Searches from the newest event back. The pointer leads into the events vector, so a newly
    // logged event or ClearEvents() can invalidate it; copy what is needed before running more
    // frames.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if ((*it)["event"] == name) return &*it;
    return nullptr;
}

int GameDriver::Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events)
        if (e["event"] == name) ++n;
    return n;
}

// The field is checked for presence first, because reading a missing key of a const json object is
// not allowed. Values compare as strings, so a numeric 3 does not match "3".
int GameDriver::Count(const std::string& name, const std::string& field, const std::string& value) const {
    int n = 0;
    for (const auto& e : events)
        if (e["event"] == name && e.contains(field) && e[field] == value) ++n;
    return n;
}

std::vector<std::string> GameDriver::States() const {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e["event"] == "state") out.push_back(e["state"]);
    return out;
}
