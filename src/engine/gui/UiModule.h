// UiModule: draws every root canvas after the world cameras, lowest sorting order first. It adds
// itself to the frame loop (after the render module, so the GUI lies on top) when the first canvas
// or graphic wakes.
#pragma once
#include "engine/app/Runtime.h"
#include "engine/render/DrawList.h"

#include <vector>

namespace Engine {

class Canvas;

class UiModule : public EngineModule {
public:
    static UiModule& Ensure();
    void Render() override;
    // Lays out and builds the canvases' draw lists without drawing (measurements).
    void BuildOnly();
    // Active root canvases in drawing order.
    static std::vector<Canvas*> Canvases();
    size_t lastTriangles() const { return triangles; }

private:
    void Run(bool draw);
    DrawList list;
    size_t triangles = 0;
};

}  // namespace Engine
