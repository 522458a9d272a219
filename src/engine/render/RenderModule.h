// RenderModule: draws the world every frame. It takes the active cameras (off-screen targets first,
// then by depth), and for each one gathers the active renderers on its culling layers that are not
// wholly outside its view into a draw list, clears the camera's viewport when asked, and submits the
// list. It keeps where each renderer's bounds lie in the world between frames (worked out again only
// when the renderer moves or its bounds change), and the unmoved ones in order along x, so a camera
// looks only at the renderers near its view, at the moving ones and at those without bounds; the
// rest are skipped as wholly outside, and the draw order is the same as without. Passes added by other
// modules (the GUI) draw after all cameras. It adds itself to the frame loop the first time a
// camera or a renderer wakes, and is dropped with the loop's other modules.
#pragma once
#include "engine/app/Runtime.h"
#include "engine/render/DrawList.h"

#include <functional>
#include <vector>

namespace Engine {

class Camera;
class Renderer;

class RenderModule : public EngineModule {
public:
    // The module of the running frame loop, added if absent.
    static RenderModule& Ensure();

    void Render() override;
    // Draws one camera now, outside the frame's drawing (a capture into the camera's target).
    void RenderCameraNow(Camera& camera) {
        Place();
        RenderCamera(camera, true);
    }
    // Builds and projects every camera's draw list without drawing anything (measurements).
    void BuildOnly();

    struct Stats {
        int cameras = 0;
        size_t items = 0;
        size_t triangles = 0;
        int drawCalls = 0;
        size_t culled = 0;  // renderers wholly outside a camera's view, skipped before any draw work
        size_t looked = 0;  // renderers a camera looked at (the rest the index said were far from its view)
    };
    const Stats& lastFrame() const { return stats; }

private:
    // What is known of a renderer between frames.
    struct Placed {
        Renderer* renderer = nullptr;
        bool bounded = false;  // it has local bounds
        bool still = false;    // its matrix and bounds are those of the frame before
        Matrix4 matrix{1.0f};
        Vector2 lo{0, 0}, hi{0, 0};
        Vector3 corners[4];              // its bounds' corners in the world
        float x0 = 0, x1 = 0, z0 = 0, z1 = 0;  // the box round them, along x and z
    };
    void RenderCamera(Camera& camera, bool draw);
    std::vector<Camera*> SortedCameras() const;
    // Once a frame, before the cameras: the renderers, where their bounds are, and the index.
    void Place();
    // The world x range a camera can see at depths from z0 to z1 (a little wider); false when the
    // index cannot say (a depth at or behind the near plane, a camera looking along another axis).
    static bool VisibleAlongX(const Camera& camera, float z0, float z1, float& xFrom, float& xTo);
    DrawList list;
    Stats stats;
    std::vector<Placed> placed;  // in the world's order, which is the draw order of equals
    uint64_t placedShape = ~uint64_t{0};
    bool indexStale = true;
    std::vector<uint32_t> byLeft;   // the still bounded renderers by their box's left edge
    std::vector<float> lefts;       // their left edges, in the same order
    std::vector<uint32_t> unindexed;  // the others (moving, or without bounds), in order
    float widest = 0, indexZ0 = 0, indexZ1 = 0;
    std::vector<uint32_t> candidates;
};

}  // namespace Engine
