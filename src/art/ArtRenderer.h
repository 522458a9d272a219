// ArtRenderer: base of the game's vector art. A subclass describes its picture once in Build (in its
// object's local plane); the renderer keeps the triangles and draws them through the object's
// transform every frame. Art that moves (lava, gauges) says so and is built again each frame.
#pragma once
#include "art/VectorShape.h"
#include "engine/render/Renderer.h"

namespace Project::Art {

class ArtRenderer : public Engine::Renderer {
public:
    void Draw(Engine::DrawList& list) override;
    // Builds the picture again at the next draw (after a configured value changed).
    void Invalidate() { built = false; }
    // The picture as last built (tests count its triangles).
    const VectorShape& Shape();

protected:
    virtual void Build(VectorShape& shape) = 0;
    // True for art that changes from frame to frame.
    virtual bool Animated() const { return false; }

private:
    VectorShape shape;
    bool built = false;
};

}  // namespace Project::Art
