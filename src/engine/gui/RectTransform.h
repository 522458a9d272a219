// RectTransform: the layout rectangle of a GUI object, in canvas units (the reference resolution's
// pixels). Its anchors are fractions of the parent's rectangle; the pivot is a fraction of its own;
// anchoredPosition is the pivot's offset from the anchor reference point and sizeDelta what the
// size adds to the anchors' span. Layout writes the result into the object's Transform (local
// position relative to the parent's pivot), so rotation and scale of the Transform apply as usual.
#pragma once
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace Engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // canvas units
    Vector2 sizeDelta{100, 100};     // canvas units

    // The rectangle in local coordinates (relative to the pivot), canvas units.
    Rect rect() const;
    Vector2 size() const;
    void SetAnchoredPosition(Vector2 p);
    void SetSizeDelta(Vector2 s);
    // Sets the size along one axis (0: x, 1: y) whatever the anchors span.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Writes the local position from the parent's rectangle (done by the layout pass and setters).
    void ApplyLayout();
    // The same with the parent's rectangle already known (`parentRect` as parentRect() gives it):
    // a pass down the tree need not ask every object's ancestors again.
    void ApplyLayoutIn(const Rect& parentRect);
    Rect RectIn(const Rect& parentRect) const;
    // What parentRect() is when the parent has no RectTransform.
    Rect RootRect() const { return AroundPivot(rootSize); }
    // A rectangle of size `s` placed round this object's pivot (local coordinates).
    Rect AroundPivot(Vector2 s) const { return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y}; }
    // ContainsScreenPoint with this object's rectangle already known.
    bool ContainsScreenPointIn(Vector2 screen, const Rect& ownRect) const;
    // The parent's rectangle, or the canvas size for a root.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Screen pixel (origin bottom-left) to this object's local coordinates; false when the plane
    // is seen edge-on.
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    // Corners in screen pixels (bottom-left, top-left, top-right, bottom-right).
    void GetScreenCorners(Vector2 out[4]) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Set by a root canvas: the rectangle a root fills (canvas units).
    Vector2 rootSize{750, 1334};
};

}  // namespace Engine
