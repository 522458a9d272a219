// StrokeTrial: one trial of the stroke-family tool (StrokeFamily.cpp): the tool's settings, a stage
// to play, what became of a trial, the family's strokes and the finger that draws them, and the trial
// itself (a fresh game on the stage, the stroke drawn where the trial chose, the outcome watched).
// Included by StrokeFamily.cpp alone, which compiles it at -O1 (see CMakeLists.txt).
#pragma once
#include "car/Car.h"
#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/time/FrameJitter.h"
#include "engine/time/Time.h"
#include "flow/Boot.h"
#include "flow/GameContainer.h"
#include "flow/GameManager.h"
#include "persistence/GameDataManager.h"
#include "persistence/LocalCacheManager.h"
#include "stage/SlowArea.h"
#include "stage/SlowAreaManager.h"
#include "stage/StageManager.h"

#include <CLI/CLI.hpp>
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>


namespace StrokeFamily {

using Engine::Vector2;
using Engine::Vector3;
using Project::Game::Car;
using Project::Game::CarState;
using Project::Game::GameManager;
using Project::Game::GameState;
using Project::Game::SlowArea;

constexpr double kFrame = 1.0 / 60.0;     // a 60 fps frame, the unit of the trial's clock (seconds)
constexpr int kWaitingFrames = 30 * 60;    // neither goal nor fail this long after the last stroke: waiting
constexpr int kApproachFrames = 90 * 60;   // the chosen obstacle must be reached within this
constexpr float kStillDistance = 0.2f;     // the front moving less than this counts as standing still
constexpr int kStallFrames = 60;           // standing still this long before a failure makes it a stall
constexpr int kMostAskedAgain = 5;         // strokes the trial draws again when the game asks for another
inline bool solutionsOnly = false;                // --solutions: the stage's own strokes everywhere (a check of the tool)
inline double frameTime = 0;                      // --frame-time: seconds per frame (0: 1/60)
inline std::string frameJitter;                   // --frame-jitter: MIN:MAX[:SEED]
inline bool watchStuck = false;                   // --watch-stuck: stuck cars are not failed, only watched
inline int skinId = 0;                            // --skin: the car played (0: a new player's)
inline int powerLevel = 0;                        // --power-level: the bought power level (0: a new player's, 1)
inline bool checkRepeat = false;                  // --check-repeat: every trial twice in a row, and they must agree

struct StageSpec {
    std::string label;  // "3" or the file's stem
    int number = 0;     // catalogue stage number, 0 for a file
    std::string file;
};

// Skipped: the stage ended (or stalled) before the chosen obstacle, so the trial tried nothing.
// Crashed: the game went down during the trial (its worker died).
enum class Outcome { Cleared = 0, Failed = 1, Waiting = 2, Skipped = 3, Crashed = 4 };

struct TrialResult {
    Outcome outcome = Outcome::Skipped;
    bool strokeLeftOpen = false;
    double stallToRespawn = -1;  // seconds; -1: no stall; +inf: stalled and never respawned
    std::string reason;          // of the failure, from the event log's "fail" event when there is one
    // How the car stood when it stalled (before a failure, or when left waiting): the angle of its up
    // direction from the world's, degrees counter-clockwise; NaN when it never stalled.
    double restAngle = std::nan("");
    // Strokes thrown away (too short) where the game stopped time and showed the drawing hand for
    // another: the trial draws again, as a player would, and its outcome is that of the last stroke.
    int askedAgain = 0;
    std::string shape;           // of the family stroke drawn ("arc", "line", ...), empty when none was
    float length = 0;            // its length in world units
    // Seconds from the failure as the player sees it (a stalled car: the moment it stood still) to the
    // next moment a stroke can be drawn where it counts (the car taking strokes in an open slow area
    // again); -1: no failure, or no slow area came before the goal, another failure or 30 s.
    double failToDraw = -1;
    // --watch-stuck: the stuck watch called the car stuck (0 or 1), and the car then moved on by itself
    // (0 or 1: more than a unit within 10 s, no stroke drawn).
    int stuckCalled = 0, movedOn = 0;
    // The whole world's moving bodies when the trial ended (their poses and velocities, bit for bit,
    // and the frame): two plays of one trial agree on it only if they played exactly alike.
    uint64_t fingerprint = 0;
    // --check-repeat: the same trial played again at once in the same worker ended differently (1).
    int repeatDiffers = 0;
};

// What the car rests on, from the angle of its up direction: its wheels (level or on a slope), its
// tail (nose up), its nose (nose down) or its roof.
inline constexpr const char* kRestNames[4] = {"wheels", "nose", "tail", "roof"};
const char* RestName(double angle) {
    if (std::isnan(angle)) return "";
    const double a = std::fabs(angle);
    if (a <= 60) return "wheels";
    if (a >= 120) return "roof";
    return angle > 0 ? "tail" : "nose";
}

// ------------------------------------------------------------------------------------ strokes

// One stroke of the family: points of the finger's path in world units of the drawing plane, relative
// to where it begins, x towards the goal.
std::vector<Vector2> MakeStroke(std::mt19937& rng, std::string& shapeName, float& length) {
    std::uniform_real_distribution<float> u(0, 1);
    auto range = [&](float a, float b) { return a + (b - a) * u(rng); };
    length = std::exp(range(std::log(0.6f), std::log(24.0f)));
    const int shape = static_cast<int>(u(rng) * 5) % 5;
    const float deg = 3.14159265f / 180.0f;
    std::vector<Vector2> raw;
    const int n = std::max(8, static_cast<int>(length * 8));
    switch (shape) {
        case 0: {  // arc: a hop, its chord rising or falling a little
            shapeName = "arc";
            const float chord = range(-15, 40) * deg, height = range(0.15f, 0.6f);
            for (int i = 0; i <= n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                raw.emplace_back(t, 4 * height * t * (1 - t));
            }
            for (auto& p : raw) p = Vector2(p.x * std::cos(chord) - p.y * std::sin(chord), p.x * std::sin(chord) + p.y * std::cos(chord));
            break;
        }
        case 1: {  // line
            shapeName = "line";
            const float a = range(-20, 80) * deg;
            for (int i = 0; i <= n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                raw.emplace_back(t * std::cos(a), t * std::sin(a));
            }
            break;
        }
        case 2: {  // rise, then flat
            shapeName = "rise-flat";
            const float a = range(50, 100) * deg, share = range(0.2f, 0.6f);
            for (int i = 0; i <= n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                if (t < share) raw.emplace_back(t * std::cos(a), t * std::sin(a));
                else raw.emplace_back(share * std::cos(a) + (t - share), share * std::sin(a));
            }
            break;
        }
        case 3: {  // hook: out and up, then curling back down at the end
            shapeName = "hook";
            const float a = range(0, 60) * deg, curl = range(90, 200) * deg;
            Vector2 p(0, 0);
            raw.push_back(p);
            for (int i = 1; i <= n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                const float dir = t < 0.65f ? a : a - curl * (t - 0.65f) / 0.35f;
                p += Vector2(std::cos(dir), std::sin(dir)) / static_cast<float>(n);
                raw.push_back(p);
            }
            break;
        }
        default: {  // wobble: a shaky line
            shapeName = "wobble";
            const float a = range(-10, 60) * deg, amp = range(0.03f, 0.12f), waves = range(2, 6);
            for (int i = 0; i <= n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                const float w = amp * std::sin(t * waves * 6.2831853f);
                raw.emplace_back(t * std::cos(a) - w * std::sin(a), t * std::sin(a) + w * std::cos(a));
            }
            break;
        }
    }
    // The shape above has unit arc length roughly; scale it to the stroke's length.
    float arc = 0;
    for (size_t i = 1; i < raw.size(); ++i) arc += glm::length(raw[i] - raw[i - 1]);
    const float scale = arc > 0 ? length / arc : 1;
    // A player now and then draws backwards.
    const float flip = u(rng) < 0.08f ? -1.0f : 1.0f;
    for (auto& p : raw) p = Vector2(p.x * scale * flip, p.y * scale);
    return raw;
}

// The points the finger visits, one per frame: along `path` at `speed` world units per second of real
// time, with hand jitter (a slow drift and a fine tremor).
std::vector<Vector2> FingerPath(const std::vector<Vector2>& path, float speed, float jitter, std::mt19937& rng) {
    std::normal_distribution<float> tremor(0, jitter);
    std::vector<Vector2> out;
    const float step = speed * static_cast<float>(kFrame);
    Vector2 drift(0, 0);
    out.push_back(path.front());
    float carried = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const Vector2 a = path[i - 1], b = path[i];
        const float seg = glm::length(b - a);
        float at = step - carried;
        while (at <= seg) {
            drift = drift * 0.9f + Vector2(tremor(rng), tremor(rng)) * 0.3f;
            out.push_back(a + (b - a) * (seg > 0 ? at / seg : 0) + drift + Vector2(tremor(rng), tremor(rng)) * 0.3f);
            at += step;
        }
        carried = seg - (at - step);
    }
    out.push_back(path.back() + drift);
    return out;
}

