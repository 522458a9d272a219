#include "engine/gui/EventSystem.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/UiModule.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace Engine {

REGISTER_COMPONENT(EventSystem, "EventSystem") { t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold); }

EventSystem* EventSystem::current() { return World::Get().FindFirstActive<EventSystem>(); }

GameObject* EventSystem::RaycastTopmost(Vector2 screen) {
    auto canvases = UiModule::Canvases();
    std::vector<Graphic*> hits;
    // Highest sorting order first; each canvas is laid out so the hit test sees this frame's layout.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        (*it)->Layout(Screen::width(), Screen::height());
        hits.clear();
        (*it)->RaycastAll(screen, hits);
        // The first canvas with a hit ends the search; those beneath it are neither laid out nor
        // tested.
        if (!hits.empty()) return hits.front()->gameObject();
    }
    return nullptr;
}

void EventSystem::OnDisable() {
    // Whatever was in progress is dropped without events: a disabled dispatcher sends nothing.
    data = PointerEventData{};
    pressed = false;
    hitKnown = false;
}

void EventSystem::ProcessEnterExit(GameObject* hit) {
    GameObject* old = data.pointerEnter.get();
    if (old == hit) return;
    // Exit the old chain up to the first common ancestor, then enter the new one.
    GameObject* common = nullptr;
    // Moving between two siblings under one panel makes the panel the common ancestor, so one
    // sibling exits, the other enters and the panel hears nothing. With no new hit, `common` stays
    // null and the whole old chain exits.
    for (Transform* a = old ? &old->transform() : nullptr; a && !common; a = a->parent())
        for (Transform* b = hit ? &hit->transform() : nullptr; b; b = b->parent())
            if (a == b) {
                common = a->gameObject();
                break;
            }
    for (Transform* t = old ? &old->transform() : nullptr; t && t->gameObject() != common; t = t->parent())
        Execute<IPointerExitHandler>(t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    // Changed between the two passes: exit handlers still see the old object in `data`, enter
    // handlers the new one.
    data.pointerEnter = hit;
    std::vector<GameObject*> chain;
    for (Transform* t = hit ? &hit->transform() : nullptr; t && t->gameObject() != common; t = t->parent()) chain.push_back(t->gameObject());
    // The chain was gathered from the hit upwards; walking it backwards enters the outermost
    // object first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Update() {
    const Vector2 pos = Input::mousePosition();
    data.delta = pos - lastPosition;
    data.position = pos;
    lastPosition = pos;
    const bool down = Input::GetMouseButtonDown(), up = Input::GetMouseButtonUp();
    // The hit test lays out every canvas and walks its graphics: it runs again only when its answer
    // can have changed: the pointer moved or was pressed or released, the screen changed size, or
    // the world changed shape (an object made, destroyed or switched); and now and then, for a
    // layout that moves under a pointer held still.
    const uint64_t shape = Object::worldShape();
    const int width = Screen::width(), height = Screen::height();
    const bool stale = !hitKnown || down || up || data.delta != Vector2(0, 0) || shape != hitShape ||
                       width != hitWidth || height != hitHeight || ++framesSinceHit >= kHitRefreshFrames;
    if (stale) {
        lastHit = RaycastTopmost(pos);
        hitKnown = true;
        hitShape = Object::worldShape();
        hitWidth = width;
        hitHeight = height;
        framesSinceHit = 0;
    }
    GameObject* hit = lastHit.get();

    if (down) {
        data.delta = {0, 0};
        data.pressPosition = pos;
        data.eligibleForClick = true;
        data.dragging = false;
        data.used = false;
    }
    ProcessEnterExit(hit);

    if (down) {
        pressed = true;
        GameObject* target = GetEventHandler<IPointerDownHandler>(hit);
        if (target) Execute<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        else target = GetEventHandler<IPointerClickHandler>(hit);
        data.pointerPress = target;
        data.rawPointerPress = hit;
        data.pointerDrag = GetEventHandler<IDragHandler>(hit);
        if (GameObject* d = data.pointerDrag.get())
            Execute<IInitializePotentialDragHandler>(d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }

    if (pressed && data.pointerDrag) {
        GameObject* drag = data.pointerDrag.get();
        const Vector2 travel = pos - data.pressPosition;
        const float threshold = static_cast<float>(pixelDragThreshold);
        if (!data.dragging && glm::dot(travel, travel) >= threshold * threshold) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
            // A drag taken by another object ends the press on the pressed one: it will not click.
            if (data.pointerPress.get() != drag) {
                Execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                data.eligibleForClick = false;
                data.pointerPress = nullptr;
                data.rawPointerPress = nullptr;
            }
        }
        if (data.dragging && (data.delta.x != 0 || data.delta.y != 0))
            Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
    }

    if (up && pressed) {
        GameObject* press = data.pointerPress.get();
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        GameObject* clickHere = GetEventHandler<IPointerClickHandler>(hit);
        if (press && press == clickHere && data.eligibleForClick)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        if (data.dragging && data.pointerDrag)
            Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        data.eligibleForClick = false;
        data.dragging = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        data.pointerDrag = nullptr;
        pressed = false;
    }
}

}  // namespace Engine
