/*
 * Maps each GameSe to a fixed name, which GameSoundManager writes to the event log as the "se"
 * field.
 */
#include "feedback/GameSe.h"

namespace Project::Game {

// The view points to a string literal, so it stays valid for the whole run and may be kept.
std::string_view GameSeName(GameSe se) {
    // With no default case, compilers can warn about an enumerator left out here; it would be
    // logged with an empty name.
    switch (se) {
        case GameSe::None: return "None";
        case GameSe::ButtonTap: return "ButtonTap";
        case GameSe::GameStart: return "GameStart";
        case GameSe::Goal: return "Goal";
        case GameSe::Draw: return "Draw";
        case GameSe::Upgrade: return "Upgrade";
        case GameSe::StretchA: return "StretchA";
        case GameSe::StretchB: return "StretchB";
        case GameSe::StretchEnd: return "StretchEnd";
        case GameSe::Shredder: return "Shredder";
        case GameSe::LavaFall: return "LavaFall";
        case GameSe::GetCoin: return "GetCoin";
        case GameSe::Fall: return "Fall";
        case GameSe::Bounce: return "Bounce";
        case GameSe::PlatformLand: return "PlatformLand";
        case GameSe::Crumble: return "Crumble";
        case GameSe::Wind: return "Wind";
        case GameSe::Stuck: return "Stuck";
        case GameSe::Broken: return "Broken";
        case GameSe::TooShort: return "TooShort";
        case GameSe::TimeUp: return "TimeUp";
        case GameSe::SlowStart: return "SlowStart";
    }
    return "";
}

}  // namespace Project::Game
