/*
 * Scrolls a content rectangle behind a view by changing the content's anchoredPosition. Dragging
 * places the content straight from the pointer, while Step, run each LateUpdate, measures the
 * speed during a drag and afterwards coasts, springs back or stops at the edge with it. Both rely
 * on CalculateOffset, which compares content and view bounds in the view's space and returns the
 * move that closes a gap. Step ends with ReportIfChanged, which calls the listeners and stores the
 * position that the next speed measurement starts from.
 */
#include "engine/gui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/RectTransform.h"
#include "engine/time/Time.h"

ENGINE_ENUM_NAMES(Engine::MovementType, {"Unrestricted", Engine::MovementType::Unrestricted},
                  {"Elastic", Engine::MovementType::Elastic}, {"Clamped", Engine::MovementType::Clamped});

namespace Engine {

REGISTER_COMPONENT(ScrollRect, "ScrollRect") {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("elasticity", &ScrollRect::elasticity);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
}

namespace {
// Critically damped spring toward `target` (the smoothing every engine uses for spring-backs).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps the division below finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A cheap approximation of exp(-x). It stays between 0 and 1 for any non-negative step, so a
    // long frame cannot make the spring blow up.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The step reached or passed the target, so it ends exactly there with no speed left, and the
    // spring does not swing.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

// Converts a pull past the edge into the part that shows, with the same sign. It grows ever more
// slowly and stays below viewSize: in a 500 view a pull of 100 shows about 50 and one of 1000
// about 262.
float RubberDelta(float overStretching, float viewSize) {
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (viewport) return viewport.get();
    return gameObject()->GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    if (!v) return {{0, 0}, {0, 0}};
    const Rect r = v->rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// The box around the content's four corners in view space, so scale and rotation count. It reads
// the Transforms, so a new anchoredPosition shows up here only once the content's ApplyLayout has
// run; SetAnchoredPosition does that at once.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* v = View();
    RectTransform* c = content.get();
    if (!v || !c) return {{0, 0}, {0, 0}};
    // Content corners in the viewport's space.
    const Matrix4 m = v->transform().worldToLocalMatrix() * c->transform().localToWorldMatrix();
    const Rect r = c->rect();
    // Starts inside out, so the first corner sets both ends.
    Vector2 lo(1e30f), hi(-1e30f);
    for (Vector2 p : {Vector2(r.x, r.y), Vector2(r.x + r.width, r.y), Vector2(r.x, r.y + r.height), Vector2(r.x + r.width, r.y + r.height)}) {
        const Vector2 q = Vector2(m * Vector4(p, 0, 1));
        lo = glm::min(lo, q), hi = glm::max(hi, q);
    }
    // Content smaller than the view behaves as if it filled the view, around its pivot.
    const Bounds view = ViewBounds();
    for (int a = 0; a < 2; ++a) {
        const float excess = (view.max[a] - view.min[a]) - (hi[a] - lo[a]);
        if (excess > 0) {
            // The added room goes to the side away from the pivot. With a view from -500 to 0 and
            // content from -200 to 0 with pivot 1, excess is 300, shift 150 and the centre -250,
            // giving -500 to 0: no gap, so short content rests at the top.
            const float shift = excess * (c->pivot[a] - 0.5f);
            const float centre = (lo[a] + hi[a]) * 0.5f - shift;
            lo[a] = centre - (view.max[a] - view.min[a]) * 0.5f;
            hi[a] = centre + (view.max[a] - view.min[a]) * 0.5f;
        }
    }
    return {lo, hi};
}

// Returns the correction needed after moving the content by `delta`, or 0 on an axis that is
// locked or has no gap. With a view from 0 to 500, content that would start at 30 gives -30.
// ContentBounds is at least as large as the view, so a gap can open on only one side of an axis at
// a time.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0, 0);
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    Bounds c = ContentBounds();
    if (horizontal) {
        c.min.x += delta.x, c.max.x += delta.x;
        if (c.min.x > view.min.x) offset.x = view.min.x - c.min.x;
        else if (c.max.x < view.max.x) offset.x = view.max.x - c.max.x;
    }
    if (vertical) {
        c.min.y += delta.y, c.max.y += delta.y;
        if (c.max.y < view.max.y) offset.y = view.max.y - c.max.y;
        else if (c.min.y > view.min.y) offset.y = view.min.y - c.min.y;
    }
    return offset;
}

// A locked axis keeps its current value, so callers can pass both coordinates freely.
void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition;
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->SetAnchoredPosition(p);
}