// ------------------------------------------------------------------------------------ one trial

class Trial {
public:
    Trial(const StageSpec& stage, int index, uint32_t seed) : stage(stage), index(index) {
        std::seed_seq s{seed, static_cast<uint32_t>(std::hash<std::string>{}(stage.label)), static_cast<uint32_t>(index)};
        rng.seed(s);
    }

    TrialResult Run(const std::filesystem::path& dataDir) {
        Start(dataDir);
        auto previous = Engine::EventLog::SetListener([this](const nlohmann::ordered_json& e) {
            if (e.value("event", "") == "fail") lastReason = e.value("reason", "");
            if (e.value("event", "") == "stroke") lastStrokeAccepted = e.value("accepted", true);
        });
        Play();
        Engine::EventLog::SetListener(previous);
        if (!done) result.outcome = Outcome::Skipped;
        result.fingerprint = Fingerprint();
        Stop();
        return result;
    }

private:
    // Frames until the outcome is known (at most 200 s). The trial's clock counts sixtieths of a second
    // of real time, whatever the frame length.
    [[gnu::noinline]] void Play() {
        std::optional<Engine::FrameJitter> jitter;
        if (!frameJitter.empty()) {
            std::string error;
            jitter = Engine::FrameJitter::Parse(frameJitter, error);
        }
        while (frame < 200 * 60 && !done) {
            Feed();
            Engine::Runtime::Frame(jitter ? jitter->Next() : frameTime > 0 ? frameTime : kFrame);
            elapsed = Engine::Time::realFrameScale();  // exactly 1 at 60 fps
            Step();
            frame += elapsed;
        }
    }

