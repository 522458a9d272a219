/*
 * Walks the sorted cameras and draws each one's view, using an index kept between frames to pick
 * the renderers worth testing. Place refreshes the world boxes and rebuilds the x-ordered index
 * when the set of still renderers changes; RenderCamera then asks VisibleAlongX for an x range,
 * gathers candidates and fills the draw list. Place has to run first, because candidates are
 * positions in `placed`. All cameras share one list, one candidate buffer and one set of stats, so
 * they are handled one after another.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

RenderModule& RenderModule::Ensure() {
    if (auto* m = Runtime::GetModule<RenderModule>()) return *m;
    return *static_cast<RenderModule*>(Runtime::AddModule(std::make_unique<RenderModule>()));
}

std::vector<Camera*> RenderModule::SortedCameras() const {
    std::vector<Camera*> cams;
    for (Camera* c : World::Get().FindAllActive<Camera>())
        if (c->enabled()) cams.push_back(c);
    // Off-screen targets first (the screen's cameras may show them), then by depth.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        // Cameras of the same kind and equal depth keep the order the world returned them in,
        // because the sort is stable.
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    return cams;
}

void RenderModule::Place() {
    // The raw renderer pointers are gathered again only when the world's shape value changes. New
    // entries start as not still, so they stay out of the index until a later call finds them
    // unchanged.
    if (placedShape != Object::worldShape()) {
        placedShape = Object::worldShape();
        placed.clear();
        for (Renderer* r : World::Get().FindAllActive<Renderer>()) placed.push_back(Placed{r});
        indexStale = true;
    }
    for (Placed& p : placed) {
        Vector2 lo, hi;
        const bool bounded = p.renderer->LocalBounds(lo, hi);
        const Matrix4& m = p.renderer->transform().localToWorldMatrix();
        // The matrix is compared bit by bit, so even 0 against -0 counts as a move; that costs
        // only a recomputation.
        const bool same = bounded && p.bounded && p.lo == lo && p.hi == hi && std::memcmp(&m, &p.matrix, sizeof m) == 0;
        if (same) {
            if (!p.still) indexStale = true;
            p.still = true;
            continue;
        }
        // Only a change between still and moving makes the index stale. A renderer that moves
        // every frame is already in `unindexed` and causes no rebuild.
        if (p.still) indexStale = true;
        p.still = false;
        p.bounded = bounded;
        if (!bounded) continue;
        p.matrix = m, p.lo = lo, p.hi = hi;
        // As DrawList::OutsideView moves them, so the test on them decides as it would.
        int k = 0;
        for (const Vector2& c : {lo, Vector2(hi.x, lo.y), hi, Vector2(lo.x, hi.y)}) p.corners[k++] = Vector3(m * Vector4(c, 0, 1));
        p.x0 = p.x1 = p.corners[0].x, p.z0 = p.z1 = p.corners[0].z;
        for (const Vector3& c : p.corners) {
            p.x0 = std::min(p.x0, c.x), p.x1 = std::max(p.x1, c.x);
            p.z0 = std::min(p.z0, c.z), p.z1 = std::max(p.z1, c.z);
        }
    }
    if (!indexStale) return;
    indexStale = false;
    byLeft.clear();
    unindexed.clear();
    widest = 0;
    indexZ0 = 1e30f, indexZ1 = -1e30f;
    for (uint32_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        // The negated comparisons also catch NaN extents, which would otherwise break the ordering
        // of the sort below.
        if (!p.still || !p.bounded || !(p.x1 - p.x0 < 1e30f) || !(p.z1 - p.z0 < 1e30f)) {
            unindexed.push_back(i);
            continue;
        }
        byLeft.push_back(i);
        widest = std::max(widest, p.x1 - p.x0);
        indexZ0 = std::min(indexZ0, p.z0), indexZ1 = std::max(indexZ1, p.z1);
    }
    std::sort(byLeft.begin(), byLeft.end(), [&](uint32_t a, uint32_t b) { return placed[a].x0 < placed[b].x0; });
    lefts.resize(byLeft.size());
    for (size_t k = 0; k < byLeft.size(); ++k) lefts[k] = placed[byLeft[k]].x0;
}

// Casts a ray through each widened viewport corner and takes the x extremes where the rays cross
// the planes z0 and z1. On false the range must not be used, and the caller looks at every
// renderer.
bool RenderModule::VisibleAlongX(const Camera& camera, float z0, float z1, float& xFrom, float& xTo) {
    const Rect r = camera.pixelRect();
    const Matrix4 toWorld = glm::inverse(camera.projectionMatrix() * camera.worldToCameraMatrix());
    // The viewport's corners a few pixels wider (the test keeps a pixel of margin), on the near and
    // the far plane.
    const float mx = 1 + 8 / std::max(1.0f, r.width), my = 1 + 8 / std::max(1.0f, r.height);
    xFrom = 1e30f, xTo = -1e30f;
    // For a viewport 800 pixels wide, mx is 1.01, which is 4 pixels beyond each side.
    for (const Vector2 corner : {Vector2(-mx, -my), Vector2(mx, -my), Vector2(mx, my), Vector2(-mx, my)}) {
        const Vector4 n = toWorld * Vector4(corner, -1, 1), f = toWorld * Vector4(corner, 1, 1);
        if (!(std::fabs(n.w) > 1e-12f) || !(std::fabs(f.w) > 1e-12f)) return false;
        const Vector3 a = Vector3(n) / n.w, b = Vector3(f) / f.w;
        // A ray that runs parallel to the z planes never reaches them, so no x range can be given.
        if (!(std::fabs(b.z - a.z) > 1e-6f)) return false;
        for (const float z : {z0, z1}) {
            // Along the ray from the near plane on; before it, corners count as behind the camera.
            const float t = (z - a.z) / (b.z - a.z);
            if (!(t > 1e-4f) || !std::isfinite(t)) return false;
            const float x = a.x + (b.x - a.x) * t;
            xFrom = std::min(xFrom, x), xTo = std::max(xTo, x);
        }
    }
    const float margin = 0.01f * (xTo - xFrom) + 0.01f;
    xFrom -= margin, xTo += margin;
    return std::isfinite(xFrom) && std::isfinite(xTo);
}

void RenderModule::RenderCamera(Camera& camera, bool draw) {
    RenderDevice* device = RenderDevice::Current();
    list.Begin(camera);
    const Rect r = camera.pixelRect();
    if (r.width <= 0 || r.height <= 0) return;
    // The renderers to look at: all of them, or those the index finds near the view with the
    // moving and unbounded ones, in the world's order.
    candidates.clear();
    float xFrom = 0, xTo = 0;
    if (!byLeft.empty() && VisibleAlongX(camera, indexZ0, indexZ1, xFrom, xTo)) {
        candidates = unindexed;
        // `lefts` holds only left edges, so the search starts earlier by the widest box. With
        // xFrom 10 and widest 4 it starts at 6: a box from 6 to 10 is kept, one from 7 to 9 is
        // dropped by the x1 test.
        const auto from = std::lower_bound(lefts.begin(), lefts.end(), xFrom - widest);
        const auto to = std::upper_bound(lefts.begin(), lefts.end(), xTo);
        for (auto it = from; it != to; ++it) {
            const uint32_t i = byLeft[static_cast<size_t>(it - lefts.begin())];
            if (placed[i].x1 >= xFrom) candidates.push_back(i);
        }
        // Positions in `placed` follow the world's order, so sorting them merges the still and the
        // moving renderers back into that order.
        std::sort(candidates.begin(), candidates.end());
        stats.culled += placed.size() - candidates.size();
    } else {
        candidates.resize(placed.size());
        for (uint32_t i = 0; i < placed.size(); ++i) candidates[i] = i;
    }
    stats.looked += candidates.size();
    for (const uint32_t i : candidates) {
        const Placed& p = placed[i];
        Renderer* renderer = p.renderer;
        if (!renderer->enabled()) continue;
        if (!camera.cullingMask.Contains(renderer->gameObject()->layer)) continue;
        // The corners were refreshed by Place for moving renderers too, so this test holds for all
        // bounded ones.
        if (p.bounded && list.OutsideViewWorld(p.corners)) {
            stats.culled++;
            continue;
        }
        renderer->Draw(list);
    }
    stats.cameras++;
    stats.items += list.itemCount();
    stats.triangles += list.triangleCount();
    if (!draw || !device) return;
    SDL_Texture* target = camera.targetTexture ? camera.targetTexture->DeviceTexture(device->renderer()) : nullptr;
    // Without this return, a camera whose texture could not be made would draw to the screen,
    // since a null target selects it.
    if (camera.targetTexture && !target) return;
    device->SetTarget(target);
    // The rectangle's y counts from the bottom: with a target 600 high, y 100 and height 200, the
    // top edge is 600 - 100 - 200 = 300.
    const int th = camera.targetHeight();
    // Viewport in device pixels, top-left origin.
    SDL_Rect clip{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(static_cast<float>(th) - r.y - r.height)),
                  static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
    if (camera.clearFlags == CameraClearFlags::SolidColor) device->ClearRect(clip, camera.backgroundColor);
    device->SetClip(&clip);
    list.Submit(*device);
    stats.drawCalls += list.lastDrawCalls();
    // The clip and target are put back so that they don't carry over into whatever draws next.
    device->SetClip(nullptr);
    device->SetTarget(nullptr);
}

void RenderModule::Render() {
    stats = {};
    Place();
    for (Camera* c : SortedCameras()) RenderCamera(*c, true);
}

void RenderModule::BuildOnly() {
    stats = {};
    Place();
    for (Camera* c : SortedCameras()) RenderCamera(*c, false);
}

}  // namespace Engine
