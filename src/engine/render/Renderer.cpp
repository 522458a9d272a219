/*
 * Registers the base renderer's two fields, makes sure a module exists to draw a waking renderer,
 * and takes its sort depth from its projected position.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"

namespace Engine {

REGISTER_COMPONENT(Renderer, "Renderer") {
    t.Field("sortingOrder", &Renderer::sortingOrder);
    t.Field("color", &Renderer::color);
}

void Renderer::Awake() { RenderModule::Ensure(); }

float Renderer::SortDepth(const DrawList& list) const { return list.Project(transform().position()).z; }

}  // namespace Engine