    void Start(const std::filesystem::path& dataDir) {
        // The screen is the process's: a trial at a slow frame rate lowers its resolution when its game
        // goes (the resolution adjustment finds the device slow), and the next trial in the worker would
        // draw on a smaller screen, so its finger's points, turned into the world, would differ in their
        // last bits (enough to turn a bounce-pad flight). Every trial starts on the start-up screen,
        // with the adjustment's remembered floor forgotten.
        Engine::Screen::Reset();
        Tavik::LocalCacheManager::Clear();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        Project::Game::BootOptions boot;
        boot.dataDir = dataDir;
        // A stage file plays as stage 2: past the tutorial, which stops time until the first stroke.
        boot.stageNumber = stage.number > 0 ? stage.number : 2;
        boot.skin = skinId;
        boot.stageFile = stage.file;
        Project::Game::Boot::Start(boot);
        if (powerLevel > 0) {
            // As if the player had bought the power upgrade up to this level: the car reads its power
            // from the save when the stage creates it, after this.
            Project::Game::GameDataManager::GameData().upgradePower = powerLevel;
            Project::Game::GameDataManager::SaveGameData();
        }
    }

    void Stop() { Project::Game::Boot::Stop(); }

    // Injects this frame's finger events of the stroke being drawn: the finger visits one point of its
    // path every sixtieth of a second, so a longer frame passes several (the game reads where it is).
    [[gnu::noinline]] void Feed() {
        if (finger.empty()) return;
        if (next == 0) {
            Engine::Input::Inject({Engine::InputEventType::PointerDown, finger[0]});
            fingerClock = 0;
            ++next;
        } else {
            fingerClock += elapsed;
            const size_t upTo = std::min(finger.size(), next + std::max<size_t>(1, static_cast<size_t>(fingerClock)));
            fingerClock -= static_cast<double>(upTo - next);
            for (; next < upTo; ++next) Engine::Input::Inject({Engine::InputEventType::PointerMove, finger[next]});
        }
        if (next >= finger.size()) {
            Engine::Input::Inject({Engine::InputEventType::PointerUp, finger.back()});
            finger.clear();
            lastStrokeFrame = frame;
            if (drawingFamily) {
                drawingFamily = false;
                familyReleasedAt = frame;
                openChecked = false;
            }
        }
    }

