// Mesh: triangles in an object's local space (world units): vertex positions, optional per-vertex
// colours and texture coordinates, and index triples. Content gives it inline.
#pragma once
#include "engine/core/Math.h"

#include <functional>
#include <vector>

namespace Engine {

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Color> colors;    // empty: white
    std::vector<Vector2> uv;      // empty: (0, 0)
    std::vector<int> triangles;   // three indices per triangle
    void Clear() {
        vertices.clear();
        colors.clear();
        uv.clear();
        triangles.clear();
    }
    // A mesh that its owner fills only when it is drawn: after MarkStale, Ensure (called before the
    // mesh is read) runs `fill` once.
    std::function<void(Mesh&)> fill;
    bool stale = false;
    void MarkStale(std::function<void(Mesh&)> filler) {
        Clear();
        fill = std::move(filler);
        stale = true;
    }
    void Ensure() {
        if (!stale) return;
        stale = false;
        if (fill) fill(*this);
    }
};

}  // namespace Engine
