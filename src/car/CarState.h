// CarState and MoveType: the car's motion states, and how its front body follows a stroke while the
// car lengthens.
#pragma once
#include "engine/core/Registry.h"

#include <cstdint>

namespace Project::Game {

enum class CarState : int32_t {
    Stop = 0,     // standing; wheel motors off
    Lengthen = 1, // the front body runs along the stroke, the back body waits
    Shorten = 2,  // the back body runs after it
    Flying = 3,   // whole again, falling until it touches something
    Move = 4,     // driving on its wheel motors
    Respawn = 5,  // put back after a failure, waiting to touch ground
};

// The member's name ("Move"), for the event log.
inline const char* CarStateName(CarState s) {
    switch (s) {
        case CarState::Stop: return "Stop";
        case CarState::Lengthen: return "Lengthen";
        case CarState::Shorten: return "Shorten";
        case CarState::Flying: return "Flying";
        case CarState::Move: return "Move";
        case CarState::Respawn: return "Respawn";
    }
    return "Stop";
}

enum class MoveType : int32_t {
    Position = 0,              // placed at the start + the stroke offset at once
    PositionPrevDiff = 1,      // placed at its own position + this step's advance at once
    MovePosition = 2,          // moved to the start + the stroke offset during the next physics step
    MovePositionPrevDiff = 3,  // moved by this step's advance during the next physics step
    Velocity = 4,              // given the velocity that reaches the start + the stroke offset
    VelocityPrevDiff = 5,      // given the velocity of this step's advance
};

}  // namespace Project::Game

ENGINE_ENUM_NAMES(Project::Game::CarState, {"Stop", Project::Game::CarState::Stop},
                  {"Lengthen", Project::Game::CarState::Lengthen}, {"Shorten", Project::Game::CarState::Shorten},
                  {"Flying", Project::Game::CarState::Flying}, {"Move", Project::Game::CarState::Move},
                  {"Respawn", Project::Game::CarState::Respawn});
ENGINE_ENUM_NAMES(Project::Game::MoveType, {"Position", Project::Game::MoveType::Position},
                  {"PositionPrevDiff", Project::Game::MoveType::PositionPrevDiff},
                  {"MovePosition", Project::Game::MoveType::MovePosition},
                  {"MovePositionPrevDiff", Project::Game::MoveType::MovePositionPrevDiff},
                  {"Velocity", Project::Game::MoveType::Velocity},
                  {"VelocityPrevDiff", Project::Game::MoveType::VelocityPrevDiff});
