// BouncePadArt: a bounce pad drawn as vectors: a base plate on the ground, a coiled spring and a
// cushioned top with an arrow pointing the way it throws. Kick() makes the spring shoot out and
// wobble back over about half a second of game time. The pad is `size` (width, height at rest) with
// its base centred on the object's origin.
#pragma once
#include "art/ArtRenderer.h"

namespace Project::Art {

class BouncePadArt : public ArtRenderer {
public:
    // --- configured ---
    Engine::Vector2 size{2.0f, 0.6f};  // world units
    Engine::Color baseColor = Engine::Color::Hex(0x343a40);
    Engine::Color springColor = Engine::Color::Hex(0xced4da);
    Engine::Color padColor = Engine::Color::Hex(0xf72585);
    float arrowAngle = 0;  // degrees the arrow leans from straight up (negative: clockwise), as the pad throws

    // The pad threw something: the spring shoots out and settles.
    void Kick();
    // How far the spring stands out over its rest height, as a share of it, `dt` seconds after a kick.
    static float Stretch(float dt);

protected:
    void Build(VectorShape& shape) override;
    bool Animated() const override { return true; }

private:
    double kickTime = -1.0e9;
};

}  // namespace Project::Art
