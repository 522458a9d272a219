// stretchcar: command line, start-up, and the choice of the windowed or the headless back end.
// Flags and event names are a public interface: add to them, never rename them.
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/DeviceProfile.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/Runtime.h"
#include "engine/app/Storage.h"
#include "engine/app/WindowEvents.h"
#include "engine/app/WindowIcon.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ErrorScreen.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/FrameJitter.h"
#include "engine/time/Time.h"
#include "device/NtpServer.h"
#include "flow/Autoplay.h"
#include "flow/GameManager.h"
#include "common/GameScenes.h"
#include "persistence/GameDataManager.h"
#include "stage/StageCode.h"
#include "editor/StageEditor.h"
#include "editor/StageLink.h"
#include "flow/InitializeRuntimeSettings.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <chrono>
#include <optional>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
    bool headless = false;
    long long frames = 0;  // 0: until the window closes (headless: 600)
    std::string dataDir;
    std::string events;
    int screenshotEvery = 0;
    std::string screenshotDir = "screenshots";
    std::string size;
    std::string scene = "Main";
    std::string assets;
    bool verbose = false;
    std::string record;
    std::string input;
    bool autoplay = false;
    std::string stageFile;
    std::string stageCode;
    std::string shareCodeFile;
    std::string editFile;
    std::string stageLink;
    int stageNumber = 0;
    std::vector<std::string> ntpServers;
    bool offline = false;
    bool replaceSave = false;
    std::string device;
    bool listDevices = false;
    double frameTime = 0;  // headless: seconds per virtual frame (0: 1/60)
    std::string frameJitter;  // headless: MIN:MAX[:SEED], seconds per virtual frame drawn at random
    std::string renderer = "auto";
};

constexpr int kLargestScreenSide = 8192;

// When the process started, for the first-paint figure of the log.
const auto kProcessStart = std::chrono::steady_clock::now();

// --share-code FILE: the code on one line of standard output.
int PrintShareCode(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return Engine::CommandLine::Refuse("--share-code: cannot read " + file);
    std::string error;
    const auto code = Project::Game::StageCode::Encode(text.str(), error);
    if (!code) return Engine::CommandLine::Refuse("--share-code: " + file + ": " + error);
    std::printf("%s\n", code->c_str());
    return 0;
}

void OnTimeScale(float scale) { Engine::EventLog::Emit("time_scale", {{"scale", scale}}); }

}  // namespace

