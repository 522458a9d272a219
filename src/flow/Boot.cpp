#include "flow/Boot.h"

#include "device/PublisherSdk.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/EngineReset.h"
#include "engine/app/EventLog.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/FrameRest.h"
#include "engine/app/Log.h"
#include "engine/app/Runtime.h"
#include "engine/app/Storage.h"
#include "engine/app/WindowEvents.h"
#include "engine/app/WindowIcon.h"
#include "engine/assets/AssetPath.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/gui/UiModule.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/time/FrameJitter.h"
#include "engine/time/Time.h"
#include "flow/Autoplay.h"
#include "flow/GameManager.h"
#include "flow/InitializeRuntimeSettings.h"
#include "persistence/GameDataManager.h"
#include "persistence/TavikStorageManager.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace Project::Game {
namespace {

// When the process started, for the first-paint figure of the log.
const auto kProcessStart = std::chrono::steady_clock::now();

struct Running {
    std::unique_ptr<Engine::RenderDevice> device;
    bool sdl = false;        // Start initialised SDL
    bool audio = false;      // Start started the sound
    bool eventLog = false;   // Start opened the event log
    bool wasHeadless = false;  // the process's headless flag before Start (tests run many starts)
};
Running gRun;

void OnTimeScale(float scale) { Engine::EventLog::Emit("time_scale", {{"scale", scale}}); }

bool Refuse(const std::string& line) {
    Engine::CommandLine::Refuse(line);
    return false;
}

// 1. Nothing of an earlier run in this process survives.
void FreshState() {
    Engine::ResetAll();
    GameDataManager::ClearCache();
    Tavik::TavikStorageManager::Reset();
    PublisherSdk::Reset();
    GameManager::playOnLoad = false;
}

// 2. The process: folders, logs, recordings, the physics step.
bool StartProcess(const BootOptions& o) {
    Engine::Log::SetVerbose(o.verbose);
    if (!o.assets.empty()) Engine::AssetPath::SetRoot(o.assets);
    if (!o.dataDir.empty()) Engine::Application::SetPersistentDataPath(o.dataDir);
    if (!o.events.empty()) {
        if (!Engine::EventLog::Open(o.events)) return Refuse("cannot write the event log " + o.events);
        gRun.eventLog = true;
    }
    gRun.wasHeadless = Engine::Application::isHeadless();
    if (o.display != BootOptions::Display::None) Engine::Application::SetHeadless(o.display == BootOptions::Display::Headless);
    if (o.offline) Engine::Application::SetInternetReachable(false);
    if (!o.input.empty() && !Engine::InputRecording::StartReplay(o.input)) return false;
    if (!o.record.empty() && !Engine::InputRecording::StartRecording(o.record)) return false;
    // The physics step at start-up comes from the physics settings (slow motion changes it later).
    Engine::Time::setFixedDeltaTime(Engine::Physics2D::settings().defaultFixedTimestep);
    return true;
}

// 3. The screen and the sound.
bool StartScreen(const BootOptions& o) {
    // The game is portrait: a landscape window shows it between bars, at the layout's proportions.
    Engine::Screen::SetLetterboxAspect(750.0f / 1334.0f);
    if (o.phone) Engine::Screen::SetSimulatedDevice(&*o.phone, o.landscape);
    if (o.display != BootOptions::Display::None) {
        if (!SDL_WasInit(SDL_INIT_EVENTS)) {
            if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return Refuse(std::string("SDL failed to start: ") + SDL_GetError());
            gRun.sdl = true;
        }
        // The frame clock needs SDL's timer even where something else started SDL's events first.
        if (!SDL_WasInit(SDL_INIT_TIMER) && SDL_InitSubSystem(SDL_INIT_TIMER) != 0)
            return Refuse(std::string("SDL's timer failed to start: ") + SDL_GetError());
        if (o.display == BootOptions::Display::Headless) {
            gRun.device = Engine::RenderDevice::CreateHeadless(o.width, o.height);
            if (!gRun.device) return false;
        } else {
            std::string error;
            Engine::RendererChoice choice = Engine::RendererChoice::Auto;
            Engine::RenderDevice::ParseRendererChoice(o.renderer, choice);
            gRun.device = Engine::RenderDevice::CreateWindowed(o.width, o.height, "Stretch Car", error, choice);
            if (!gRun.device) {
                std::fprintf(stderr,
                             "stretchcar: cannot open the game's window: %s.\n"
                             "Run it without a window instead:  stretchcar --headless --frames 600 --events -\n"
                             "(see stretchcar --help)\n",
                             error.c_str());
                return false;
            }
            Engine::WindowIcon::Set(gRun.device->sdlWindow(), Engine::WindowIcon::Find());
        }
        Engine::Runtime::SetScreenshots(o.screenshotEvery, o.screenshotDir);
        // Headless, only the frames that are captured need drawing (all of them when frames are checked).
        Engine::Runtime::SetRasterizeUncapturedFrames(o.display == BootOptions::Display::Window || o.drawAllFrames ||
                                                      gRun.device->checkingFrames());
        Engine::Runtime::SetClearColor(Engine::Color::Hex(0x9fd8ef));
        Engine::Time::SetScaleListener(&OnTimeScale);
        Engine::World::Get().onSceneLoaded = [](const std::string& name) {
            Engine::EventLog::Emit("scene_loaded", {{"scene", name}});
        };
    }
    // Headless, nobody listens: no output is opened and nothing is mixed; the sounds keep their own
    // time (how long each plays, when it ends), so the run and its event log are those of a mixed run.
    if (o.audio && o.display == BootOptions::Display::Window) {
        Engine::AudioSystem::Init(false);
        gRun.audio = true;
    }
    return true;
}

// 5. The game: the save, the stage to play, the start-up object, the bot, the first scene.
bool StartGame(const BootOptions& o) {
    if (o.stageNumber > 0) {
        if (!o.coins && o.skin <= 0) {
            GameDataManager::StartNewGame(o.stageNumber);
        } else {
            // A new player's save as StartNewGame makes it, with the coins and the skin asked for.
            auto& data = GameDataManager::GameData();
            data = GameDataManager::CreateData();
            data.PreDeserialize();
            data.stage = o.stageNumber;
            if (o.coins) data.coin = *o.coins;
            if (o.skin > 0) {
                data.AddSkin(o.skin);
                data.ChangeSkin(o.skin);
            }
            GameDataManager::SaveGameData();
        }
    }
    GameManager::stageFileOverride = o.stageText.empty() ? o.stageFile : "the share code";
    GameManager::stageTextOverride = o.stageText;
    const bool initialized = Project::Common::InitializeRuntimeSettings::Initialize();
    if (!initialized) Engine::Application::Fail(Engine::Log::LastError());
    if (o.autoplay) {
        auto* bot = Engine::GameObject::Create("Autoplay");
        bot->AddComponent<Autoplay>();
        Engine::World::Get().DontDestroyOnLoad(bot);
    }
    if (!o.loadScene) return initialized;
    if (o.openFirstScreen) o.openFirstScreen();
    else Engine::World::Get().LoadScene(o.scene);
    return initialized;
}

// Steps 1-4: all but the game.
bool StartEngine(const BootOptions& o) {
    FreshState();
    if (!StartProcess(o) || !StartScreen(o)) return false;
    Boot::InstallModules(o.audio);
    return true;
}

}  // namespace