    // Screen pixels of a point of the drawing plane, held on the screen (a finger cannot leave it).
    static Vector2 ToScreen(const Engine::Camera& cam, Vector2 p, float z) {
        Vector2 s(cam.WorldToScreenPoint(Vector3(p, z)));
        s.x = std::clamp(s.x, 0.0f, static_cast<float>(Engine::Screen::width() - 1));
        s.y = std::clamp(s.y, 0.0f, static_cast<float>(Engine::Screen::height() - 1));
        return s;
    }

    void DrawSolution(GameManager& gm, const SlowArea& area) {
        const Engine::Camera* cam = gm.DrawCamera();
        const Engine::GameObject* panel = gm.DrawArea();
        const auto& pts = area.solutionStroke;
        if (!cam || !panel || pts.size() < 2) return;
        Vector2 lo = pts[0], hi = pts[0];
        for (const auto& p : pts) lo = glm::min(lo, p), hi = glm::max(hi, p);
        const Vector3 centre = panel->transform().position();
        const Vector2 shift = Vector2(centre) - (lo + hi) * 0.5f;
        finger.clear();
        for (size_t i = 0; i < pts.size(); ++i)
            for (int k = 0; k < (i == 0 ? 1 : 2); ++k) {  // two frames per point: a calm, sure hand
                const Vector2 p = i == 0 ? pts[0] : pts[i - 1] + (pts[i] - pts[i - 1]) * (0.5f * static_cast<float>(k + 1));
                finger.push_back(ToScreen(*cam, p + shift, centre.z));
            }
        next = 0;
    }

    void DrawFamily(GameManager& gm) {
        const Engine::Camera* cam = gm.DrawCamera();
        const Engine::GameObject* panel = gm.DrawArea();
        if (!cam || !panel) return;
        std::uniform_real_distribution<float> u(0, 1);
        std::string shape;
        float length = 0;
        const auto path = MakeStroke(rng, shape, length);
        result.shape = shape;
        result.length = length;
        Vector2 lo = path[0], hi = path[0];
        for (const auto& p : path) lo = glm::min(lo, p), hi = glm::max(hi, p);
        // The drawing area is 16.6 × 9.2 units; the player aims to fit the stroke in it and begins it
        // inside, a little off wherever the stroke would not fit.
        const Vector2 half(8.0f, 4.3f);
        const Vector2 size = hi - lo;
        const Vector3 centre = panel->transform().position();
        Vector2 origin;
        for (int axis = 0; axis < 2; ++axis) {
            const float room = std::max(0.0f, 2 * half[axis] - size[axis]);
            const float boxLo = -half[axis] + room * u(rng);  // where the stroke's box begins
            origin[axis] = boxLo - lo[axis];
            // The first point must lie inside the area, or the stroke never begins.
            origin[axis] = std::clamp(origin[axis], -half[axis] + 0.3f, half[axis] - 0.3f);
        }
        const float speed = 4 + 26 * u(rng), jitter = 0.01f + 0.05f * u(rng);
        std::vector<Vector2> placed;
        for (const auto& p : path) placed.push_back(Vector2(centre) + origin + p);
        finger.clear();
        for (const auto& p : FingerPath(placed, speed, jitter, rng)) finger.push_back(ToScreen(*cam, p, centre.z));
        next = 0;
        drawingFamily = true;
        familyDrawn = true;
    }

