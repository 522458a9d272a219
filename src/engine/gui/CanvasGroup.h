// CanvasGroup: an alpha for a whole GUI subtree, and whether the subtree takes input. The alphas of
// nested groups multiply; a group that is not interactable makes the buttons below it
// non-interactable, and one that does not block raycasts (or whose alpha is 0) lets the pointer
// through to what lies beneath, unless a group below says ignoreParentGroups.
#pragma once
#include "engine/core/Component.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Products over the groups on `go` and its ancestors (up to one that ignores its parents).
    static float AlphaOf(const GameObject* go);
    static bool InteractableOf(const GameObject* go);
    static bool BlocksRaycastsOf(const GameObject* go);
};

}  // namespace Engine
