// stretchcar: the command line. It checks the flags and hands them to Boot, which starts the game in a
// window or headless, runs its frames and shuts it down.
// Flags and event names are a public interface: add to them, never rename them.
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/DeviceProfile.h"
#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/time/FrameJitter.h"
#include "device/NtpServer.h"
#include "editor/StageEditor.h"
#include "editor/StageLink.h"
#include "engine/core/World.h"
#include "flow/Boot.h"
#include "persistence/GameDataManager.h"
#include "stage/StageCode.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Parsing writes straight into these fields, so each value here is what holds when its flag is
// absent. Empty strings and zeros double as "not given": main tests them to see whether a flag was
// used, so a default that is changed to something else also changes those tests.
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

// Used by the check on --size and again when main parses the text, so both apply the same limit.
constexpr int kLargestScreenSide = 8192;

// --share-code FILE: the code on one line of standard output.
int PrintShareCode(const std::string& file) {
    // Binary mode hands the file's bytes to the encoder unchanged, line endings included.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A failed open leaves `in` in a failed state that the copy does not clear, so one test after
    // the copy is enough. An empty file marks `text` as failed, not `in`, and goes on to Encode as
    // empty text.
    if (!in) return Engine::CommandLine::Refuse("--share-code: cannot read " + file);
    std::string error;
    const auto code = Project::Game::StageCode::Encode(text.str(), error);
    if (!code) return Engine::CommandLine::Refuse("--share-code: " + file + ": " + error);
    std::printf("%s\n", code->c_str());
    return 0;
}

}  // namespace