// 0 means the left or bottom edges meet, 1 the right or top ones. With a view from 0 to 500 and
// content from -250 to 750, 500 is hidden and the result is 0.5. The value is not clamped, so a
// stretched elastic list reports values outside 0 to 1.
Vector2 ScrollRect::normalizedPosition() const {
    const Bounds view = ViewBounds(), c = ContentBounds();
    Vector2 out(0, 0);
    for (int a = 0; a < 2; ++a) {
        const float hidden = (c.max[a] - c.min[a]) - (view.max[a] - view.min[a]);
        // With nothing to scroll there is no range to divide by, so the answer is one end or the
        // other.
        if (hidden <= 1e-4f) out[a] = view.min[a] > c.min[a] + 1e-4f ? 1.0f : 0.0f;
        else out[a] = (view.min[a] - c.min[a]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(1, value.x, 0);
    SetNormalizedPosition(1, value.y, 1);
}

// Finds where the content's lower edge must be and shifts the position by the difference: value
// 0.5 with 500 hidden and a view starting at 0 wants that edge at -250. This sets the position
// directly, so it also works on an axis locked for dragging.
void ScrollRect::SetNormalizedPosition(int, float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    const Bounds view = ViewBounds(), b = ContentBounds();
    const float hidden = (b.max[axis] - b.min[axis]) - (view.max[axis] - view.min[axis]);
    const float wantMin = view.min[axis] - value * hidden;
    Vector2 p = c->anchoredPosition;
    const float moved = p[axis] + wantMin - b.min[axis];
    if (std::fabs(moved - p[axis]) > 0.01f) {
        p[axis] = moved;
        c->SetAnchoredPosition(p);
        // Otherwise leftover speed would carry the content away from the place just set.
        velocity[axis] = 0;
    }
}

// A press stops coasting content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* v = View();
    if (!v || !content) return;
    // From the press, not from where the drag was recognised: the content keeps under the finger.
    v->ScreenToLocal(data.pressPosition, pointerStart);
    contentStart = content->anchoredPosition;
    isDragging = true;
    for (auto& f : onBeginDrag) f(data);
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* v = View();
    if (!isDragging || !v || !content) return;
    Vector2 local;
    if (!v->ScreenToLocal(data.position, local)) return;
    // Always measured from the start of the drag, so rounding and rubber-band corrections do not
    // add up, and moving the pointer back retraces the same path.
    Vector2 pos = contentStart + (local - pointerStart);
    // CalculateOffset adds its argument to the present bounds, so it needs the move from the
    // current position, not from the start.
    const Vector2 offset = CalculateOffset(pos - content->anchoredPosition);
    pos += offset;
    // The content is now at the edge, and elastic movement gives part of the pull back: 100 too
    // far in a 500 view has offset -100, and subtracting about -50 leaves it 50 past the edge.
    if (movementType == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.max.x - view.min.x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.max.y - view.min.y);
    }
    SetContentPosition(pos);
}

// The velocity is left as it is for Step to continue with.
void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (!isDragging) return;
    isDragging = false;
    for (auto& f : onEndDrag) f(data);
}

void ScrollRect::Start() {
    prevPosition = content ? content->anchoredPosition : Vector2(0, 0);
}

void ScrollRect::LateUpdate() { Step(Time::unscaledDeltaTime()); }

void ScrollRect::Step(float dt) {
    RectTransform* c = content.get();
    // Besides having nothing to advance, a zero dt would be a division by zero in the speed
    // measurement.
    if (!c || dt <= 0) return;
    const Vector2 offset = CalculateOffset({0, 0});
    if (!isDragging && (offset != Vector2(0, 0) || velocity != Vector2(0, 0))) {
        Vector2 pos = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            // Decided per axis, so one can spring back while the other still coasts.
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity[a];
                pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity[a] = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.135, a speed of 1000 falls to 135.
                velocity[a] *= std::pow(decelerationRate, dt);
                // Decay alone would never reach zero, so a crawl below one unit per second is cut
                // off and the content comes to rest.
                if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
                pos[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
        SetContentPosition(pos);
    }
    if (isDragging && inertia) {
        const Vector2 v = (c->anchoredPosition - prevPosition) / dt;
        // Moves the estimate toward this frame's speed by 16% at 0.016 s, and fully from 0.1 s on.
        // This evens out jerky input, and holding still before release lets the speed fade. It
        // must run before ReportIfChanged overwrites prevPosition.
        velocity = velocity + (v - velocity) * std::min(1.0f, dt * 10);
    }
    ReportIfChanged();
}

void ScrollRect::ReportIfChanged() {
    RectTransform* c = content.get();
    const Bounds view = ViewBounds(), b = ContentBounds();
    const Vector2 pos = c ? c->anchoredPosition : Vector2(0, 0);
    // The first call always reports. Later ones also do when only the content's or view's size
    // changed, since that shifts the normalized position too.
    const bool changed = !havePrev || pos != prevPosition || b.min != prevContent.min || b.max != prevContent.max ||
                         view.min != prevView.min || view.max != prevView.max;
    // Stored before the listeners run, so if one of them moves the content, the next Step sees the
    // difference and reports it.
    prevPosition = pos, prevContent = b, prevView = view, havePrev = true;
    if (!changed) return;
    const Vector2 n = normalizedPosition();
    for (auto& f : onValueChanged) f(n);
}

}  // namespace Engine
