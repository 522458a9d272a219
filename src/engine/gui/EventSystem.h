// EventSystem: the input event dispatcher. Once per frame it finds the topmost graphic under the
// primary pointer (canvases by sorting order, later children on top) and sends pointer enter and
// exit as the object under the pointer changes, pointer down on a press, begin drag / drag / end
// drag once the pointer has travelled `pixelDragThreshold` pixels from the press (if an object up
// the hierarchy takes drags), pointer up on release, and click when the release is over the object
// that took the press and no drag took over. While the component is disabled nothing is sent, and
// a press in progress is forgotten. The hit test runs when its answer can have changed (the pointer
// moved, pressed or released, the screen or the world's objects changed) and every tenth frame besides.
#pragma once
#include "engine/core/Component.h"
#include "engine/gui/PointerEventData.h"

namespace Engine {

class Graphic;

class EventSystem : public Component {
public:
    int pixelDragThreshold = 10;  // pixels

    static EventSystem* current();
    // The topmost graphic's object under a screen pixel, or null.
    static GameObject* RaycastTopmost(Vector2 screen);
    // The nearest object from `go` up the hierarchy with a component implementing H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go);
    template <class H, class F>
    static bool Execute(GameObject* go, F&& call);

    const PointerEventData& pointer() const { return data; }
    bool IsPointerOverGameObject() const { return static_cast<bool>(data.pointerEnter); }

    void Update() override;
    void OnDisable() override;

private:
    void ProcessEnterExit(GameObject* hit);
    PointerEventData data;
    bool pressed = false;
    Vector2 lastPosition{0, 0};
    // The last hit test's answer and what it was taken under (see Update).
    static constexpr int kHitRefreshFrames = 10;
    Ref<GameObject> lastHit;
    bool hitKnown = false;
    uint64_t hitShape = 0;
    int hitWidth = 0, hitHeight = 0;
    int framesSinceHit = 0;
};

}  // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (c->isActiveAndEnabled() && ComponentAs<H>(c.get())) return t->gameObject();
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(GameObject* go, F&& call) {
    if (!go) return false;
    bool any = false;
    std::vector<H*> handlers;
    for (const auto& c : go->components())
        if (c->isActiveAndEnabled())
            if (auto* h = ComponentAs<H>(c.get())) handlers.push_back(h);
    for (H* h : handlers) {
        call(*h);
        any = true;
    }
    return any;
}

}  // namespace Engine