    // The stage's slow areas in x order, the one this trial tries, and the player's reaction times.
    [[gnu::noinline]] void TakeAreas(const GameManager& gm) {
        areasTaken = true;
        // The stage's own list, in order of x: a search of the active objects would miss the areas
        // asleep far ahead of the car.
        areas.clear();
        if (const Project::Game::StageManager* stageManager = gm.Stage())
            for (const auto& area : stageManager->SlowAreas())
                if (area) areas.push_back(area.get());
        if (!areas.empty()) target = areas[static_cast<size_t>(index) % areas.size()];
        std::uniform_int_distribution<int> delay(12, 60), start(30, 180);
        reactionFrames = delay(rng);
        startFrames = start(rng);
    }

    [[gnu::noinline]] void Step() {
        auto* gm = Engine::World::Get().FindFirstActive<GameManager>();
        if (!gm) return;
        const GameState state = gm->State();
        if (state == GameState::Title && !played) {
            played = true;
            gm->OnPlay();
            playFrame = frame;
            return;
        }
        if (!played) return;
        Car* car = gm->CurrentCar();
        if (!car) return;
        if (!areasTaken) TakeAreas(*gm);

        if (familyDrawn && familyReleasedAt >= 0) Watch(*gm, *car, state);
        if (done) return;
        if (!familyDrawn && (state == GameState::Goal || state == GameState::Fail || frame - playFrame > kApproachFrames)) {
            done = true;  // the stage ended (or stalled) before the chosen obstacle: no trial
            result.outcome = Outcome::Skipped;
            return;
        }
        if (state != GameState::InGame || !finger.empty() || gm->Stroke().IsOpen() || !car->IsDrawable()) {
            waited = 0;
            return;
        }
        const auto* slow = gm->SlowAreas();
        const SlowArea* area = car->SlowArea();
        const bool slowHere = slow && slow->IsSlow() && area && !area->IsClosed();
        // A family stroke thrown away where the game stops time and shows the hand again (the tutorial):
        // the game asks for another, and the player draws one.
        if (familyDrawn && !drawingFamily && !lastStrokeAccepted && result.askedAgain < kMostAskedAgain &&
            gm->gameContainer && gm->gameContainer->IsOpenTutorial()) {
            if ((waited += elapsed) < reactionFrames) return;
            waited = 0;
            lastStrokeAccepted = true;
            ++result.askedAgain;
            if (solutionsOnly) {
                if (area) DrawSolution(*gm, *area);
                drawingFamily = true;
            } else {
                DrawFamily(*gm);
            }
            return;
        }
        if (!familyDrawn && !target) {
            if (frame - playFrame >= startFrames) DrawFamily(*gm);
            return;
        }
        if (!slowHere || area == drawnFor) {
            waited = 0;
            return;
        }
        if ((waited += elapsed) < reactionFrames) return;
        waited = 0;
        drawnFor = area;
        if (!familyDrawn && area == target) {
            if (solutionsOnly) {
                DrawSolution(*gm, *area);
                drawingFamily = familyDrawn = true;
            } else {
                DrawFamily(*gm);
            }
        } else {
            DrawSolution(*gm, *area);
        }
    }

