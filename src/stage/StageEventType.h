// StageEventType: what an event point inside a stage marks.
#pragma once
#include "engine/core/Registry.h"

#include <cstdint>

namespace Project::Game {

enum class StageEventType : int32_t {
    Respawn = 0,   // a point the car is put back at after a failure, once the car has reached its x
    SlowArea = 1,  // a slow area (the point is a SlowArea component)
};

}  // namespace Project::Game

ENGINE_ENUM_NAMES(Project::Game::StageEventType, {"Respawn", Project::Game::StageEventType::Respawn},
                  {"SlowArea", Project::Game::StageEventType::SlowArea});
