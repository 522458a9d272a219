// DrawList: the triangles one camera (or one canvas) draws in a frame. Renderers add world-space
// triangles, which are projected on the CPU into target pixels (origin top-left, as the device
// wants them) and dropped when a corner lies behind the near plane; or they add triangles already
// in pixels. Submit() orders the items by sorting order, then farthest first, then insertion, and
// draws runs of items that share a texture with one geometry call each.
#pragma once
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

#include <SDL.h>

#include <vector>

namespace Engine {

class RenderDevice;
class Texture2D;

struct DrawVertex {
    Vector3 position;  // world units
    Color color = Color::White();
    Vector2 uv{0, 0};
};

class DrawList {
public:
    // Starts a list for `camera` (its viewport in its target).
    void Begin(const Camera& camera);
    // Starts a list in plain target pixels (the GUI): `targetHeight` flips y for the device.
    void BeginScreen(int targetWidth, int targetHeight);
    void Clear();

    // Projects a world point to target pixels (top-left origin); z is the distance in front of the
    // camera (world units), negative or below the near plane when behind it.
    Vector3 Project(const Vector3& world) const {
        // Written out (only the rows used, w = 1) with the sums in the order of the full product, so
        // the figures are those of worldToClip * Vector4(world, 1).
        const Matrix4& m = worldToClip;
        const float cx = (m[0][0] * world.x + m[1][0] * world.y) + (m[2][0] * world.z + m[3][0]);
        const float cy = (m[0][1] * world.x + m[1][1] * world.y) + (m[2][1] * world.z + m[3][1]);
        const float cw = (m[0][3] * world.x + m[1][3] * world.y) + (m[2][3] * world.z + m[3][3]);
        const Matrix4& v = worldToView;
        const float viewZ = orthographic ? (v[0][2] * world.x + v[1][2] * world.y) + (v[2][2] * world.z + v[3][2]) : 0;
        return ToTarget(cx, cy, cw, viewZ);
    }
    // Projects the points of an object's local x-y plane (z = 0) through its local-to-world matrix,
    // with the camera's matrices and the object's folded into one for the object (two products fewer
    // per point than moving each point to the world first).
    class PlaneProjection {
    public:
        PlaneProjection(const DrawList& list, const Matrix4& localToWorld);
        Vector3 Project(Vector2 p) const {
            const float cx = clip[0][0] * p.x + clip[1][0] * p.y + clip[3][0];
            const float cy = clip[0][1] * p.x + clip[1][1] * p.y + clip[3][1];
            const float cw = clip[0][3] * p.x + clip[1][3] * p.y + clip[3][3];
            const float viewZ = list.orthographic ? view[0][2] * p.x + view[1][2] * p.y + view[3][2] : 0;
            return list.ToTarget(cx, cy, cw, viewZ);
        }
        // Whether a rectangle of the plane lies wholly outside the view (as DrawList::OutsideView).
        bool OutsideView(Vector2 lo, Vector2 hi) const;

    private:
        const DrawList& list;
        Matrix4 clip, view;  // local plane to clip space, to view space
    };
    bool InFront(const Vector3& projected) const { return projected.z >= nearPlane; }
    // Whether a rectangle of an object's local x-y plane lies wholly outside the view (false when a
    // corner is behind the camera: it is left to the per-triangle checks).
    bool OutsideView(const Matrix4& localToWorld, Vector2 lo, Vector2 hi) const;
    // The same for the four corners of such a rectangle already in the world (lo, (hi.x, lo.y), hi,
    // (lo.x, hi.y), as localToWorld moves them).
    bool OutsideViewWorld(const Vector3 (&corners)[4]) const;
    // Pixels per world unit at a world point (for segment counts and line widths).
    float PixelsPerUnit(const Vector3& world) const;
    // The camera's view direction and its right and up axes in world space.
    Vector3 cameraForward() const { return forward; }
    Vector3 cameraRight() const { return right; }
    Vector3 cameraUp() const { return up; }

    // Triangles in world space. `texture` may be null (vertex colours only).
    void AddWorld(Texture2D* texture, const DrawVertex* vertices, size_t count, const int* indices, size_t indexCount,
                  int sortingOrder, float depth);
    // Triangles of an object's local plane with a colour per vertex, through `plane`.
    void AddPlane(const PlaneProjection& plane, const Vector2* points, const SDL_Color* colors, size_t count,
                  const int* indices, size_t indexCount, int sortingOrder, float depth);
    // Triangles in target pixels (origin top-left). `clip` limits them (pixels, top-left), or null.
    void AddScreen(Texture2D* texture, SDL_Texture* raw, const SDL_Vertex* vertices, size_t count, const int* indices,
                   size_t indexCount, int sortingOrder, float depth, const SDL_Rect* clip = nullptr);

    // Sorts the items and draws them (no sorting for the GUI, which draws in hierarchy order).
    void Submit(RenderDevice& device, bool sort = true);

    size_t itemCount() const { return items.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    int lastDrawCalls() const { return drawCalls; }
    const std::vector<SDL_Vertex>& projectedVertices() const { return vertices; }

private:
    struct Item {
        int sortingOrder;
        float depth;
        uint32_t sequence;
        Texture2D* texture;
        SDL_Texture* raw;
        uint32_t firstIndex, indexCount;
        bool clipped;
        SDL_Rect clip;
    };
    // Clip coordinates (and, orthographic, the view-space z) to target pixels and the distance in
    // front of the camera.
    Vector3 ToTarget(float cx, float cy, float cw, float viewZ) const {
        const float w = std::fabs(cw) > 1e-9f ? cw : 1e-9f;
        const float sx = viewport.x + (cx / w + 1) * 0.5f * viewport.width;
        const float sy = viewport.y + (cy / w + 1) * 0.5f * viewport.height;
        return {sx, targetH - sy, orthographic ? -viewZ : cw};
    }
    // Adds the triangles of `idx` over the vertices from `base` on whose corners are all in front
    // (`projected`: their distances), then the item.
    void AddTriangles(Texture2D* texture, int base, const Vector3* projected, size_t count, const int* idx, size_t indexCount,
                      int sortingOrder, float depth);
    void Push(Texture2D* texture, SDL_Texture* raw, size_t firstIndex, int sortingOrder, float depth, const SDL_Rect* clip);

    Matrix4 worldToClip{1.0f};
    Matrix4 worldToView{1.0f};
    Rect viewport;  // pixels, origin bottom-left
    float targetH = 0;
    float nearPlane = 0;
    bool orthographic = false;
    float orthoPixelsPerUnit = 1;
    float focalPixels = 1;  // perspective: pixels per world unit at distance 1
    Vector3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Item> items;
    std::vector<int> runIndices;
    std::vector<Vector3> scratch;
    int drawCalls = 0;
};

}  // namespace Engine
