/*
 * Loads and unloads scenes and records those loaded on top in loadedSceneList, as pairs of scene
 * type and scene. The engine finishes this work later, so LoadSceneAdditive and UnloadScene start
 * a routine that waits for the operation before changing the list. _ResetScene drops its entries
 * at once and waits afterwards. Exists reads the list, so a scene still loading is not reported.
 */
#include "common/TransitionManager.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/routine/Scheduler.h"

#include <algorithm>
#include <memory>

namespace Project::Common {

using Engine::Scheduler;
using Engine::Wait;
using Engine::World;

void TransitionManager::LoadScene(GameScenes scene) { World::Get().LoadScene(Game::SceneName(scene), Engine::LoadSceneMode::Single); }

void TransitionManager::LoadSceneAdditive(GameScenes scene, SceneType sceneType) {
    auto op = World::Get().LoadScene(Game::SceneName(scene), Engine::LoadSceneMode::Additive);
    // The routine's function runs again after its wait, and this flag tells the two runs apart. It
    // sits behind a pointer because the lambda cannot change its own captured copies.
    auto first = std::make_shared<bool>(true);
    Scheduler::Start(this, [this, op, first, scene, sceneType]() {
        if (*first) {
            *first = false;
            return Wait::Until([op] { return op->isDone; });
        }
        // A failed load is not recorded, so _ResetScene will not try to unload it.
        if (!op->failed) loadedSceneList.emplace_back(sceneType, scene);
        return Wait::Done();
    });
}

void TransitionManager::UnloadScene(GameScenes scene, MyLib::Action callback) {
    auto op = World::Get().UnloadScene(Game::SceneName(scene));
    auto first = std::make_shared<bool>(true);
    Scheduler::Start(this, [this, op, first, scene, callback]() {
        if (*first) {
            *first = false;
            return Wait::Until([op] { return op->isDone; });
        }
        auto it = std::find_if(loadedSceneList.begin(), loadedSceneList.end(), [&](const auto& p) { return p.second == scene; });
        // Removes one entry only; a scene loaded twice remains listed once.
        if (it != loadedSceneList.end()) loadedSceneList.erase(it);
        // Called after the removal, even if the scene was not listed.
        callback();
        return Wait::Done();
    });
}

bool TransitionManager::Exists(GameScenes scene) const {
    return std::any_of(loadedSceneList.begin(), loadedSceneList.end(), [&](const auto& p) { return p.second == scene; });
}

void TransitionManager::_ResetScene() {
    auto ops = std::make_shared<std::vector<std::shared_ptr<Engine::AsyncOperation>>>();
    // Walks backwards so that an erase does not shift entries still to be visited.
    for (size_t i = loadedSceneList.size(); i-- > 0;) {
        if (loadedSceneList[i].first == SceneType::ManualUnloadOnly) continue;
        ops->push_back(World::Get().UnloadScene(Game::SceneName(loadedSceneList[i].second)));
        loadedSceneList.erase(loadedSceneList.begin() + static_cast<long>(i));
    }
    auto next = std::make_shared<size_t>(0);
    // Waits for the unloads one after another; the shared position survives between runs of the
    // function.
    Scheduler::Start(this, [ops, next]() {
        while (*next < ops->size() && (*ops)[*next]->isDone) ++*next;
        if (*next >= ops->size()) return Wait::Done();
        auto op = (*ops)[*next];
        return Wait::Until([op] { return op->isDone; });
    });
}

}  // namespace Project::Common

using Project::Common::TransitionManager;
REGISTER_COMPONENT(TransitionManager, "TransitionManager") {}
