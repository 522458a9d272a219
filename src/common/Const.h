// Const: text constants of the game: the version given to new player data and the storage keys.
#pragma once

namespace Project::Game {

struct Const {
    static constexpr const char* DefaultAppVersion = "0.1.0";
    static constexpr const char* GameDataTag = "GameData";
    static constexpr const char* VibrationTag = "Vibration";
};

}  // namespace Project::Game
