// stroke_family: plays a family of plausible one-finger strokes on stages, headless and in parallel,
// and prints per stage how many of them cleared the stage, failed, or left the car waiting (neither
// within 30 s of the last stroke), crashed the game or were skipped (the stage ended before the chosen
// obstacle), how many strokes stayed open after the finger lifted, and the
// median time from a stall (the car standing still) to its respawn, the median time from a failure to
// the next moment the player can draw where it counts (the car in an open slow area again), and what
// the stalled cars stood on (their wheels, nose, tail or roof). With --watch-stuck the game fails no
// car for standing still; the tool counts the cars the stuck watch called stuck that then moved on by
// themselves (false stuck calls). Where the game answers a stroke thrown away by stopping time and
// showing the drawing hand again (the tutorial), the trial draws again, as a player would; the trials
// in which that happened are counted as "asked again", and their outcome is that of the last stroke.
//
// A trial plays one stage from the title: at every slow area but one it draws the stage's own solution
// stroke, as the autoplay does; at the chosen slow area (trial k takes area k mod n, so every obstacle
// of the stage is tried) it draws one stroke of the family instead: an arc, a line, a rise then a flat
// run, a hook or a wobble, 0.6 to 24 units long, at an angle a player would choose, with hand jitter, at
// a finger speed of 4 to 30 units per second of real time, begun inside the drawing area after a short
// reaction time. On a stage without slow areas the stroke comes once the car drives, 0.5 to 3 s in.
// Every trial is seeded from (seed, stage, index) and starts from a fresh world, clock, input, save and
// screen, so a run is the same run, byte for byte, whatever the job count and whichever stages come
// before it; --check-repeat plays every trial twice in a row and fails if the two differ.
//
//   build/tools/strokefamily/stroke_family [--strokes N] [--jobs J] [--seed S] [--stages LIST] [--skin K]
//                                          [--csv FILE] [--solutions] [--watch-stuck] [--check-repeat]
//                                          [--frame-time S | --frame-jitter MIN:MAX[:SEED]]
//
// LIST names catalogue stage numbers and stage files, comma-separated (default: every catalogue stage
// and every tools/strokefamily/stages/*.json). Times are seconds of real time. The game runs at 60 frames per
// second unless --frame-time or --frame-jitter (as the game's own options) say otherwise; the player
// keeps the same time whatever the rate (reactions, finger speed), so the tables of two rates compare
// the game alone. Counts of frames below are frames at 60 fps, i.e. sixtieths of a second.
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

