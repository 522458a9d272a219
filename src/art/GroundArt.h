// GroundArt: a piece of solid stage (ground, wall, ramp) drawn as vectors: a body that darkens with
// depth, scattered stones for texture, and along every upward-facing edge a bright edge band (grass,
// sand or a stone cap) with a dark lip under it and small tufts above it, so the surface the car drives
// on reads at a glance. The outline is a box of `size` centred on the object, or `points`.
#pragma once
#include "art/ArtRenderer.h"

#include <vector>

namespace Project::Art {

class GroundArt : public ArtRenderer {
public:
    // --- configured ---
    Engine::Vector2 size{4, 2};          // box outline, world units (when `points` is empty)
    std::vector<Engine::Vector2> points;  // outline, local world units (either winding)
    Engine::Color topColor = Engine::Color::Hex(0x7f5539);     // body just under the edge
    Engine::Color bottomColor = Engine::Color::Hex(0x3d2817);  // body at its lowest point
    Engine::Color edgeColor = Engine::Color::Hex(0x80b918);    // the surface band
    Engine::Color stoneColor = Engine::Color(0, 0, 0, 0.18f);
    float edgeWidth = 0.28f;  // world units
    bool tufts = true;        // small blades above the edge (grass); off for stone and sand
    int seed = 1;

    // The outline actually drawn (the box when no points are given), local world units.
    std::vector<Engine::Vector2> Outline() const;

protected:
    void Build(VectorShape& shape) override;
};

}  // namespace Project::Art
