// Scene: a set of root objects loaded from one scene file (or the set kept across loads). A scene owns
// its root objects; roots own their children through their transforms.
#pragma once
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene {
public:
    explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}
    const std::string& Name() const { return name; }
    bool isLoaded() const { return loaded; }
    const std::vector<std::unique_ptr<GameObject>>& rootObjects() const { return roots; }
    // A root or descendant by path ("Canvas/Hud"), first root name match wins.
    GameObject* Find(const std::string& path) const;

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name;
    bool loaded = false;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace Engine
