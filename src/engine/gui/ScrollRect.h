// ScrollRect: the scroll area. Its content rectangle moves inside a viewport along the enabled
// axes as the pointer drags it; let go, it glides on with inertia (velocity decaying by
// `decelerationRate` per second) and, with Elastic movement, springs back when pulled past an end
// (settling within about `elasticity` seconds); Clamped never leaves the ends. The position is
// also read and set as a normalised position (0…1 per axis: left/bottom to right/top). It reports
// every change of position, and the start and end of each drag. Runs on real time, so slow motion
// does not slow scrolling.
#pragma once
#include "engine/core/Component.h"
#include "engine/gui/PointerEventData.h"
#include "engine/render/Camera.h"

#include <functional>
#include <vector>

namespace Engine {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // seconds
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second

    // Listeners (code): position changes (normalised position), drag start and end.
    std::vector<std::function<void(Vector2)>> onValueChanged;
    std::vector<std::function<void(PointerEventData&)>> onBeginDrag;
    std::vector<std::function<void(PointerEventData&)>> onEndDrag;

    Vector2 velocity{0, 0};  // canvas units per second
    bool dragging() const { return isDragging; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(1, v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v, 1); }
    // Ends inertia and spring-back where the content is now.
    void StopMovement() { velocity = {0, 0}; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    void Start() override;
    void LateUpdate() override;
    // Advances inertia and elasticity by `seconds` (the frame does it with real frame time).
    void Step(float seconds);

private:
    struct Bounds {
        Vector2 min, max;
    };
    RectTransform* View() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    void SetNormalizedPosition(int, float value, int axis);
    void ReportIfChanged();

    bool isDragging = false;
    Vector2 pointerStart{0, 0};
    Vector2 contentStart{0, 0};
    Vector2 prevPosition{0, 0};
    Bounds prevContent{{0, 0}, {0, 0}};
    Bounds prevView{{0, 0}, {0, 0}};
    bool havePrev = false;
};

}  // namespace Engine