    // After the family stroke: the outcome, the stroke's end and the stall.
    [[gnu::noinline]] void Watch(GameManager& gm, Car& car, GameState state) {
        if (!openChecked && frame - familyReleasedAt >= 60) {
            openChecked = true;
            if (gm.Stroke().IsOpen() && finger.empty() && !drawingFamily) result.strokeLeftOpen = true;
        }
        const Vector3 front = car.FrontPosition();
        const bool moving = car.state == CarState::Lengthen || car.state == CarState::Shorten || gm.Stroke().IsOpen() || !finger.empty();
        if (anchorFrame < 0 || moving || glm::length(Vector2(front) - anchor) >= kStillDistance) {
            anchor = Vector2(front);
            anchorFrame = frame;
        }
        if (watchStuck && failFrame < 0) WatchStuck(gm, car);
        if (state == GameState::Goal && respawnFrame < 0) {
            result.outcome = Outcome::Cleared;
            done = true;
        } else if (state == GameState::Fail && failFrame < 0) {
            failFrame = frame;
            stalledAtFail = frame - anchorFrame >= kStallFrames;
            stallFrame = anchorFrame;
            if (stalledAtFail) result.restAngle = UpAngle(car);
            result.reason = lastReason;
        } else if (failFrame >= 0 && state == GameState::InGame && respawnFrame < 0) {
            // Respawned: now the wait until the player can draw again where it counts.
            result.outcome = Outcome::Failed;
            if (stalledAtFail) result.stallToRespawn = (frame - stallFrame) * kFrame;
            respawnFrame = frame;
        } else if (respawnFrame >= 0) {
            const auto* slow = gm.SlowAreas();
            const SlowArea* area = car.SlowArea();
            if (state == GameState::InGame && !gm.Stroke().IsOpen() && car.IsDrawable() && slow && slow->IsSlow() && area &&
                !area->IsClosed()) {
                result.failToDraw = (frame - (stalledAtFail ? stallFrame : failFrame)) * kFrame;
                done = true;
            } else if (state != GameState::InGame || frame - respawnFrame > kWaitingFrames) {
                done = true;
            }
        } else if (failFrame < 0 && frame - std::max(lastStrokeFrame, familyReleasedAt) > kWaitingFrames) {
            result.outcome = Outcome::Waiting;
            result.stallToRespawn = std::numeric_limits<double>::infinity();
            if (frame - anchorFrame >= kStallFrames) result.restAngle = UpAngle(car);
            done = true;
        }
    }

    // The stuck watch's call, and whether the car then moved on by itself (it would have been failed
    // for nothing).
    void WatchStuck(const GameManager& gm, const Car& car) {
        const Vector2 front(car.FrontPosition());
        if (!result.stuckCalled && gm.StuckNow()) {
            result.stuckCalled = 1;
            stuckAt = front;
            stuckFrame = frame;
        } else if (result.stuckCalled && !result.movedOn && frame - stuckFrame <= 10 * 60 && !gm.Stroke().IsOpen() &&
                   finger.empty() && glm::length(front - stuckAt) > 1.0f) {
            result.movedOn = 1;
        }
    }

    // FNV-1a over the frame and every dynamic body's position, angle and velocities.
    uint64_t Fingerprint() const {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void* p, size_t n) {
            for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
        };
        mix(&frame, sizeof frame);
        auto* physics = Engine::PhysicsWorld2D::Find();
        if (!physics) return h;
        for (const b2Body* b = physics->world().GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() != b2_dynamicBody) continue;
            const float v[6] = {b->GetPosition().x, b->GetPosition().y, b->GetAngle(), b->GetLinearVelocity().x,
                                b->GetLinearVelocity().y, b->GetAngularVelocity()};
            mix(v, sizeof v);
        }
        return h;
    }

    static double UpAngle(const Car& car) {
        const auto* front = car.Front();
        if (!front) return std::nan("");
        return std::remainder(static_cast<double>(front->rotation()), 360.0);
    }

    const StageSpec& stage;
    int index;
    std::mt19937 rng;
    TrialResult result;
    // The clock and its marks: sixtieths of a second of real time (frames at 60 fps).
    double frame = 0, playFrame = 0, lastStrokeFrame = -1, familyReleasedAt = -1, waited = 0, anchorFrame = -1,
           failFrame = -1, stallFrame = -1, respawnFrame = -1, stuckFrame = -1;
    double elapsed = 1;      // the last frame's length, in sixtieths of a second
    double fingerClock = 0;  // finger time not yet spent on points of its path
    int reactionFrames = 30, startFrames = 60;
    bool openChecked = false;
    Vector2 stuckAt{0, 0};
    bool done = false, played = false, areasTaken = false, familyDrawn = false, drawingFamily = false,
         stalledAtFail = false, lastStrokeAccepted = true;
    std::vector<SlowArea*> areas;
    const SlowArea* target = nullptr;
    const SlowArea* drawnFor = nullptr;
    std::vector<Vector2> finger;
    size_t next = 0;
    Vector2 anchor{0, 0};
    std::string lastReason;
};

}  // namespace StrokeFamily
