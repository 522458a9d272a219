// PointerEventData and the handler interfaces of the input event dispatcher. A component that
// implements an interface receives that event when the pointer targets its object or a child of it
// (the nearest such object up the hierarchy from the graphic hit gets it). Positions are screen
// pixels, origin bottom-left.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class GameObject;

struct PointerEventData {
    Vector2 position{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 delta{0, 0};          // movement since the last frame, pixels
    Ref<GameObject> pointerEnter;  // topmost object under the pointer
    Ref<GameObject> pointerPress;  // the object that took the press (null once a drag took over)
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;   // the object that receives drag events
    bool eligibleForClick = false;
    bool dragging = false;
    bool used = false;
    void Use() { used = true; }
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace Engine