// Runs in stages that each may end the program: parse the flags, serve --share-code, refuse flags
// that contradict each other, fill BootOptions, look up the phone, protect an existing save, set
// the time servers. Boot::Run comes last, so a refused command line never starts the game.
int main(int argc, char** argv) {
    namespace Cli = Engine::CommandLine;
    // Declared before the parser because the options below bind to its fields by reference; it has
    // to be alive while Parse writes to them.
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
    // One value per use of the flag, with repeated uses collected. Without expected(1) the vector
    // option could also take the words that follow it; without TakeAll a second --ntp-server would
    // not simply add to the list.
    app.add_option("--ntp-server", opt.ntpServers, "Time server HOST[:PORT] for the clock check, once or twice (headless: none unless given)")
        ->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--offline", opt.offline, "Behave as if the internet were not reachable (no time query is sent)");
    app.add_option("--device", opt.device, "Run as a simulated phone: its screen, safe area, notch and OS level (see --list-devices)");
    app.add_flag("--list-devices", opt.listDevices, "List the simulated phones --device knows and exit");
    // The range keeps out zero and negative lengths, so a frameTime above 0 later on proves that
    // the flag was given.
    app.add_option("--frame-time", opt.frameTime, "Headless: seconds per virtual frame (default 1/60; a larger value plays a slow device)")
        ->check(CLI::Range(0.001, 1.0));
    app.add_option("--frame-jitter", opt.frameJitter,
                   "Headless: each virtual frame lasts a length drawn from MIN to MAX seconds by a seeded generator "
                   "(MIN:MAX[:SEED]; the same seed gives the same run)");
    app.add_option("--renderer", opt.renderer,
                   "Window renderer: auto (GL where there is a real GPU, else software), gl or software (default: auto)")
        ->check(CLI::IsMember({"auto", "gl", "software"}));
    // A value from Parse means the program ends here with that exit code; an empty result means
    // that the fields of `opt` are filled and checked.
    if (auto exit = Cli::Parse(app, argc, argv)) return *exit;

    // Handled ahead of the other modes because it needs neither assets nor a save; the rest of the
    // flags have no effect once it is given.
    if (!opt.shareCodeFile.empty()) return PrintShareCode(opt.shareCodeFile);
    if (!opt.stageCode.empty() && !opt.stageFile.empty()) return Cli::Refuse("--stage and --stage-code both give the stage; use one of them");
    std::string codeStage;
    // The code is decoded here so that a bad one is refused before anything starts. The stage text
    // then travels in codeStage, which stays empty when the flag is absent.
    if (!opt.stageCode.empty()) {
        std::string error;
        auto text = Project::Game::StageCode::Decode(opt.stageCode, error);
        if (!text) return Cli::Refuse("--stage-code: " + error);
        codeStage = std::move(*text);
    }
    // Parse serves only as a check at this point: its result is dropped, and the same text goes to
    // the loop settings at the end.
    if (!opt.frameJitter.empty()) {
        std::string error;
        if (!Engine::FrameJitter::Parse(opt.frameJitter, error)) return Cli::Refuse("--frame-jitter " + error);
        if (opt.frameTime > 0) return Cli::Refuse("--frame-time and --frame-jitter both give the frame length; use one of them");
    }

    // The phones' list is among the assets, and its reading is logged.
    Engine::Log::SetVerbose(opt.verbose);
    if (!opt.assets.empty()) Engine::AssetPath::SetRoot(opt.assets);
    Project::Game::BootOptions boot;
    boot.dataDir = opt.dataDir;
    boot.assets = opt.assets;
    boot.events = opt.events;
    boot.verbose = opt.verbose;
    boot.offline = opt.offline;
    boot.record = opt.record;
    boot.input = opt.input;
    boot.display = opt.headless ? Project::Game::BootOptions::Display::Headless : Project::Game::BootOptions::Display::Window;
    boot.renderer = opt.renderer;
    boot.screenshotEvery = opt.screenshotEvery;
    boot.screenshotDir = opt.screenshotDir;
    boot.audio = true;
    boot.stageNumber = opt.stageNumber;
    boot.stageFile = opt.stageFile;
    boot.stageText = codeStage;
    boot.autoplay = opt.autoplay;
    boot.scene = opt.scene;
    // The first screen is replaced only for these two flags. The lambda keeps its own copies of
    // both strings. With --edit alone it sets the editor's file and loads the Editor scene; with
    // --stage-link it opens the link instead, even when --edit is given too.
    if (!opt.editFile.empty() || !opt.stageLink.empty()) {
        boot.openFirstScreen = [edit = opt.editFile, link = opt.stageLink] {
            if (!edit.empty()) Project::Editor::StageEditor::filePath = edit;
            if (!link.empty()) Project::Editor::StageLink::Open(link);
            else Engine::World::Get().LoadScene("Editor");
        };
    }
    // The result needs no test, since the option's check has already accepted this text with the
    // same limit. Without --size, boot keeps its own width and height.
    if (!opt.size.empty()) Cli::ParseScreenSize(opt.size, kLargestScreenSide, boot.width, boot.height);
    if (opt.listDevices || !opt.device.empty()) {
        std::string error;
        const auto profiles = Engine::DeviceProfiles::Load(error);
        if (!profiles) return Cli::Refuse(error);
        // Listing comes before the lookup, so --list-devices works even beside a --device name
        // that is not known.
        if (opt.listDevices) {
            std::fputs(Engine::DeviceProfiles::Listing(*profiles).c_str(), stdout);
            return 0;
        }
        bool landscape = false;
        const Engine::DeviceProfile* profile = Engine::DeviceProfiles::Find(*profiles, opt.device, landscape);
        if (!profile)
            return Cli::Refuse("--device: no simulated phone called \"" + opt.device + "\"; these are known:\n" +
                               Engine::DeviceProfiles::Listing(*profiles));
        // Tested after the lookup, so an unknown phone name is reported ahead of the clash with
        // --size.
        if (!opt.size.empty()) return Cli::Refuse("--size and --device both give the screen's size; use one of them");
        boot.phone = *profile;
        boot.landscape = landscape;
        // Landscape swaps the profile's sides: a profile of 400 by 800 gives a screen 800 wide and
        // 400 high.
        boot.width = landscape ? profile->height : profile->width;
        boot.height = landscape ? profile->width : profile->height;
    }
    if (!opt.dataDir.empty()) Engine::Application::SetPersistentDataPath(opt.dataDir);
    // Keeps a player's progress from being overwritten by accident. Zero means that no stage
    // number was asked for, and either --data-dir or --replace-save counts as consent. The save is
    // looked up last, so storage is touched only when the answer matters. A backup copy without a
    // main record also counts as a save.
    if (opt.stageNumber > 0 && opt.dataDir.empty() && !opt.replaceSave && Project::Game::GameDataManager::ExistsGameData())
        return Cli::Refuse("--stage-number would replace the save in " + Engine::Application::persistentDataPath().string() +
                           ": give --data-dir DIR to start in another folder, or add --replace-save to replace it");
    // The headless flag goes along because a headless run asks no time server unless one is named.
    if (std::string error; !MyLib::NtpServer::ConfigureFromCommandLine(opt.ntpServers, opt.headless, error))
        return Cli::Refuse(error);

    Project::Game::Boot::Loop loop;
    // Any positive --frames wins. Otherwise a headless run, which has no window to close, stops
    // after 600 frames (10 virtual seconds at 1/60), and a windowed run gets 0, meaning no limit.
    // An explicit --frames 0 is treated like a missing flag, so with --headless it still gives
    // 600.
    loop.frames = opt.frames > 0 ? opt.frames : (opt.headless ? 600 : 0);
    // At most one of these two is set, because the pair was refused above; 0 and an empty text
    // leave the default frame length in force.
    loop.frameTime = opt.frameTime;
    loop.frameJitter = opt.frameJitter;
    return Project::Game::Boot::Run(boot, loop);
}
