// TavikStorageFilename: the named storage files of the game. The member's name is used as it stands in
// file names ("Main_Data.tavik") and backup keys ("Main_Data?tag=GameData").
#pragma once
#include <cstdint>
#include <string>

namespace Tavik {

enum class TavikStorageFilename : int32_t {
    Main_Data = 0,      // the game record, tag "GameData"
    Settings_Data = 1,  // the player's settings (sound, vibration, render scale)
};

// The member's name; a value outside the enumeration gives its number.
inline std::string ToString(TavikStorageFilename f) {
    switch (f) {
        case TavikStorageFilename::Main_Data: return "Main_Data";
        case TavikStorageFilename::Settings_Data: return "Settings_Data";
    }
    return std::to_string(static_cast<int32_t>(f));
}

}  // namespace Tavik
