// VectorShape: coloured triangles in an object's local x-y plane (world units), built by the game's
// vector art (backgrounds, ground, lava, the drawing panel) from a few primitives and drawn through the
// object's transform. Colours are per vertex, so gradients cost nothing extra.
#pragma once
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Project::Art {

class VectorShape {
public:
    void Clear();
    bool Empty() const { return indices.empty(); }
    size_t VertexCount() const { return points.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    // The triangles as built (vertex positions and colours, three indices a triangle): for drawing the
    // art through something other than a draw list (a canvas).
    const std::vector<Engine::Vector2>& Points() const { return points; }
    const std::vector<Engine::Color>& Colors() const { return colors; }
    const std::vector<int>& Indices() const { return indices; }

    int Vertex(Engine::Vector2 p, Engine::Color c);
    void Triangle(int a, int b, int c);
    // A quad a-b-c-d (either winding) with a colour per corner.
    void Quad(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, Engine::Vector2 d, Engine::Color ca,
              Engine::Color cb, Engine::Color cc, Engine::Color cd);
    // An axis-aligned box from `lo` to `hi`, its colour going from `bottom` to `top`.
    void Box(Engine::Vector2 lo, Engine::Vector2 hi, Engine::Color bottom, Engine::Color top);
    // A filled disc or ellipse: `centre` colour in the middle, `rim` at the edge.
    void Ellipse(Engine::Vector2 centre, Engine::Vector2 radii, int segments, Engine::Color middle, Engine::Color rim);
    // A simple polygon (either winding), one colour; nothing for a degenerate outline.
    void Polygon(const std::vector<Engine::Vector2>& outline, Engine::Color c);
    // A polygon whose colour goes from `bottom` at y = `yBottom` to `top` at y = `yTop`.
    void PolygonGradient(const std::vector<Engine::Vector2>& outline, float yBottom, Engine::Color bottom, float yTop,
                         Engine::Color top);
    // A band `width` wide along a polyline: `inner` on the line's left side edge, `outer` on the right.
    // Sharp turns are mitred (limited to twice the width).
    void Band(const std::vector<Engine::Vector2>& line, float width, Engine::Color left, Engine::Color right);
    // The area under a polyline down to y = `floor`: `top` colour along the line, `bottom` at the floor.
    void Skyline(const std::vector<Engine::Vector2>& line, float floor, Engine::Color top, Engine::Color bottom);

    // Adds the triangles to `list` through `local` (the object's local-to-world matrix), tinted. Runs
    // of triangles wholly outside the list's view are left out before any of their vertices is moved.
    void Draw(Engine::DrawList& list, const Engine::Matrix4& local, Engine::Color tint, int sortingOrder,
              float depth) const;

private:
    // A run of consecutive triangles and the local box round their corners.
    struct Chunk {
        size_t firstIndex = 0, indexCount = 0;
        Engine::Vector2 lo{0, 0}, hi{0, 0};
    };
    void MakeChunks() const;

    std::vector<Engine::Vector2> points;
    std::vector<Engine::Color> colors;
    std::vector<int> indices;
    mutable std::vector<Chunk> chunks;
    mutable size_t chunkedIndices = 0;  // how many indices `chunks` covers
    mutable std::vector<SDL_Color> colorBytes;  // `colors` as the device takes them
    mutable std::vector<Engine::Vector2> usedPoints;
    mutable std::vector<SDL_Color> usedColors;
    mutable std::vector<int> drawIndices, remap;
    mutable std::vector<char> visible;  // per chunk, this draw
};

// A small deterministic noise source for art that must look the same on every run.
class ArtRandom {
public:
    explicit ArtRandom(unsigned seed) : state(seed * 2654435761u + 0x9e3779b9u) {}
    // Uniform in [0, 1).
    float Next();
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    unsigned state;
};

// Colour helpers for art: `c` moved towards black (amount < 0) or white (amount > 0), alpha kept.
Engine::Color Shade(Engine::Color c, float amount);
Engine::Color WithAlpha(Engine::Color c, float alpha);

}  // namespace Project::Art
