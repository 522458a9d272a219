// ParallaxLayer: one layer of a stage's background, drawn as vectors: a sky gradient, a ridge of
// hills or mesas, a city skyline with lit windows, a row of clouds, or jagged peaks whose tops are
// capped in the accent colour (snow, or the glow of a volcano's rim). Layers stand at different
// depths behind the stage plane, so the perspective main camera moves them at different speeds.
#pragma once
#include "art/ArtRenderer.h"

namespace Project::Art {

enum class ParallaxKind { Sky, Hills, Mesas, City, Clouds, Peaks };

class ParallaxLayer : public ArtRenderer {
public:
    // --- configured ---
    ParallaxKind kind = ParallaxKind::Hills;
    float width = 200;          // local x from −width/2 to width/2, world units
    float baseHeight = -20;     // local y of the layer's bottom, world units
    float height = 8;           // height of its features above the bottom (sky: the whole band)
    float floor = -150;         // hills and buildings are filled down to this local y, world units
    float detail = 6;           // size of one feature along x (hill, building, cloud spacing), world units
    Engine::Color topColor = Engine::Color::Hex(0x8ecae6);
    Engine::Color bottomColor = Engine::Color::Hex(0x219ebc);
    Engine::Color accentColor = Engine::Color(1, 1, 1, 0.5f);  // ridge light, windows, cloud shade
    int seed = 1;

protected:
    void Build(VectorShape& shape) override;

private:
    void BuildSky(VectorShape& shape) const;
    void BuildHills(VectorShape& shape, bool mesas) const;
    void BuildCity(VectorShape& shape) const;
    void BuildClouds(VectorShape& shape) const;
    void BuildPeaks(VectorShape& shape) const;
};

}  // namespace Project::Art
