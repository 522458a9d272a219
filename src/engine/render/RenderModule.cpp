/*
 * Render and BuildOnly take the same path: they clear the counters, sort the cameras and pass each
 * one to RenderCamera, which fills the one shared draw list. BuildOnly stops before the device is
 * touched. A single-camera draw through RenderCameraNow adds to the counters of the last pass,
 * because only the two full passes clear them.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace Engine {

RenderModule& RenderModule::Ensure() {
    if (auto* m = Runtime::GetModule<RenderModule>()) return *m;
    // The runtime takes ownership; the cast relies on AddModule returning the same object it was
    // given.
    return *static_cast<RenderModule*>(Runtime::AddModule(std::make_unique<RenderModule>()));
}

std::vector<Camera*> RenderModule::SortedCameras() const {
    std::vector<Camera*> cams;
    for (Camera* c : World::Get().FindAllActive<Camera>())
        if (c->enabled()) cams.push_back(c);
    // Off-screen targets first (the screen's cameras may show them), then by depth.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        // A camera with a texture and depth 5 still comes before a screen camera with depth -1;
        // equal depths keep the order in which the world returned them.
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    return cams;
}

void RenderModule::RenderCamera(Camera& camera, bool draw) {
    RenderDevice* device = RenderDevice::Current();
    list.Begin(camera);
    const Rect r = camera.pixelRect();
    if (r.width <= 0 || r.height <= 0) return;
    for (Renderer* renderer : World::Get().FindAllActive<Renderer>()) {
        if (!renderer->enabled()) continue;
        if (!camera.cullingMask.Contains(renderer->gameObject()->layer)) continue;
        Vector2 lo, hi;
        // A renderer that gives no bounds is never culled. The count is per camera, so one
        // renderer outside two views adds two.
        if (renderer->LocalBounds(lo, hi) && list.OutsideView(renderer->transform().localToWorldMatrix(), lo, hi)) {
            stats.culled++;
            continue;
        }
        renderer->Draw(list);
    }
    stats.cameras++;
    stats.items += list.itemCount();
    stats.triangles += list.triangleCount();
    // The counts above are taken first, so they are also filled when nothing is drawn; drawCalls
    // then stays unchanged.
    if (!draw || !device) return;
    SDL_Texture* target = camera.targetTexture ? camera.targetTexture->DeviceTexture(device->renderer()) : nullptr;
    // A null target means the screen, so going on would draw this camera there instead of into its
    // texture.
    if (camera.targetTexture && !target) return;
    device->SetTarget(target);
    // Camera rectangles start at the bottom: on a target 1000 high, y 0 with height 250 gives a
    // clip top of 750.
    const int th = camera.targetHeight();
    // Viewport in device pixels, top-left origin.
    SDL_Rect clip{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(static_cast<float>(th) - r.y - r.height)),
                  static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
    if (camera.clearFlags == CameraClearFlags::SolidColor) device->ClearRect(clip, camera.backgroundColor);
    device->SetClip(&clip);
    list.Submit(*device);
    stats.drawCalls += list.lastDrawCalls();
    device->SetClip(nullptr);
    device->SetTarget(nullptr);
}

void RenderModule::Render() {
    stats = {};
    for (Camera* c : SortedCameras()) RenderCamera(*c, true);
}

void RenderModule::BuildOnly() {
    stats = {};
    for (Camera* c : SortedCameras()) RenderCamera(*c, false);
}

}  // namespace Engine
