// PlankArt: one plank of a crumbling bridge: weathered boards with grain, two nails and a rope lashing
// at each end. While cracking it trembles and splits along a dark zigzag (on game time). The plank is a
// box of `size` centred on the object.
#pragma once
#include "art/ArtRenderer.h"

namespace Project::Art {

class PlankArt : public ArtRenderer {
public:
    // --- configured ---
    Engine::Vector2 size{1.0f, 0.35f};  // world units
    Engine::Color woodColor = Engine::Color::Hex(0xb07d4f);
    Engine::Color grainColor = Engine::Color::Hex(0x7f5539);
    Engine::Color ropeColor = Engine::Color::Hex(0xe9d8a6);
    int seed = 1;  // varies the grain from plank to plank

    void SetCracking(bool on);
    bool Cracking() const { return cracking; }

protected:
    void Build(VectorShape& shape) override;
    bool Animated() const override { return cracking; }

private:
    bool cracking = false;
    double crackStart = 0;
};

}  // namespace Project::Art
