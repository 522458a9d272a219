// Application: process-wide services of the platform. The persistent data directory
// ($XDG_DATA_HOME/stretchcar, ~/.local/share/stretchcar, or --data-dir), the preferences store that
// lives in it, the build's version string, and whether the game runs headless.
// One per process (a declared singleton), configured by main() before the first scene loads.
#pragma once
#include "engine/app/Preferences.h"

#include <filesystem>
#include <memory>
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
    // Whether the network can be reached. The desktop build has no network use; it reports reachable
    // unless told otherwise (tests and --offline style devices).
    static bool internetReachable();
    static void SetInternetReachable(bool reachable);
    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
};

}  // namespace Engine
