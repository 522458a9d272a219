// RenderModule: draws the world every frame. It takes the active cameras (off-screen targets first,
// then by depth), and for each one gathers the active renderers on its culling layers that are not
// wholly outside its view into a draw list, clears the camera's viewport when asked, and submits the list. Passes added by other
// modules (the GUI) draw after all cameras. It adds itself to the frame loop the first time a
// camera or a renderer wakes, and is dropped with the loop's other modules.
#pragma once
#include "engine/app/Runtime.h"
#include "engine/render/DrawList.h"

#include <functional>
#include <vector>

namespace Engine {

class Camera;

class RenderModule : public EngineModule {
public:
    // The module of the running frame loop, added if absent.
    static RenderModule& Ensure();

    void Render() override;
    // Draws one camera now, outside the frame's drawing (a capture into the camera's target).
    void RenderCameraNow(Camera& camera) { RenderCamera(camera, true); }
    // Builds and projects every camera's draw list without drawing anything (measurements).
    void BuildOnly();

    struct Stats {
        int cameras = 0;
        size_t items = 0;
        size_t triangles = 0;
        int drawCalls = 0;
        size_t culled = 0;  // renderers wholly outside a camera's view, skipped before any draw work
    };
    const Stats& lastFrame() const { return stats; }

private:
    void RenderCamera(Camera& camera, bool draw);
    std::vector<Camera*> SortedCameras() const;
    DrawList list;
    Stats stats;
};

}  // namespace Engine
