// FeedbackSettings: where the sound and vibration settings ("EnabledBGM", "VolumeSE", "Vibration", ...)
// are read and written: tagged values of the settings file. Reads never fail (a missing or damaged
// value gives the default); a write that does not reach the disk is swallowed.
#pragma once
#include <string>

namespace MyLib {

class FeedbackSettings {
public:
    static bool LoadBool(const std::string& tag, bool defaultValue);
    static float LoadFloat(const std::string& tag, float defaultValue);
    static void SaveBool(const std::string& tag, bool value);
    static void SaveFloat(const std::string& tag, float value);
};

}  // namespace MyLib
