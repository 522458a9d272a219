/*
 * Maps each scene to the text that the scene loads and unloads use.
 */
#include "common/GameScenes.h"

namespace Project::Game {

std::string SceneName(GameScenes scene) {
    switch (scene) {
        case GameScenes::TransitionManager: return "TransitionManager";
        case GameScenes::Main: return "Main";
        case GameScenes::ContinueDialog: return "ContinueDialog";
        case GameScenes::UnableWatchVideoDialog: return "UnableWatchVideoDialog";
        case GameScenes::SettingsDialog: return "SettingsDialog";
        case GameScenes::SaveFailedDialog: return "SaveFailedDialog";
        case GameScenes::ApplicationExitConfirmDialog: return "ApplicationExitConfirmDialog";
        case GameScenes::DebugOption: return "DebugOption";
        case GameScenes::SkinDialog: return "SkinDialog";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer; it falls
    // back to the main scene instead of an empty name.
    return "Main";
}

}  // namespace Project::Game