namespace {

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
bool solutionsOnly = false;                // --solutions: the stage's own strokes everywhere (a check of the tool)
double frameTime = 0;                      // --frame-time: seconds per frame (0: 1/60)
std::string frameJitter;                   // --frame-jitter: MIN:MAX[:SEED]
bool watchStuck = false;                   // --watch-stuck: stuck cars are not failed, only watched
int skinId = 0;                            // --skin: the car played (0: a new player's)
bool checkRepeat = false;                  // --check-repeat: every trial twice in a row, and they must agree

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
constexpr const char* kRestNames[4] = {"wheels", "nose", "tail", "roof"};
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
        if (state != GameState::InGame || !finger.empty() || gm->IsTapping() || !car->IsDrawable()) {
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
            if (gm.IsTapping() && finger.empty() && !drawingFamily) result.strokeLeftOpen = true;
        }
        const Vector3 front = car.FrontPosition();
        const bool moving = car.state == CarState::Lengthen || car.state == CarState::Shorten || gm.IsTapping() || !finger.empty();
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
            if (state == GameState::InGame && !gm.IsTapping() && car.IsDrawable() && slow && slow->IsSlow() && area &&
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
        } else if (result.stuckCalled && !result.movedOn && frame - stuckFrame <= 10 * 60 && !gm.IsTapping() &&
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

// ------------------------------------------------------------------------------------ the run

std::string Encode(const TrialResult& r) {
    std::ostringstream s;
    s << static_cast<int>(r.outcome) << ' ' << (r.strokeLeftOpen ? 1 : 0) << ' ' << r.stallToRespawn << ' '
      << (r.reason.empty() ? "-" : r.reason) << ' ' << r.restAngle << ' ' << r.askedAgain << ' '
      << (r.shape.empty() ? "-" : r.shape) << ' ' << r.length << ' ' << r.failToDraw << ' ' << r.stuckCalled << ' '
      << r.movedOn << ' ' << r.fingerprint << ' ' << r.repeatDiffers;
    return s.str();
}

TrialResult Decode(const std::string& line) {
    std::istringstream s(line);
    TrialResult r;
    int outcome = 3, open = 0;
    std::string stall, rest;
    s >> outcome >> open >> stall >> r.reason >> rest >> r.askedAgain >> r.shape >> r.length >> r.failToDraw >>
        r.stuckCalled >> r.movedOn >> r.fingerprint >> r.repeatDiffers;
    r.restAngle = rest.empty() || rest == "nan" || rest == "-nan" ? std::nan("") : std::stod(rest);
    r.outcome = static_cast<Outcome>(outcome);
    r.strokeLeftOpen = open != 0;
    r.stallToRespawn = stall == "inf" ? std::numeric_limits<double>::infinity() : std::stod(stall);
    if (r.reason == "-") r.reason.clear();
    if (r.shape == "-") r.shape.clear();
    return r;
}

std::string Median(std::vector<double> v) {
    if (v.empty()) return "-";
    std::sort(v.begin(), v.end());
    const double m = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    if (std::isinf(m)) return "never";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", m);
    return buf;
}

// Which kinds of stroke clear which stage: per shape and length band, the share of its trials on each
// stage that cleared, and on how many stages that share is at least one half. A stroke kind that
// clears most stages turns them from puzzles into one gesture.
void PrintShapes(const std::vector<StageSpec>& stages, const std::vector<std::map<int, TrialResult>>& results) {
    struct Band {
        const char* name;
        float lo, hi;
    };
    const Band bands[] = {{"short (<4)", 0, 4}, {"medium (4-10)", 4, 10}, {"long (>=10)", 10, 1e9f}};
    const char* shapes[] = {"arc", "line", "rise-flat", "hook", "wobble"};
    std::printf("\ncleared by shape and length (share of that kind's trials on the stage; '.' under 5 trials)\n\n");
    std::printf("| shape | length |");
    for (const auto& st : stages) std::printf(" %s |", st.label.c_str());
    std::printf(" stages >= 50 %% |\n|---|---|");
    for (size_t s = 0; s < stages.size(); ++s) std::printf("---|");
    std::printf("---|\n");
    for (const char* shape : shapes)
        for (const Band& band : bands) {
            std::printf("| %s | %s |", shape, band.name);
            int most = 0, counted = 0;
            for (size_t s = 0; s < stages.size(); ++s) {
                int played = 0, cleared = 0;
                for (const auto& [k, r] : results[s]) {
                    if (r.outcome == Outcome::Skipped || r.shape != shape || r.length < band.lo || r.length >= band.hi) continue;
                    ++played;
                    if (r.outcome == Outcome::Cleared) ++cleared;
                }
                if (played < 5) {
                    std::printf(" . |");
                    continue;
                }
                ++counted;
                if (2 * cleared >= played) ++most;
                std::printf(" %.0f |", 100.0 * cleared / played);
            }
            std::printf(" %d/%d |\n", most, counted);
        }
}

}  // namespace

int main(int argc, char** argv) {
    int strokes = 300, jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    uint32_t seed = 1;
    std::string stageList, csv;
    CLI::App app{"Plays a family of plausible strokes on stages and prints what became of them."};
    app.add_option("--strokes", strokes, "Strokes per stage (default 300)")->check(CLI::PositiveNumber);
    app.add_option("--jobs", jobs, "Worker processes (default: up to 8)")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Seed of the family (default 1)");
    app.add_option("--stages", stageList, "Comma-separated catalogue stage numbers and stage files (default: all)");
    app.add_option("--csv", csv, "Also write one line per trial to FILE");
    app.add_option("--skin", skinId, "Play with this skin's car (default: a new player's)")->check(CLI::Range(1, 12));
    app.add_flag("--solutions", solutionsOnly, "Draw the stages' own solution strokes instead of the family (a check)");
    app.add_option("--frame-time", frameTime, "Seconds per frame of the game (default 1/60)")->check(CLI::Range(0.001, 1.0));
    app.add_option("--frame-jitter", frameJitter, "Frames of MIN to MAX seconds drawn by a seeded generator (MIN:MAX[:SEED])")
        ->check([](const std::string& text) {
            std::string error;
            return Engine::FrameJitter::Parse(text, error) ? std::string() : error;
        });
    app.add_flag("--check-repeat", checkRepeat,
                 "Play every trial twice in a row in its worker and fail when the two plays differ in anything "
                 "(a check that no state survives from one trial to the next)");
    app.add_flag("--watch-stuck", watchStuck,
                 "Do not fail stuck cars: count how often the stuck watch called a car that then moved on by itself");
    CLI11_PARSE(app, argc, argv);
    GameManager::failWhenStuck = !watchStuck;

    Engine::AssetPath::SetRoot(STRETCHCAR_TOOL_ASSETS);
    std::vector<StageSpec> stages;
    auto addFile = [&](const std::string& f) {
        if (!std::filesystem::is_regular_file(f)) {
            std::fprintf(stderr, "stroke_family: no such stage file %s\n", f.c_str());
            std::exit(2);
        }
        stages.push_back({std::filesystem::path(f).stem().string(), 0, std::filesystem::absolute(f).string()});
    };
    if (stageList.empty()) {
        // Every catalogue stage (assets/Stages/StageNN.json), then the obstacle stages.
        for (int i = 1;; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Stage%02d.json", i);
            if (!std::filesystem::is_regular_file(std::filesystem::path(STRETCHCAR_TOOL_ASSETS) / "Stages" / name)) break;
            stages.push_back({std::to_string(i), i, ""});
        }
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(STRETCHCAR_TOOL_STAGES))
            if (e.path().extension() == ".json") files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) addFile(f);
    } else {
        std::stringstream ss(stageList);
        std::string item;
        while (std::getline(ss, item, ',')) {
            if (!item.empty() && std::all_of(item.begin(), item.end(), ::isdigit)) stages.push_back({item, std::stoi(item), ""});
            else addFile(item);
        }
    }

    // Workers: job w plays trials w, w + J, w + 2J, … of every stage and writes one line per trial. A
    // trial that takes its worker down (the game crashed) is counted as crashed, told on stderr, and a
    // new worker goes on with the rest of that job's trials, so one crash costs one trial, not a third
    // of the run.
    std::vector<std::map<int, TrialResult>> results(stages.size());
    std::vector<std::string> crashes;
    struct Task {
        size_t stage;
        int trial;
    };
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::vector<Task> tasks;  // this job's trials still to be reported, in the order it plays them
        size_t reported = 0;
        std::string pending;      // a line not yet ended
    };
    auto spawn = [&](Worker& w) {
        int fds[2];
        if (pipe(fds) != 0) std::exit(1);
        const std::vector<Task> todo(w.tasks.begin() + static_cast<std::ptrdiff_t>(w.reported), w.tasks.end());
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            FILE* out = fdopen(fds[1], "w");
            Engine::Log::SetVerbose(false);
            const auto dataDir = std::filesystem::temp_directory_path() / ("stretchcar-strokes-" + std::to_string(::getpid()));
            for (const Task& t : todo) {
                Trial trial(stages[t.stage], t.trial, seed);
                TrialResult r = trial.Run(dataDir);
                if (checkRepeat) {
                    // Whatever the first play left behind in this process must not change the second.
                    Trial again(stages[t.stage], t.trial, seed);
                    if (Encode(again.Run(dataDir)) != Encode(r)) r.repeatDiffers = 1;
                }
                std::fprintf(out, "%zu %d %s\n", t.stage, t.trial, Encode(r).c_str());
                std::fflush(out);
            }
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
            std::fclose(out);
            std::_Exit(0);
        }
        close(fds[1]);
        w.pid = pid;
        w.fd = fds[0];
        w.pending.clear();
    };
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    for (int w = 0; w < jobs; ++w) {
        for (size_t s = 0; s < stages.size(); ++s)
            for (int k = w; k < strokes; k += jobs) workers[static_cast<size_t>(w)].tasks.push_back({s, k});
        if (!workers[static_cast<size_t>(w)].tasks.empty()) spawn(workers[static_cast<size_t>(w)]);
    }
    auto take = [&](Worker& w, const std::string& line) {
        std::istringstream s(line);
        size_t stage = 0;
        int k = 0;
        s >> stage >> k;
        std::string rest;
        std::getline(s, rest);
        if (stage < results.size()) results[stage][k] = Decode(rest);
        ++w.reported;
    };
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (auto& w : workers)
            if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0}), owners.push_back(&w);
        if (fds.empty()) break;
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *owners[i];
            char buf[4096];
            const ssize_t n = read(w.fd, buf, sizeof buf);
            if (n > 0) {
                w.pending.append(buf, static_cast<size_t>(n));
                for (size_t eol; (eol = w.pending.find('\n')) != std::string::npos;) {
                    take(w, w.pending.substr(0, eol));
                    w.pending.erase(0, eol + 1);
                }
                continue;
            }
            // The worker is gone: finished, or taken down by the trial it was playing.
            close(w.fd);
            w.fd = -1;
            int status = 0;
            waitpid(w.pid, &status, 0);
            if (w.reported >= w.tasks.size()) continue;
            const Task t = w.tasks[w.reported];
            TrialResult r;
            r.outcome = Outcome::Crashed;
            r.reason = WIFSIGNALED(status) ? "signal-" + std::to_string(WTERMSIG(status))
                                           : "exit-" + std::to_string(WEXITSTATUS(status));
            results[t.stage][t.trial] = r;
            crashes.push_back("stage " + stages[t.stage].label + " trial " + std::to_string(t.trial) + " (" + r.reason + ")");
            std::fprintf(stderr,
                         "stroke_family: stage %s trial %d crashed the game (%s); to see it again: "
                         "--stages %s --strokes %d --jobs 1 (the last trial)\n",
                         stages[t.stage].label.c_str(), t.trial, r.reason.c_str(), stages[t.stage].label.c_str(), t.trial + 1);
            ++w.reported;
            if (w.reported < w.tasks.size()) spawn(w);
        }
    }

    FILE* csvOut = csv.empty() ? nullptr : std::fopen(csv.c_str(), "w");
    if (csvOut) std::fprintf(csvOut, "stage,trial,outcome,stroke_left_open,stall_to_respawn,reason,rest_angle,asked_again,shape,length,fail_to_draw,fingerprint\n");
    std::printf("stroke family: %d strokes per stage, seed %u%s\n\n", strokes, seed,
                skinId > 0 ? (", skin " + std::to_string(skinId)).c_str() : "");
    std::printf("| stage | played | cleared | failed | left waiting | crashed | skipped | strokes left open | asked again | median stall→respawn (s) | median fail→draw again (s) | failures by reason | stalled on wheels/nose/tail/roof |%s\n",
                watchStuck ? " stuck called | moved on after |" : "");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|%s\n", watchStuck ? "---|---|" : "");
    std::vector<double> stageFailToDraw;  // per catalogue stage, its median
    std::string worstStage;
    int allCalled = 0, allMovedOn = 0, allPlayed = 0;
    int allRests[4] = {0, 0, 0, 0};
    const char* names[] = {"cleared", "failed", "waiting", "skipped", "crashed"};
    for (size_t s = 0; s < stages.size(); ++s) {
        int count[5] = {0, 0, 0, 0, 0}, open = 0;
        std::vector<double> stalls, waits;
        int called = 0, movedOn = 0;
        std::map<std::string, int> reasons;
        int rests[4] = {0, 0, 0, 0}, asked = 0;
        for (const auto& [k, r] : results[s]) {
            ++count[static_cast<int>(r.outcome)];
            if (csvOut)
                std::fprintf(csvOut, "%s,%d,%s,%d,%g,%s,%s,%d,%s,%.2f,%g,%016llx\n", stages[s].label.c_str(), k,
                             names[static_cast<int>(r.outcome)], r.strokeLeftOpen ? 1 : 0, r.stallToRespawn, r.reason.c_str(),
                             std::isnan(r.restAngle) ? "" : std::to_string(r.restAngle).c_str(), r.askedAgain, r.shape.c_str(),
                             r.length, r.failToDraw, static_cast<unsigned long long>(r.fingerprint));
            if (r.outcome == Outcome::Skipped || r.outcome == Outcome::Crashed) continue;
            if (r.strokeLeftOpen) ++open;
            if (r.askedAgain > 0) ++asked;
            if (r.stallToRespawn >= 0) stalls.push_back(r.stallToRespawn);
            if (r.failToDraw >= 0) waits.push_back(r.failToDraw);
            called += r.stuckCalled;
            movedOn += r.movedOn;
            if (r.outcome == Outcome::Failed) ++reasons[r.reason.empty() ? "?" : r.reason];
            const std::string rest = RestName(r.restAngle);
            for (int i = 0; i < 4; ++i)
                if (rest == kRestNames[i]) ++rests[i], ++allRests[i];
        }
        // A crash is what the player got from that stroke: it counts as played (and not cleared).
        const int played = count[0] + count[1] + count[2] + count[4];
        auto pct = [&](int n) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%.1f %%", played ? 100.0 * n / played : 0.0);
            return std::string(buf);
        };
        std::string why;
        for (const auto& [name, n] : reasons) why += (why.empty() ? "" : ", ") + name + " " + std::to_string(n);
        std::printf("| %s | %d | %s | %s | %s | %d | %d | %d | %d | %s | %s | %s | %d/%d/%d/%d |", stages[s].label.c_str(), played,
                    pct(count[0]).c_str(), pct(count[1]).c_str(), pct(count[2]).c_str(), count[4], count[3], open, asked,
                    Median(stalls).c_str(), Median(waits).c_str(),
                    why.empty() ? "-" : why.c_str(), rests[0], rests[1], rests[2], rests[3]);
        if (watchStuck) std::printf(" %d | %d (%s) |", called, movedOn, pct(movedOn).c_str());
        std::printf("\n");
        allCalled += called, allMovedOn += movedOn, allPlayed += played;
        if (stages[s].number > 0 && !waits.empty()) {
            const double m = std::stod(Median(waits) == "never" ? "1e9" : Median(waits));
            if (stageFailToDraw.empty() || m > *std::max_element(stageFailToDraw.begin(), stageFailToDraw.end()))
                worstStage = stages[s].label;
            stageFailToDraw.push_back(m);
        }
    }
    std::printf("\nstalled, all stages: wheels %d, nose %d, tail %d, roof %d\n", allRests[0], allRests[1], allRests[2],
                allRests[3]);
    if (!stageFailToDraw.empty())
        std::printf("fail→draw again over the catalogue stages: median of the stages' medians %s s, worst stage %s (%.2f s)\n",
                    Median(stageFailToDraw).c_str(), worstStage.c_str(),
                    *std::max_element(stageFailToDraw.begin(), stageFailToDraw.end()));
    if (watchStuck)
        std::printf("stuck watch: called in %d of %d trials; the car moved on by itself after %d (%.2f %% of the trials)\n",
                    allCalled, allPlayed, allMovedOn, allPlayed ? 100.0 * allMovedOn / allPlayed : 0.0);
    if (csvOut) std::fclose(csvOut);
    if (!solutionsOnly) PrintShapes(stages, results);
    int status = 0;
    if (checkRepeat) {
        std::vector<std::string> differ;
        size_t played = 0;
        for (size_t s = 0; s < stages.size(); ++s)
            for (const auto& [k, r] : results[s]) {
                ++played;
                if (r.repeatDiffers) differ.push_back("stage " + stages[s].label + " trial " + std::to_string(k));
            }
        std::printf("\nplayed twice in a row: %zu of %zu trials played differently the second time", differ.size(), played);
        for (size_t i = 0; i < differ.size(); ++i) std::printf("%s%s", i ? ", " : ": ", differ[i].c_str());
        std::printf("\n");
        if (!differ.empty()) status = 1;
    }
    if (!crashes.empty()) {
        std::printf("\n%zu trial(s) crashed the game:", crashes.size());
        for (const auto& c : crashes) std::printf(" %s;", c.c_str());
        std::printf("\n");
        return 1;
    }
    return status;
}
