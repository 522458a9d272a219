// Application: process-wide services of the platform. The persistent data directory
// ($XDG_DATA_HOME/stretchcar, ~/.local/share/stretchcar, or --data-dir), the preferences store that
// lives in it, the build's version string, and whether the game runs headless.
// One per process (a declared singleton), configured by main() before the first scene loads.
#pragma once
#include "engine/app/Preferences.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

class Application {
public:
    // The folder where saves live; created on first use.
    static const std::filesystem::path& persistentDataPath();
    // Overrides the data folder (--data-dir, tests). Closes a preferences store opened on the old one.
    static void SetPersistentDataPath(const std::filesystem::path& dir);
    // The preferences store in the data folder ("prefs.sqlite"), opened on first use.
    static Preferences& PlayerPrefs();
    // The version of this build ("1.0.0").
    static std::string version();
    static bool isHeadless();
    static void SetHeadless(bool headless);
    // Whether the internet can be reached: the override when one is set (--offline, tests), else the
    // platform's answer (Linux: an interface other than loopback is up with an address, and a default
    // route exists). Asks the system each call; sends nothing.
    static bool internetReachable();
    static void SetInternetReachable(bool reachable);
    static void ClearInternetReachableOverride();
    static std::optional<bool> internetReachabilityOverride();
    // Whether the application is in the background (window minimised or hidden). Set when a
    // Background / Foreground input event is applied, just before the pause hooks run.
    static bool isInBackground();
    static void SetInBackground(bool background);
    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
    // The run cannot go on (a content file that does not load, a missing scene): the first such
    // failure is kept as one line for the player, and the frame loop stops with exit code 1.
    static void Fail(const std::string& line);
    static const std::string& failure();  // empty while nothing failed
    static void ResetFailure();
    // SIGINT, SIGTERM and SIGHUP ask the frame loop to stop after the current frame instead of killing
    // the process mid-frame (a second one kills it as usual); SIGPIPE is ignored (the failed write
    // says so). stopSignal() is the signal received, or 0.
    static void InstallStopSignals();
    static int stopSignal();
};

}  // namespace Engine
