// TitleLogo: the game's name on the title screen, drawn like the rest of the game's art: a tilted gold
// ribbon with a dark shadow and a rim of light, and above it a little red car stretched along an arc
// over a gap, its front body, spline body and back body apart and its wheels turning on nothing. The
// words themselves are the canvas's own text, set on the ribbon by the template. A canvas graphic: it
// fills its layout rectangle (any size; the picture keeps its proportions, centred).
#pragma once
#include "engine/gui/Graphic.h"

namespace Project::Art {

class VectorShape;

class TitleLogo : public Engine::Graphic {
public:
    // --- configured ---
    Engine::Color ribbonColor = Engine::Color::Hex(0xffd23f);
    Engine::Color shadowColor = Engine::Color::Hex(0x1d3557);
    Engine::Color carColor = Engine::Color::Hex(0xe63946);

    // The picture in a box of `size` (canvas units) centred on the origin.
    void Build(VectorShape& shape, Engine::Vector2 size) const;

    void Populate(std::vector<Engine::UIVertex>& vertices, std::vector<int>& indices, float scale) override;
};

}  // namespace Project::Art
