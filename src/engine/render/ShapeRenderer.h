// ShapeRenderer: a filled shape in its object's local x-y plane: a circle (radius), a rounded box
// (size, corner radius) or a polygon (outline points, convex or concave). Sizes in world units.
// Round parts get as many segments as their size on screen needs.
#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

#include <memory>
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
    size_t outlineCount() const { return built ? built->outline.size() : 0; }

private:
    // What the last draw built, made at the first draw (most shapes of a long stage are never drawn, and
    // a stage file may hold a hundred thousand).
    struct Built {
        std::vector<Vector2> outline;
        std::vector<int> indices;
        std::vector<DrawVertex> verts;
        int segments = -1;
        ShapeType shape = ShapeType::Circle;
        float a = 0, b = 0, c = 0;
        size_t points = 0;
    };
    std::unique_ptr<Built> built;
};

}  // namespace Engine
