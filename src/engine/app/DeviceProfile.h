// DeviceProfile: a phone the desktop can pretend to be (--device NAME): its pixel size held upright,
// its density, OS level, the safe area of its portrait and landscape forms, and the shapes that hide
// parts of its screen (a notch at the top, rounded corners, a home indicator drawn over the bottom).
// Profiles are data: the JSON file assets/Devices.json, read by DeviceProfiles::Load, which names the
// file, the profile and the field of the first fault it meets.
#pragma once
#include "engine/render/Screen.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct DeviceProfile {
    std::string name;         // "notch-1125x2436"
    std::string description;  // one line for --list-devices
    int width = 0;            // pixels, held upright
    int height = 0;           // pixels, held upright
    float density = 1;        // pixels per point (the OS's display density)
    int apiLevel = 34;        // the OS level the native bridge reports
    int cornerRadius = 0;     // rounded screen corners, pixels
    int notchWidth = 0;       // the notch at the top edge held upright, pixels (0: none)
    int notchHeight = 0;
    bool homeIndicator = false;  // a gesture bar drawn over the bottom edge
    ScreenInsets portraitSafeArea;   // held upright, pixels
    ScreenInsets landscapeSafeArea;  // turned to LandscapeLeft (the top edge on the left), pixels

    // The insets for the screen showing `orientation`: the upside-down and right-hand forms mirror the
    // stored ones.
    ScreenInsets SafeAreaFor(DeviceOrientation orientation) const;
};

class DeviceProfiles {
public:
    // Suffix of the name that starts a profile held in landscape ("phone-16x9-landscape").
    static constexpr const char* kLandscapeSuffix = "-landscape";

    // Reads profiles from JSON text; on a fault, nothing and `error` = "FILE: devices[2] (\"name\"):
    // field \"width\": must be a whole number of pixels from 1 to 8192".
    static std::optional<std::vector<DeviceProfile>> Parse(const std::string& text, const std::string& fileName,
                                                           std::string& error);
    // Reads the profiles file at this asset address (default "Devices.json").
    static std::optional<std::vector<DeviceProfile>> Load(std::string& error, const std::string& address = "Devices.json");
    // The profile called `name`, or its landscape form (`name` + "-landscape"); `landscape` tells which.
    static const DeviceProfile* Find(const std::vector<DeviceProfile>& profiles, const std::string& name, bool& landscape);
    // One line per profile and form, for --list-devices.
    static std::string Listing(const std::vector<DeviceProfile>& profiles);
};

}  // namespace Engine
