// PlatformArt: a moving platform's deck: a steel girder with a walkway on top, hazard stripes along
// its front, bolts, and a small motor box underneath. The deck is a box of `size` centred on the
// object; it moves with its object.
#pragma once
#include "art/ArtRenderer.h"

namespace Project::Art {

class PlatformArt : public ArtRenderer {
public:
    // --- configured ---
    Engine::Vector2 size{3.0f, 0.5f};  // world units
    Engine::Color deckColor = Engine::Color::Hex(0x577590);
    Engine::Color stripeColor = Engine::Color::Hex(0xf9c74f);
    Engine::Color boltColor = Engine::Color::Hex(0x1d3557);

protected:
    void Build(VectorShape& shape) override;
};

}  // namespace Project::Art
