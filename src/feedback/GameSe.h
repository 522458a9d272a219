// GameSe: the game's sound effects, one per game event that sounds.
#pragma once
#include <cstdint>
#include <string_view>

namespace Project::Game {

enum class GameSe : int32_t {
    None = 0,
    ButtonTap = 1,
    GameStart = 2,
    Goal = 3,
    Draw = 4,
    Upgrade = 5,
    StretchA = 6,
    StretchB = 7,
    StretchEnd = 8,
    Shredder = 9,
    LavaFall = 10,
    GetCoin = 11,
    Fall = 12,  // the car fell off the stage (below its fail height)
    Bounce = 13,        // a bounce pad threw the car up
    PlatformLand = 14,  // the car came down on a moving platform
    Crumble = 15,       // a plank of a crumbling bridge broke away
    Wind = 16,          // the car drove into a gust of wind
    Stuck = 17,         // the car stood still for good
    Broken = 18,        // the physics tore the car apart
    TooShort = 19,      // a stroke too short to count was thrown away
    TimeUp = 20,        // a slow motion ran out with nothing drawn
    SlowStart = 21,     // a slow area slowed time: draw now
};

// The member's name ("GetCoin"); "" for a value outside the enumeration.
std::string_view GameSeName(GameSe se);

}  // namespace Project::Game