int main(int argc, char** argv) {
    namespace Cli = Engine::CommandLine;
    Options opt;
    CLI::App app{"Stretch Car: draw a stroke, stretch the car, reach the goal."};
    app.add_flag("--headless", opt.headless, "Run without a window, on the virtual clock (1/60 s frames)");
    app.add_option("--frames", opt.frames, "Stop after N frames (headless default: 600)")->check(Cli::WholeNumber(0));
    app.add_option("--data-dir", opt.dataDir, "Folder for saves and settings (default: $XDG_DATA_HOME/stretchcar)");
    app.add_option("--events", opt.events, "Write the event log (one JSON object per line) to FILE, '-' for stdout");
    app.add_option("--screenshot-every", opt.screenshotEvery, "Write a PNG every N frames")->check(Cli::WholeNumber(0));
    app.add_option("--screenshot-dir", opt.screenshotDir, "Folder for screenshots (default: screenshots)");
    app.add_option("--size", opt.size, "Screen size in pixels, WIDTHxHEIGHT (default 450x800)")->check(Cli::ScreenSize(kLargestScreenSide));
    app.add_option("--scene", opt.scene, "First scene to load (default: Main)");
    app.add_option("--assets", opt.assets, "The assets folder (default: the installed game's, else ./assets, else the source tree's)");
    app.add_flag("--verbose", opt.verbose, "Print info lines of the log too");
    app.add_flag("--autoplay", opt.autoplay, "Let a bot play from the current save, drawing each stage's solution strokes");
    app.add_option("--stage", opt.stageFile, "Play this stage template file instead of the game's stages (for stage authors)")
        ->check(Cli::ExistingFile("stage file"));
    app.add_option("--stage-code", opt.stageCode, "Play the stage a share code holds (as --stage plays a file)");
    app.add_option("--share-code", opt.shareCodeFile, "Print the share code of a stage file and exit")
        ->check(Cli::ExistingFile("stage file"));
    app.add_option("--edit", opt.editFile, "Open the stage editor on FILE (a new stage when it does not exist)");
    app.add_option("--stage-link", opt.stageLink, "Keep the stage of a share code in My stages and play it (the web page's #stage= links)");
    app.add_option("--stage-number", opt.stageNumber, "Start a fresh save at stage N (replaces no existing save without --data-dir or --replace-save)")
        ->check(Cli::WholeNumber(1));
    app.add_flag("--replace-save", opt.replaceSave, "With --stage-number: replace the save in the default folder");
    app.add_option("--record", opt.record, "Record every input event, with its frame number, to FILE");
    app.add_option("--input", opt.input, "Replay the input recorded in FILE (the window's own input is ignored)")
        ->check(Cli::ExistingFile("recording"));
    app.add_option("--ntp-server", opt.ntpServers, "Time server HOST[:PORT] for the clock check, once or twice (headless: none unless given)")
        ->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--offline", opt.offline, "Behave as if the internet were not reachable (no time query is sent)");
    app.add_option("--device", opt.device, "Run as a simulated phone: its screen, safe area, notch and OS level (see --list-devices)");
    app.add_flag("--list-devices", opt.listDevices, "List the simulated phones --device knows and exit");
    app.add_option("--frame-time", opt.frameTime, "Headless: seconds per virtual frame (default 1/60; a larger value plays a slow device)")
        ->check(CLI::Range(0.001, 1.0));
    app.add_option("--frame-jitter", opt.frameJitter,
                   "Headless: each virtual frame lasts a length drawn from MIN to MAX seconds by a seeded generator "
                   "(MIN:MAX[:SEED]; the same seed gives the same run)");
    app.add_option("--renderer", opt.renderer,
                   "Window renderer: auto (GL where there is a real GPU, else software), gl or software (default: auto)")
        ->check(CLI::IsMember({"auto", "gl", "software"}));
    if (auto exit = Cli::Parse(app, argc, argv)) return *exit;

    if (!opt.shareCodeFile.empty()) return PrintShareCode(opt.shareCodeFile);
    if (!opt.stageCode.empty() && !opt.stageFile.empty()) return Cli::Refuse("--stage and --stage-code both give the stage; use one of them");
    std::string codeStage;
    if (!opt.stageCode.empty()) {
        std::string error;
        auto text = Project::Game::StageCode::Decode(opt.stageCode, error);
        if (!text) return Cli::Refuse("--stage-code: " + error);
        codeStage = std::move(*text);
    }
    std::optional<Engine::FrameJitter> jitter;
    if (!opt.frameJitter.empty()) {
        std::string error;
        jitter = Engine::FrameJitter::Parse(opt.frameJitter, error);
        if (!jitter) return Cli::Refuse("--frame-jitter " + error);
        if (opt.frameTime > 0) return Cli::Refuse("--frame-time and --frame-jitter both give the frame length; use one of them");
    }

    int width = 450, height = 800;
    if (!opt.size.empty()) Cli::ParseScreenSize(opt.size, kLargestScreenSide, width, height);
    Engine::Log::SetVerbose(opt.verbose);
    if (!opt.assets.empty()) Engine::AssetPath::SetRoot(opt.assets);
    // The game is portrait: a landscape window shows it between bars, at the layout's proportions.
    Engine::Screen::SetLetterboxAspect(750.0f / 1334.0f);
    if (opt.listDevices || !opt.device.empty()) {
        std::string error;
        const auto profiles = Engine::DeviceProfiles::Load(error);
        if (!profiles) return Cli::Refuse(error);
        if (opt.listDevices) {
            std::fputs(Engine::DeviceProfiles::Listing(*profiles).c_str(), stdout);
            return 0;
        }
        bool landscape = false;
        const Engine::DeviceProfile* profile = Engine::DeviceProfiles::Find(*profiles, opt.device, landscape);
        if (!profile)
            return Cli::Refuse("--device: no simulated phone called \"" + opt.device + "\"; these are known:\n" +
                               Engine::DeviceProfiles::Listing(*profiles));
        if (!opt.size.empty()) return Cli::Refuse("--size and --device both give the screen's size; use one of them");
        Engine::Screen::SetSimulatedDevice(profile, landscape);
        width = landscape ? profile->height : profile->width;
        height = landscape ? profile->width : profile->height;
    }
    if (!opt.dataDir.empty()) Engine::Application::SetPersistentDataPath(opt.dataDir);
    if (opt.stageNumber > 0 && opt.dataDir.empty() && !opt.replaceSave && Project::Game::GameDataManager::ExistsGameData())
        return Cli::Refuse("--stage-number would replace the save in " + Engine::Application::persistentDataPath().string() +
                           ": give --data-dir DIR to start in another folder, or add --replace-save to replace it");
    if (!opt.events.empty() && !Engine::EventLog::Open(opt.events)) return Cli::Refuse("cannot write the event log " + opt.events);
    Engine::Application::SetHeadless(opt.headless);
    if (std::string error; !MyLib::NtpServer::ConfigureFromCommandLine(opt.ntpServers, opt.headless, error))
        return Cli::Refuse(error);
    if (opt.offline) Engine::Application::SetInternetReachable(false);
    if (!opt.input.empty() && !Engine::InputRecording::StartReplay(opt.input)) return 1;
    if (!opt.record.empty() && !Engine::InputRecording::StartRecording(opt.record)) return 1;
    // The physics step at start-up comes from the physics settings (slow motion changes it later).
    Engine::Time::setFixedDeltaTime(Engine::Physics2D::settings().defaultFixedTimestep);

    // Ctrl+C and SIGTERM end the run after the current frame (SDL's own handlers would only queue a
    // quit event, which a headless run never reads).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Engine::Application::InstallStopSignals();
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "stretchcar: SDL failed to start: %s\n", SDL_GetError());
        return 1;
    }
    std::unique_ptr<Engine::RenderDevice> device;
    if (opt.headless) {
        device = Engine::RenderDevice::CreateHeadless(width, height);
        if (!device) return 1;
    } else {
        std::string error;
        Engine::RendererChoice choice = Engine::RendererChoice::Auto;
        Engine::RenderDevice::ParseRendererChoice(opt.renderer, choice);
        device = Engine::RenderDevice::CreateWindowed(width, height, "Stretch Car", error, choice);
        if (!device) {
            std::fprintf(stderr,
                         "stretchcar: cannot open the game's window: %s.\n"
                         "Run it without a window instead:  stretchcar --headless --frames 600 --events -\n"
                         "(see stretchcar --help)\n",
                         error.c_str());
            SDL_Quit();
            return 1;
        }
        Engine::WindowIcon::Set(device->sdlWindow(), Engine::WindowIcon::Find());
    }

    Engine::Runtime::SetScreenshots(opt.screenshotEvery, opt.screenshotDir);
    // Headless, only the frames that are captured need drawing (all of them when frames are checked).
    Engine::Runtime::SetRasterizeUncapturedFrames(!opt.headless || device->checkingFrames());
    Engine::Runtime::SetClearColor(Engine::Color::Hex(0x9fd8ef));
    Engine::Time::SetScaleListener(&OnTimeScale);
    Engine::World::Get().onSceneLoaded = [](const std::string& name) {
        Engine::EventLog::Emit("scene_loaded", {{"scene", name}});
    };

    // Headless, nobody listens: no output is opened and nothing is mixed; the sounds keep their own
    // time (how long each plays, when it ends), so the run and its event log are those of a mixed run.
    if (!opt.headless) Engine::AudioSystem::Init(false);
    Engine::Runtime::AddModule(std::make_unique<Engine::AudioModule>());

    // Start-up: the application-wide object first, then the first scene. It waits for the data folder
    // (at once on the desktop; in the browser until IndexedDB has handed back the saves).
    auto startGame = [&]() {
        if (opt.stageNumber > 0) Project::Game::GameDataManager::StartNewGame(opt.stageNumber);
        Project::Game::GameManager::stageFileOverride = codeStage.empty() ? opt.stageFile : "the share code";
        Project::Game::GameManager::stageTextOverride = codeStage;
        if (!Project::Common::InitializeRuntimeSettings::Initialize()) Engine::Application::Fail(Engine::Log::LastError());
        if (opt.autoplay) {
            auto* bot = Engine::GameObject::Create("Autoplay");
            bot->AddComponent<Project::Game::Autoplay>();
            Engine::World::Get().DontDestroyOnLoad(bot);
        }
        if (!opt.editFile.empty()) Project::Editor::StageEditor::filePath = opt.editFile;
        if (!opt.stageLink.empty()) return Project::Editor::StageLink::Open(opt.stageLink);
        Engine::World::Get().LoadScene(opt.editFile.empty() ? opt.scene : "Editor");
    };
    Engine::Storage::Open(Engine::Application::persistentDataPath());
    bool started = false;

    const long long frameLimit = opt.frames > 0 ? opt.frames : (opt.headless ? 600 : 0);
    const double headlessStep = opt.frameTime > 0 ? opt.frameTime : 1.0 / 60.0;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long long framesRun = 0;
    Engine::WindowEvents windowEvents;
    windowEvents.WatchPage();
    auto frame = [&]() {
        if (!started) {
            if (!Engine::Storage::Ready()) return true;
            started = true;
            startGame();
            last = SDL_GetPerformanceCounter();
        }
        if (frameLimit != 0 && framesRun >= frameLimit) return false;
        ++framesRun;
        double dt = jitter ? jitter->Next() : headlessStep;
        if (!opt.headless) {
            if (!windowEvents.Pump(*device)) return false;
            Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<double>(now - last) / freq;
            last = now;
            if (dt > 0.25) dt = 0.25;  // a stall (window dragged, debugger) is not a quarter of game time
            Engine::InputRecording::RecordFrameTime(dt);
        }
        // A recording made in a window gives each frame the length it had then.
        if (auto recorded = Engine::InputRecording::ReplayFrameTime(Engine::Time::frameCount() + 1)) dt = *recorded;
        Engine::Runtime::Frame(dt);
        if (framesRun == 1 && !opt.headless) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
            char line[64];
            std::snprintf(line, sizeof line, "first frame shown %.3f s after start", s);
            Engine::Log::Info(line);
        }
        return !Engine::Application::quitRequested();
    };
    // Exit status: 0 after a normal run, 1 when the game could not go on (an event log or recording
    // that cannot be written among the reasons), 128 + the signal number after Ctrl+C (130), SIGTERM
    // (143) or SIGHUP (129).
    int status = 0;
    auto finish = [&]() {
        if (!opt.headless && device) {
            const auto& shown = device->frameStats();
            Engine::Log::Info("frames drawn: " + std::to_string(shown.shown) + " of " + std::to_string(shown.shown + shown.unchanged) +
                              ", " + std::to_string(shown.partial) + " of them only where they changed");
        }
        if (const std::string& failure = Engine::Application::failure(); !failure.empty()) {
            status = Cli::Refuse(failure);
#ifndef __EMSCRIPTEN__
            if (!opt.headless) Engine::ErrorScreen::Show(*device, failure, [] { return Engine::Application::stopSignal() != 0; });
#endif
        }
        if (const int signal = Engine::Application::stopSignal()) status = 128 + signal;
        Engine::World::Reset();
        Engine::Runtime::RemoveAllModules();
        Engine::AudioSystem::Shutdown();
        Engine::InputRecording::Stop();
        Engine::EventLog::Close();
        if (status == 0 && !Engine::Application::failure().empty()) status = Cli::Refuse(Engine::Application::failure());
        device.reset();
        SDL_Quit();
    };
    Engine::FrameLoop::Run(frame, !opt.headless, finish);
    return status;
}
