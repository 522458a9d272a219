// GameScenes and SceneType: the scenes of the game by name (each member's name is a scene file under
// assets/scenes/) and how a scene loaded on top is treated by a general reset.
#pragma once
#include <string>

namespace Project::Game {

enum class GameScenes : int {
    TransitionManager = 0,
    Main = 1,
    ContinueDialog = 2,
    UnableWatchVideoDialog = 3,
    SettingsDialog = 4,
    SaveFailedDialog = 5,
    ApplicationExitConfirmDialog = 6,
    DebugOption = 7,
    SkinDialog = 8,
};

enum class SceneType : int {
    Default = 0,
    ManualUnloadOnly = 1,  // a general reset leaves it loaded
};

// The scene name of a member ("Main", "SkinDialog").
std::string SceneName(GameScenes scene);

}  // namespace Project::Game
