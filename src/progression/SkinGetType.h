// SkinGetType: how a skin is obtained: by filling the stage-clear gauge, by paying coins, or (AdMovie)
// listed in the catalogue but not obtainable in this game.
#pragma once
#include <cstdint>

namespace Project::Game {

enum class SkinGetType : int32_t {
    StageClear = 0,
    Buy = 1,
    AdMovie = 2,
};

}  // namespace Project::Game
