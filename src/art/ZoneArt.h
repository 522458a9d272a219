// ZoneArt: an area of the stage that does something to the car (a slow area, a power area), drawn as a
// column of light rising from its bottom edge and fading out upwards, with a bright line along the
// bottom and chevrons pointing the way the area acts. It marks the area without reading as a wall.
#pragma once
#include "art/ArtRenderer.h"

namespace Project::Art {

class ZoneArt : public ArtRenderer {
public:
    // --- configured ---
    Engine::Vector2 size{3, 4};  // world units, centred on the object
    Engine::Color glowColor = Engine::Color(0.07f, 0.54f, 0.7f, 0.35f);  // at the bottom; clear at the top
    float chevrons = 0;           // chevrons along the bottom line (0: none), each one unit apart

protected:
    void Build(VectorShape& shape) override;
};

}  // namespace Project::Art
