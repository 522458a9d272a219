// Boot: the one way the game starts and stops. The executable, the test driver, the tools and the
// benchmarks all start a run through Start and end it through Stop, so every run begins from the same
// fresh state and takes the same steps in the same order:
//
//   1. a fresh engine (Engine::ResetAll) and fresh game-wide state (the cached save, the storage's
//      data sets, the publisher SDK, a retry left over from an earlier run);
//   2. the process: the log's verbosity, the assets and data folders, the event log, the recordings,
//      the physics step from the physics settings;
//   3. the screen: none (tests, tools), an off-screen device or a window, with the frame loop's
//      settings (screenshots, clear colour) and the sound;
//   4. the frame loop's modules, in the order their hooks run (see InstallModules below);
//   5. the game: a fresh save at the asked stage, the stage file or share code to play, the start-up
//      object (InitializeRuntimeSettings), the bot, and the first scene (or the screen the caller
//      opens: the editor, a link).
//
// Stop is the shutdown in the reverse order: the world and its modules, the sound, the recordings,
// the event log, then the screen. Run is the executable's whole life: Start, the frame loop until the
// game quits or fails, Stop; in the browser step 5 waits until the data folder is back from IndexedDB.
#pragma once
#include "engine/app/DeviceProfile.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Engine {
class RenderDevice;
}

namespace Project::Game {

struct BootOptions {
    // ---- the process
    std::filesystem::path dataDir;  // saves and settings; empty: the folder already set (the default)
    std::string assets;             // the assets folder; empty: the folder already set (the default)
    std::string events;             // the event log ("-": standard output); empty: none
    bool verbose = false;           // info lines of the log too
    bool offline = false;           // as if the internet were not reachable
    std::string record;             // record the input to this file
    std::string input;              // replay the input recorded in this file

    // ---- the screen
    enum class Display { None, Headless, Window };
    Display display = Display::None;  // None: no device (tests and tools that draw nothing)
    int width = 450, height = 800;
    std::string renderer = "auto";            // a window's renderer: auto, gl or software
    std::optional<Engine::DeviceProfile> phone;  // a simulated phone (its screen, safe area, notch)
    bool landscape = false;                   // the simulated phone held sideways
    int screenshotEvery = 0;
    std::string screenshotDir = "screenshots";
    bool drawAllFrames = false;  // headless: draw the frames nothing captures too (a window draws them all)
    bool audio = false;  // the sound (in a window; headless the sounds keep their time unmixed)

    // ---- the game
    int stageNumber = 0;          // > 0: a fresh save starting at this stage
    std::optional<int> coins;     // the coins of that fresh save
    int skin = 0;                 // > 0: that fresh save owns this skin and drives it
    std::string stageFile;        // play this stage file instead of the catalogue's stages
    std::string stageText;        // play this stage text (a share code's) instead
    bool autoplay = false;        // the bot plays
    std::string scene = "Main";   // the first scene
    // Opens the first screen instead of loading `scene`: the stage editor, or a share link's stage kept
    // in My stages (the editor sits above the game's flow, so the executable hands them in).
    std::function<void()> openFirstScreen;
    bool loadScene = true;        // false: everything but the first scene (a caller loads its own)
};

class Boot {
public:
    // Steps 1-5. False when the run cannot start: the reason is printed (a device or event log that
    // cannot be opened) or logged (the start-up object missing).
    static bool Start(const BootOptions& options);
    // The shutdown. Returns what failed during the run, the shutdown's own writes included (empty when
    // nothing did); afterwards the engine is fresh again.
    static std::string Stop();
    // The executable: Start, frames until the game quits (or the frame limit), Stop. The exit status:
    // 0 after a normal run, 1 when the game could not start or go on, 128 + the signal number after
    // Ctrl+C, SIGTERM or SIGHUP.
    struct Loop {
        long long frames = 0;      // stop after this many frames (0: until the game quits)
        double frameTime = 0;      // headless: seconds per virtual frame (0: 1/60)
        std::string frameJitter;   // headless: MIN:MAX[:SEED] seconds per frame drawn at random
    };
    static int Run(const BootOptions& options, const Loop& loop);

    // The device Start opened (null with Display::None, or before Start).
    static Engine::RenderDevice* Device();

    // The frame loop's modules in their written order: physics (its fixed steps), the world's cameras
    // and then the UI over them (render), the sound's mixing (end of frame). Each module's hooks run at
    // their own point of the frame (Runtime.h); where two share a point, this is their order. A module
    // not installed here is added on first use (tests of one part of the engine).
    static void InstallModules(bool audio);

private:
    // A window shows the error screen with `line` until it is closed (BootDesktop.cpp); in the
    // browser the page shows the line from the log (BootWeb.cpp).
    static void ShowFailure(Engine::RenderDevice& device, const std::string& line);
};

}  // namespace Project::Game
