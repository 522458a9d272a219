/*
 * Builds the draw list of each root canvas in turn and, when drawing, submits it to the current
 * render device. All canvases share one list, so each must be submitted before the next is built.
 */
#include "engine/gui/UiModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"

#include <algorithm>

namespace Engine {

UiModule& UiModule::Ensure() {
    if (auto* m = Runtime::GetModule<UiModule>()) return *m;
    RenderModule::Ensure();  // the world first, the GUI over it
    return *static_cast<UiModule*>(Runtime::AddModule(std::make_unique<UiModule>()));
}

std::vector<Canvas*> UiModule::Canvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : World::Get().FindAllActive<Canvas>())
        if (c->enabled() && !c->transform().parent()) out.push_back(c);
    // Stable, so canvases of equal order keep the order in which the world returned them.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UiModule::Run(bool draw) {
    RenderDevice* device = RenderDevice::Current();
    const int w = Screen::width(), h = Screen::height();
    triangles = 0;
    for (Canvas* c : Canvases()) {
        list.BeginScreen(w, h);
        // Runs without a device too, with a null renderer, so the triangle total does not depend
        // on drawing.
        c->Build(list, device ? device->renderer() : nullptr, w, h);
        triangles += list.triangleCount();
        if (draw && device) list.Submit(*device, false);
    }
}

void UiModule::Render() { Run(true); }
void UiModule::BuildOnly() { Run(false); }

}  // namespace Engine
