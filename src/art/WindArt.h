// WindArt: an area of wind drawn as a faint tinted column with streaks of air drifting the way it
// blows; the streaks run on game time (slow motion slows them) and fade out at the area's edges. The
// area is a box of `size` centred on the object.
#pragma once
#include "art/ArtRenderer.h"

namespace Project::Art {

class WindArt : public ArtRenderer {
public:
    // --- configured ---
    Engine::Vector2 size{3, 5};  // world units
    float angle = 90;            // degrees: the way the streaks drift (0 along +x, 90 up)
    float speed = 5;             // world units per second the streaks drift
    Engine::Color color = Engine::Color(0.85f, 0.95f, 1.0f, 0.55f);
    int seed = 1;

protected:
    void Build(VectorShape& shape) override;
    bool Animated() const override { return true; }
};

}  // namespace Project::Art
