// GameEffect: the game's pooled one-shot effects.
#pragma once
#include "engine/core/Registry.h"

#include <cstdint>

namespace Project::Game {

enum class GameEffect : int32_t {
    GetCoin = 0,  // a coin picked up
    Upgrade = 1,  // an upgrade bought
    Confetti = 2, // the goal reached
};

}  // namespace Project::Game

ENGINE_ENUM_NAMES(Project::Game::GameEffect, {"GetCoin", Project::Game::GameEffect::GetCoin},
                  {"Upgrade", Project::Game::GameEffect::Upgrade},
                  {"Confetti", Project::Game::GameEffect::Confetti});
