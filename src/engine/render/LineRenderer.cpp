/*
 * Turns a list of points into one screen-space stroke. Draw works out a world position, width and
 * colour for each point and hands them to DrawStroke, which projects them and lets Tessellator
 * build the triangles. Both keep their working arrays in thread-local buffers, so repeated draws
 * reuse the memory.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Tessellator.h"

namespace Engine {

REGISTER_COMPONENT(LineRenderer, "LineRenderer") {
    t.Inherit<Renderer>();
    t.Field("positions", &LineRenderer::positions);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

// An index out of range is ignored; the list never grows here.
void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3(0, 0, 0);
}

// widths and colors must have at least as many entries as world, since all three are read with the
// same index.
void LineRenderer::DrawStroke(DrawList& list, const std::vector<Vector3>& world, const std::vector<float>& widths,
                              const std::vector<Color>& colors, int sortingOrder, float depth) {
    // Projected first, so that the stroke faces the camera and its joins are exact on screen. A run
    // of points behind the camera breaks the stroke there.
    static thread_local std::vector<Vector2> pts;
    static thread_local std::vector<float> w;
    static thread_local std::vector<SDL_Color> c;
    static thread_local std::vector<SDL_Vertex> v;
    static thread_local std::vector<int> idx;
    v.clear();
    idx.clear();
    // Ends the current run and adds its triangles to v and idx, which are cleared once per call.
    // With point 2 of 0 to 4 behind the camera, points 0-1 and 3-4 become two strokes in one
    // AddScreen.
    auto flush = [&] {
        if (!pts.empty()) Tessellator::Stroke(pts, w, c, v, idx);
        pts.clear(), w.clear(), c.clear();
    };
    pts.clear(), w.clear(), c.clear();
    for (size_t i = 0; i < world.size(); ++i) {
        const Vector3 p = list.Project(world[i]);
        if (!list.InFront(p)) {
            flush();
            continue;
        }
        pts.emplace_back(p.x, p.y);
        // The scale is taken at each point, so the stroke follows perspective along its length.
        w.push_back(widths[i] * list.PixelsPerUnit(world[i]));
        const Color& k = colors[i];
        // Adding 0.5 rounds to nearest: 0.5 becomes 128, and clamping first keeps the cast within
        // 0 to 255.
        auto b = [](float x) { return static_cast<Uint8>(Mathf::Clamp01(x) * 255.0f + 0.5f); };
        c.push_back({b(k.r), b(k.g), b(k.b), b(k.a)});
    }
    flush();
    list.AddScreen(nullptr, nullptr, v.data(), v.size(), idx.data(), idx.size(), sortingOrder, depth);
}

void LineRenderer::Draw(DrawList& list) {
    const size_t n = positions.size();
    if (n == 0) return;
    static thread_local std::vector<Vector3> world;
    static thread_local std::vector<float> widths;
    static thread_local std::vector<Color> colors;
    world.resize(n), widths.resize(n), colors.resize(n);
    const Matrix4& m = transform().localToWorldMatrix();
    for (size_t i = 0; i < n; ++i) {
        // Fraction by index, not by distance: with 5 points, point 1 gets 0.25. A single point
        // gets 0, which avoids dividing by zero.
        const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        world[i] = useWorldSpace ? positions[i] : Vector3(m * Vector4(positions[i], 1));
        widths[i] = Mathf::LerpUnclamped(startWidth, endWidth, f);
        const Color k = Lerp(startColor, endColor, f);
        colors[i] = {k.r * color.r, k.g * color.g, k.b * color.b, k.a * color.a};
    }
    DrawStroke(list, world, widths, colors, sortingOrder, SortDepth(list));
}

}  // namespace Engine
