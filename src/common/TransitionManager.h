// TransitionManager: scene loading. The game scene is replaced as a whole; dialogs are scenes loaded on
// top of it and unloaded again, listed in load order with their SceneType.
#pragma once
#include "common/ActionExtensions.h"
#include "common/GameScenes.h"
#include "common/SingletonBehaviour.h"

#include <utility>
#include <vector>

namespace Project::Common {

class TransitionManager : public MyLib::SingletonBehaviour<TransitionManager> {
public:
    static constexpr const char* kFullTypeName = "Project.Common.TransitionManager";
    using GameScenes = Project::Game::GameScenes;
    using SceneType = Project::Game::SceneType;

    void LoadScene(GameScenes scene);
    void LoadSceneAdditive(GameScenes scene, SceneType sceneType = SceneType::Default);
    void UnloadScene(GameScenes scene, MyLib::Action callback = MyLib::ActionExtensions::EmptyAction);
    bool Exists(GameScenes scene) const;
    // Unloads every listed scene that is not ManualUnloadOnly (newest first), waiting for each in turn.
    void _ResetScene();

    const std::vector<std::pair<SceneType, GameScenes>>& LoadedSceneList() const { return loadedSceneList; }

private:
    std::vector<std::pair<SceneType, GameScenes>> loadedSceneList;
};

}  // namespace Project::Common
