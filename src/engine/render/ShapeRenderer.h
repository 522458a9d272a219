// ShapeRenderer: a filled shape in its object's local x-y plane: a circle (radius), a rounded box
// (size, corner radius) or a polygon (outline points, convex or concave). Sizes in world units.
// Round parts get as many segments as their size on screen needs.
#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Engine {

enum class ShapeType { Circle, RoundedBox, Polygon };

class ShapeRenderer : public Renderer {
public:
    ShapeType shape = ShapeType::Circle;
    float radius = 0.5f;          // circle, world units
    Vector2 size{1, 1};           // rounded box, world units
    float cornerRadius = 0;       // rounded box, world units
    std::vector<Vector2> points;  // polygon outline, local world units

    void Draw(DrawList& list) override;
    bool LocalBounds(Vector2& lo, Vector2& hi) const override;
    // Outline triangles built for the last draw (tests look at the segment count).
    size_t outlineCount() const { return outline.size(); }

private:
    std::vector<Vector2> outline;
    std::vector<int> indices;
    std::vector<DrawVertex> verts;
    int builtSegments = -1;
    ShapeType builtShape = ShapeType::Circle;
    float builtA = 0, builtB = 0, builtC = 0;
    size_t builtPoints = 0;
};

}  // namespace Engine