void Boot::InstallModules(bool audio) {
    Engine::PhysicsWorld2D::Get();
    Engine::UiModule::Ensure();  // the world's cameras first (RenderModule), the UI over them
    if (audio) Engine::Runtime::AddModule(std::make_unique<Engine::AudioModule>());
}

bool Boot::Start(const BootOptions& options) { return StartEngine(options) && StartGame(options); }

std::string Boot::Stop() {
    Engine::World::Reset();
    Engine::Runtime::RemoveAllModules();
    if (gRun.audio) Engine::AudioSystem::Shutdown();
    Engine::InputRecording::Stop();
    if (gRun.eventLog) Engine::EventLog::Close();
    std::string failure = Engine::Application::failure();
    GameManager::stageFileOverride.clear();
    GameManager::stageTextOverride.clear();
    Engine::Time::SetScaleListener(nullptr);
    Engine::World::Get().onSceneLoaded = nullptr;
    FreshState();
    gRun.device.reset();
    if (gRun.sdl) SDL_Quit();
    Engine::Application::SetHeadless(gRun.wasHeadless);
    gRun = Running{};
    return failure;
}

Engine::RenderDevice* Boot::Device() { return gRun.device.get(); }

int Boot::Run(const BootOptions& options, const Loop& loop) {
    namespace Cli = Engine::CommandLine;
    const bool headless = options.display != BootOptions::Display::Window;
    std::optional<Engine::FrameJitter> jitter;
    if (!loop.frameJitter.empty()) {
        std::string error;
        jitter = Engine::FrameJitter::Parse(loop.frameJitter, error);
        if (!jitter) return Cli::Refuse("--frame-jitter " + error);
    }
    // Ctrl+C and SIGTERM end the run after the current frame (SDL's own handlers would only queue a
    // quit event, which a headless run never reads).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Engine::Application::InstallStopSignals();
    if (!StartEngine(options)) {
        Stop();
        return 1;
    }
    // The frame loop's state lives on the heap, held by the frame and finish functions: in the browser
    // FrameLoop::Run returns to the page at once (the page calls the frame on each animation frame), so
    // nothing of this function's own stack may be used by them.
    struct RunState {
        BootOptions options;
        Loop loop;
        std::optional<Engine::FrameJitter> jitter;
        Engine::RenderDevice* device = nullptr;
        bool headless = true;
        bool started = false;
        double headlessStep = 1.0 / 60.0;
        double freq = 1;
        Uint64 last = 0;
        long long framesRun = 0;
        bool rests = false;  // a window's loop may rest while the picture holds still (FrameRest)
        bool rested = false;  // the loop rested before the frame that comes next
        long long restedFrames = 0;  // display frames passed while resting
        Engine::WindowEvents windowEvents;
        int status = 0;
    };
    auto run = std::make_shared<RunState>();
    run->options = options;
    run->loop = loop;
    run->jitter = std::move(jitter);
    run->device = gRun.device.get();
    run->headless = headless;
    // A replay and the bot go frame by frame; a window otherwise rests through frames that would change
    // nothing on screen.
    run->rests = !headless && options.input.empty() && !options.autoplay;
    Engine::FrameRest::Reset();

    // The game waits for the data folder (at once on the desktop; in the browser until IndexedDB has
    // handed back the saves).
    Engine::Storage::Open(Engine::Application::persistentDataPath());
    run->headlessStep = loop.frameTime > 0 ? loop.frameTime : 1.0 / 60.0;
    run->freq = static_cast<double>(SDL_GetPerformanceFrequency());
    run->last = SDL_GetPerformanceCounter();
    run->windowEvents.WatchPage();
    auto frame = [run]() {
        RunState& r = *run;
        if (!r.started) {
            if (!Engine::Storage::Ready()) return true;
            r.started = true;
            StartGame(r.options);
            r.last = SDL_GetPerformanceCounter();
        }
        if (r.rests && Engine::FrameRest::Resting(Engine::FrameRest::Now())) {
            // Resting: the frame is passed unless an event came in (the desktop loop waits on the
            // queue, the page calls on each of its animation frames).
            SDL_PumpEvents();
            if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
            Engine::FrameRest::Wake();
        }
        if (r.loop.frames != 0 && r.framesRun >= r.loop.frames) return false;
        ++r.framesRun;
        double dt = r.jitter ? r.jitter->Next() : r.headlessStep;
        if (!r.headless) {
            if (!r.windowEvents.Pump(*r.device)) return false;
            Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<double>(now - r.last) / r.freq;
            r.last = now;
            // The display frames a rest went through count towards the frame limit, so that a run of
            // N frames in a window lasts as long as it would have without resting.
            if (r.rested) {
                const long long passed = std::max<long long>(0, std::llround(dt * Engine::Time::targetFrameRate()) - 1);
                r.framesRun += passed;
                r.restedFrames += passed;
            }
            r.rested = false;
            if (dt > 0.25) dt = 0.25;  // a stall (window dragged, debugger) is not a quarter of game time
            Engine::InputRecording::RecordFrameTime(dt);
        }
        // A recording made in a window gives each frame the length it had then.
        if (auto recorded = Engine::InputRecording::ReplayFrameTime(Engine::Time::frameCount() + 1)) dt = *recorded;
        const uint64_t unchangedBefore = r.rests ? r.device->frameStats().unchanged : 0;
        Engine::Runtime::Frame(dt);
        if (r.rests) {
            const bool changed = r.device->frameStats().unchanged == unchangedBefore;
            const bool input = Engine::Input::EventsThisFrame() > 0 || !Engine::Input::PointersDown().empty();
            const double display = 1.0 / std::max(1, Engine::Time::targetFrameRate());
            r.rested = Engine::FrameRest::AfterFrame(changed, input, Engine::FrameRest::Now(), display) > 0;
        }
        if (r.framesRun == 1 && !r.headless) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
            char line[64];
            std::snprintf(line, sizeof line, "first frame shown %.3f s after start", s);
            Engine::Log::Info(line);
        }
        return !Engine::Application::quitRequested();
    };
    auto finish = [run]() {
        RunState& r = *run;
        if (!r.headless) {
            const auto& shown = r.device->frameStats();
            Engine::Log::Info("frames drawn: " + std::to_string(shown.shown) + " of " + std::to_string(shown.shown + shown.unchanged) +
                              ", " + std::to_string(shown.partial) + " of them only where they changed; " +
                              std::to_string(r.restedFrames) + " display frames rested through");
        }
        r.status = 0;
        if (const std::string& failure = Engine::Application::failure(); !failure.empty()) {
            r.status = Cli::Refuse(failure);
            if (!r.headless) ShowFailure(*r.device, failure);
        }
        if (const int signal = Engine::Application::stopSignal()) r.status = 128 + signal;
        const std::string failure = Stop();
        if (r.status == 0 && !failure.empty()) r.status = Cli::Refuse(failure);
    };
    Engine::FrameLoop::Run(frame, !headless, finish);
    return run->status;
}

}  // namespace Project::Game
