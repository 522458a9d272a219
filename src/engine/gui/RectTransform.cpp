/*
 * Derives a GUI object's rectangle from its parent's on demand, walking up the hierarchy, and
 * writes the resulting pivot position into the Transform. The rectangle itself is not stored, so a
 * change to anchors or size shows in rect() at once, while the local position follows only when a
 * layout call runs. Screen queries combine both: they map through the Transform's matrices and
 * compare with the computed rectangle, so layout has to be applied first for them to agree.
 */
#include "engine/gui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Engine {

REGISTER_COMPONENT(RectTransform, "RectTransform") {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

// Looks at the direct parent only; a RectTransform further up is not searched for.
RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform().parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    if (RectTransform* p = parentRectTransform()) return p->rect();
    return RootRect();
}

Vector2 RectTransform::size() const {
    if (!parentRectTransform() && !transform().parent()) return rootSize;
    const Rect pr = parentRect();
    const Vector2 ps(pr.width, pr.height);
    return (anchorMax - anchorMin) * ps + sizeDelta;
}

Rect RectTransform::rect() const { return transform().parent() ? RectIn(parentRect()) : AroundPivot(rootSize); }

// For a root the given rectangle is ignored and rootSize decides.
Rect RectTransform::RectIn(const Rect& pr) const {
    if (!transform().parent()) return AroundPivot(rootSize);
    return AroundPivot((anchorMax - anchorMin) * Vector2(pr.width, pr.height) + sizeDelta);
}

void RectTransform::ApplyLayout() {
    if (!transform().parent()) return;  // a root is placed by its canvas
    ApplyLayoutIn(parentRect());
}

void RectTransform::ApplyLayoutIn(const Rect& pr) {
    if (!transform().parent()) return;
    const Vector2 ps(pr.width, pr.height);
    // In the parent's pivot-relative coordinates. With a parent 200 wide and pivot 0.5, pr.x is
    // -100; both x anchors at 1 give a reference of 100, and anchoredPosition.x of -10 puts the
    // pivot at 90.
    const Vector2 ref = Vector2(pr.x, pr.y) + ps * (anchorMin + (anchorMax - anchorMin) * pivot);
    const Vector2 p = ref + anchoredPosition;
    const Vector3 lp = transform().localPosition();
    if (lp.x != p.x || lp.y != p.y) transform().setLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    anchoredPosition = p;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 s) {
    sizeDelta = s;
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float s) {
    const Rect pr = parentRect();
    const float parentSize = axis == 0 ? pr.width : pr.height;
    // Inverts the formula in size(): anchors 0 to 1 in a parent 300 wide and s = 250 store -50,
    // which size() turns back into 250.
    sizeDelta[axis] = s - (anchorMax[axis] - anchorMin[axis]) * parentSize;
    ApplyLayout();
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    // The GUI's world space is screen pixels: invert the object's matrix on the z = 0 plane.
    const Matrix4 inv = transform().worldToLocalMatrix();
    const Vector3 a = Vector3(inv * Vector4(screen, 0, 1));
    const Vector3 d = Vector3(inv * Vector4(0, 0, 1, 0));
    // The screen's z direction runs parallel to the object's plane, so dividing by d.z is
    // impossible; the point counts only if it already lies in that plane.
    if (std::fabs(d.z) < 1e-9f) {
        if (std::fabs(a.z) > 1e-4f) return false;
        local = {a.x, a.y};
        return true;
    }
    // Solves a.z + t * d.z = 0, where the line through the pixel meets the plane.
    const float t = -a.z / d.z;
    local = {a.x + d.x * t, a.y + d.y * t};
    return true;
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    const Rect r = rect();
    const Matrix4& m = transform().localToWorldMatrix();
    const Vector2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vector2(m * Vector4(c[i], 0, 1));
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const { return ContainsScreenPointIn(screen, rect()); }

bool RectTransform::ContainsScreenPointIn(Vector2 screen, const Rect& ownRect) const {
    Vector2 local;
    return ScreenToLocal(screen, local) && ownRect.Contains(local);
}

}  // namespace Engine
