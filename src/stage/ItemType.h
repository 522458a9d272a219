// ItemType: the kinds of pickup a stage holds.
#pragma once
#include "engine/core/Registry.h"

#include <cstdint>

namespace Project::Game {

enum class ItemType : int32_t { Coin = 0 };

}  // namespace Project::Game

ENGINE_ENUM_NAMES(Project::Game::ItemType, {"Coin", Project::Game::ItemType::Coin});
