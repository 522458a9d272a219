/*
 * Records where the object has been and draws a stroke through those points, fading by age.
 * LateUpdate drops expired points and may add one; Draw computes widths and colours anew from each
 * point's age and hands them to LineRenderer. New points go to the back, so the front is the
 * oldest.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/time/Time.h"

namespace Engine {

REGISTER_COMPONENT(TrailRenderer, "TrailRenderer") {
    t.Inherit<Renderer>();
    t.Field("time", &TrailRenderer::time);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Field("unscaledTime", &TrailRenderer::unscaledTime);
}

double TrailRenderer::Now() const { return unscaledTime ? Time::realtimeSinceStartup() : Time::time(); }

// Without this, a re-enabled trail could stretch from the place where it was disabled.
void TrailRenderer::OnEnable() { points.clear(); }

void TrailRenderer::LateUpdate() {
    const double now = Now();
    while (!points.empty() && now - points.front().born > static_cast<double>(time)) points.pop_front();
    // Expiry has already run, so a trail that stops emitting still shortens.
    if (!emitting) return;
    const Vector3 p = transform().position();
    if (points.empty() || glm::distance(points.back().position, p) >= minVertexDistance) points.push_back({p, now});
}

void TrailRenderer::Draw(DrawList& list) {
    if (points.empty()) return;
    // The buffers are shared by the trails drawn on a thread and keep their capacity, so each draw
    // must clear them.
    static thread_local std::vector<Vector3> world;
    static thread_local std::vector<float> widths;
    static thread_local std::vector<Color> colors;
    world.clear(), widths.clear(), colors.clear();
    const double now = Now();
    auto add = [&](const Vector3& p, double born) {
        // With time 0.5, a point born 0.25 s ago has age 0.5, and widths 0.2 to 0 give 0.1. A time
        // of zero skips the division.
        const float age = time > 0 ? Mathf::Clamp01(static_cast<float>(now - born) / time) : 1.0f;
        world.push_back(p);
        widths.push_back(Mathf::LerpUnclamped(startWidth, endWidth, age));
        const Color c = Lerp(startColor, endColor, age);
        colors.push_back({c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a});
    };
    for (const auto& pt : points) add(pt.position, pt.born);
    add(transform().position(), now);  // the head follows the object between recorded points
    LineRenderer::DrawStroke(list, world, widths, colors, sortingOrder, SortDepth(list));
}

}  // namespace Engine
