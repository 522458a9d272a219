// LineRenderer: a polyline through its points, drawn facing the camera with a width that runs from
// `startWidth` to `endWidth` (world units) and a colour from `startColor` to `endColor`, with round
// joins and caps. Points are world positions, or local to the object when !useWorldSpace; the
// point count and the points may change every frame.
#pragma once
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <vector>

namespace Engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 0.1f, endWidth = 0.1f;  // world units
    Color startColor = Color::White(), endColor = Color::White();
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0)), Vector3(0, 0, 0)); }
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }

    void Draw(DrawList& list) override;

    // Draws a stroke through world points with per-point widths and colours (also used by trails).
    static void DrawStroke(DrawList& list, const std::vector<Vector3>& world, const std::vector<float>& widths,
                           const std::vector<Color>& colors, int sortingOrder, float depth);
};

}  // namespace Engine
