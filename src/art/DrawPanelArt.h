// DrawPanelArt: the drawing panel's face: a rounded panel darker at the bottom, a light rim, and a grid
// of dots one world unit apart. A stroke moves the car exactly as far as it is drawn, so the dots
// measure on the panel what the car will do in the stage.
#pragma once
#include "art/ArtRenderer.h"

namespace Project::Art {

class DrawPanelArt : public ArtRenderer {
public:
    // --- configured ---
    Engine::Vector2 size{16, 8};  // world units of the drawing plane
    float cornerRadius = 0.6f;
    Engine::Color topColor = Engine::Color(0.11f, 0.16f, 0.3f, 0.8f);
    Engine::Color bottomColor = Engine::Color(0.05f, 0.07f, 0.15f, 0.9f);
    Engine::Color rimColor = Engine::Color(1, 1, 1, 0.45f);
    Engine::Color dotColor = Engine::Color(1, 1, 1, 0.16f);
    float gridSpacing = 1.0f;  // world units; 0: no grid
    float rimWidth = 0.08f;

protected:
    void Build(VectorShape& shape) override;
};

}  // namespace Project::Art
