/*
 * Keeps the process-wide state behind Application's static functions in file-scope variables. The
 * data folder and the preferences store are set up on first use, and the store depends on the
 * folder, so changing the folder drops the store. A quit request, a stop signal and a reported
 * failure are recorded separately and meet in quitRequested, which the caller has to poll, as
 * nothing here ends the run itself.
 */
#include "engine/app/Application.h"

#include "BuildInfo.h"
#include "engine/app/NetworkReachability.h"

#include <csignal>
#include <cstdlib>

namespace Engine {
namespace {
std::filesystem::path gDataPath;
std::unique_ptr<Preferences> gPrefs;
bool gHeadless = false;
// Three states: no value means ask the platform, while true or false forces the answer.
std::optional<bool> gReachableOverride;
bool gInBackground = false;
bool gQuit = false;
std::string gFailure;
// A signal handler may portably write a variable of this type, so the handler only stores the
// number and leaves the work to whoever polls.
volatile std::sig_atomic_t gStopSignal = 0;
void OnStopSignal(int signal) { gStopSignal = signal; }

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/data the folder lies
// directly under /data, and HOME is not consulted.
std::filesystem::path DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "stretchcar";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "stretchcar";
    return std::filesystem::current_path() / "stretchcar-data";
}
}  // namespace

const std::filesystem::path& Application::persistentDataPath() {
    if (gDataPath.empty()) gDataPath = DefaultDataPath();
    std::error_code ec;
    // Runs on each call, so a folder deleted meanwhile is made again. The error code overload does
    // not throw on failure; the path is returned regardless.
    std::filesystem::create_directories(gDataPath, ec);
    return gDataPath;
}

void Application::SetPersistentDataPath(const std::filesystem::path& dir) {
    // Destroys the store, so references obtained from PlayerPrefs() dangle after this; the next
    // call opens one in the new folder.
    gPrefs.reset();
    gDataPath = dir;
}

Preferences& Application::PlayerPrefs() {
    if (!gPrefs) gPrefs = std::make_unique<Preferences>(persistentDataPath() / Preferences::FileName());
    return *gPrefs;
}

std::string Application::version() { return STRETCHCAR_VERSION; }
bool Application::isHeadless() { return gHeadless; }
void Application::SetHeadless(bool headless) { gHeadless = headless; }
bool Application::internetReachable() {
    // Tests whether an override exists, not its value, so a forced false wins too.
    if (gReachableOverride) return *gReachableOverride;
    return NetworkReachability::PlatformReachable();
}
void Application::SetInternetReachable(bool reachable) { gReachableOverride = reachable; }
void Application::ClearInternetReachableOverride() { gReachableOverride.reset(); }
std::optional<bool> Application::internetReachabilityOverride() { return gReachableOverride; }
bool Application::isInBackground() { return gInBackground; }
void Application::SetInBackground(bool background) { gInBackground = background; }
void Application::Quit() { gQuit = true; }
// ResetQuit clears just the first of these; a received signal keeps this true.
bool Application::quitRequested() { return gQuit || gStopSignal != 0 || !gFailure.empty(); }
void Application::ResetQuit() { gQuit = false; }

void Application::Fail(const std::string& line) {
    // The first failure stays, so later ones that follow from it cannot hide the cause.
    if (!gFailure.empty()) return;
    // An empty text would read as no failure in quitRequested, hence the substitute.
    gFailure = line.empty() ? std::string("the game cannot go on") : line;
}
const std::string& Application::failure() { return gFailure; }
void Application::ResetFailure() { gFailure.clear(); }

void Application::InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    // The reset is per signal number: SIGTERM after SIGINT still reaches the handler and replaces
    // the stored number.
    action.sa_flags = SA_RESETHAND;  // a second signal ends the process at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);  // the terminal closed
    // A reader that went away (`--events - | head -n 1`) makes the write fail, which the writer
    // reports and which ends the run; the default would kill the process there without a word.
    std::signal(SIGPIPE, SIG_IGN);
}
int Application::stopSignal() { return gStopSignal; }

}  // namespace Engine
