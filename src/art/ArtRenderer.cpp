/*
 * Builds a picture when it is first asked for and reuses it until Invalidate clears the flag;
 * animated art is rebuilt on each Shape call, Draw's included.
 */
#include "art/ArtRenderer.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace Project::Art {

const VectorShape& ArtRenderer::Shape() {
    if (!built || Animated()) {
        shape.Clear();
        Build(shape);
        built = true;
    }
    return shape;
}

void ArtRenderer::Draw(Engine::DrawList& list) {
    Shape().Draw(list, transform().localToWorldMatrix(), color, sortingOrder, SortDepth(list));
}

}  // namespace Project::Art

using Project::Art::ArtRenderer;
REGISTER_COMPONENT(ArtRenderer, "ArtRenderer") { t.Inherit<Engine::Renderer>(); }
