// LavaArt: a lava pool drawn as vectors that moves: a surface of slow waves, a body from glowing yellow
// at the top to deep red below, bright crests, bubbles that rise and burst, and a heat glow above the
// pool. The pool is a box of `size` centred on the object; the waves run on game time, so slow motion
// slows them too.
#pragma once
#include "art/ArtRenderer.h"

namespace Project::Art {

class LavaArt : public ArtRenderer {
public:
    // --- configured ---
    Engine::Vector2 size{4, 1.2f};  // world units
    Engine::Color hotColor = Engine::Color::Hex(0xffd166);
    Engine::Color lavaColor = Engine::Color::Hex(0xff5400);
    Engine::Color deepColor = Engine::Color::Hex(0x9d0208);
    Engine::Color glowColor = Engine::Color(1.0f, 0.45f, 0.1f, 0.45f);
    float glowHeight = 1.2f;  // world units above the surface
    float waveSpeed = 1.0f;   // waves per second, roughly

    // Height of the surface above the pool's centre at local x and game time t (world units, seconds).
    float SurfaceAt(float x, float t) const;

protected:
    void Build(VectorShape& shape) override;
    bool Animated() const override { return true; }
};

}  // namespace Project::Art
