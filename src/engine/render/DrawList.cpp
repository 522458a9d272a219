/*
 * Gathers triangles as target-pixel vertices and draws them in as few calls as their order allows.
 * Begin or BeginScreen empties the list and sets the view used after it. Each add appends vertices
 * and then indices, and Push records the new index range as an item; Submit sorts the items and
 * joins neighbours that share texture and clip. Stored indices count from the start of the shared
 * vertex array, so items can be reordered without touching vertices. Submit itself leaves the list
 * filled.
 */
#include "engine/render/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace Engine {
namespace {
SDL_Color ToSdl(const Color& c) {
    // Clamped first, since a float outside the byte's range does not fit the cast; adding 0.5
    // rounds to nearest, so 0.5 becomes 128.
    auto b = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    items.clear();
}

void DrawList::Begin(const Camera& camera) {
    Clear();
    worldToView = camera.worldToCameraMatrix();
    worldToClip = camera.projectionMatrix() * worldToView;
    viewport = camera.pixelRect();
    targetH = static_cast<float>(camera.targetHeight());
    nearPlane = camera.nearClipPlane;
    orthographic = camera.orthographic;
    const Quaternion rot = camera.transform().rotation();
    forward = rot * Vector3(0, 0, 1);
    right = rot * Vector3(1, 0, 0);
    up = rot * Vector3(0, 1, 0);
    if (orthographic) {
        // A viewport 600 pixels high with orthographicSize 5 shows 10 units, so 60 pixels per
        // unit; a size of 0 or less falls back to 1 rather than dividing by it.
        orthoPixelsPerUnit = camera.orthographicSize > 0 ? viewport.height / (2 * camera.orthographicSize) : 1;
    } else {
        // Pixels one unit covers at distance 1: a height of 600 at 60 degrees gives 600 / (2 * tan
        // 30°), about 520.
        focalPixels = viewport.height / (2 * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad));
    }
}

void DrawList::BeginScreen(int targetWidth, int targetHeight) {
    Clear();
    worldToView = Matrix4(1.0f);
    worldToClip = Matrix4(1.0f);
    viewport = {0, 0, static_cast<float>(targetWidth), static_cast<float>(targetHeight)};
    targetH = static_cast<float>(targetHeight);
    nearPlane = -1e30f;
    orthographic = true;
    // One unit is one pixel: with orthographic set, PixelsPerUnit returns this without using the
    // view matrix.
    orthoPixelsPerUnit = 1;
}

namespace {
// Whether the box round four projected corners misses the viewport (pixels, origin bottom-left) of a
// target `targetH` high; false when a corner is behind the camera.
template <typename ProjectCorner>
bool CornersOutside(const Rect& viewport, float targetH, Vector2 lo, Vector2 hi, ProjectCorner project) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector2& c : {lo, Vector2(hi.x, lo.y), hi, Vector2(lo.x, hi.y)}) {
        Vector3 p;
        // A corner without a usable projection says nothing about the box, so the shape counts as
        // visible.
        if (!project(c, p)) return false;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // The viewport in target pixels, top-left origin, with a pixel of margin for rounding.
    const float left = viewport.x - 1, right = viewport.x + viewport.width + 1;
    // y flips here: in a target 600 high, a viewport at y 100 and 200 high spans 300 to 500 from
    // the top, 299 to 501 with the margin.
    const float top = targetH - viewport.y - viewport.height - 1, bottom = targetH - viewport.y + 1;
    // Only the bounding box is compared: a slanted shape beside a viewport corner may be kept
    // though nothing of it shows.
    return x1 < left || x0 > right || y1 < top || y0 > bottom;
}
}  // namespace

bool DrawList::OutsideView(const Matrix4& localToWorld, Vector2 lo, Vector2 hi) const {
    return CornersOutside(viewport, targetH, lo, hi, [&](Vector2 c, Vector3& p) {
        p = Project(Vector3(localToWorld * Vector4(c, 0, 1)));
        return InFront(p);
    });
}

bool DrawList::OutsideViewWorld(const Vector3 (&corners)[4]) const {
    // The corner points passed below are dummies; k walks the real corners instead, which holds
    // because project is called at most once for each of four points.
    size_t k = 0;
    return CornersOutside(viewport, targetH, Vector2(0, 0), Vector2(0, 0), [&](Vector2, Vector3& p) {
        p = Project(corners[k++]);
        return InFront(p);
    });
}

// Both matrix products are taken once for all the points of a plane. They keep the camera set at
// this moment, so a new projection is needed after each Begin.
DrawList::PlaneProjection::PlaneProjection(const DrawList& owner, const Matrix4& localToWorld)
    : list(owner), clip(owner.worldToClip * localToWorld), view(owner.worldToView * localToWorld) {}

bool DrawList::PlaneProjection::OutsideView(Vector2 lo, Vector2 hi) const {
    return CornersOutside(list.viewport, list.targetH, lo, hi, [&](Vector2 c, Vector3& p) {
        p = Project(c);
        return list.InFront(p);
    });
}

float DrawList::PixelsPerUnit(const Vector3& world) const {
    if (orthographic) return orthoPixelsPerUnit;
    // The view looks down −z, so the sign flip gives the distance ahead: with focalPixels 520, a
    // point 10 units off gives 52. Distances of 0.0001 or less count as 0.0001, which avoids
    // dividing by zero.
    const float d = -(worldToView * Vector4(world, 1)).z;
    return d > 1e-4f ? focalPixels / d : focalPixels * 1e4f;
}

void DrawList::Push(Texture2D* texture, SDL_Texture* raw, size_t firstIndex, int sortingOrder, float depth, const SDL_Rect* clip) {
    const size_t count = indices.size() - firstIndex;
    if (count == 0) return;
    Item item{sortingOrder, depth, static_cast<uint32_t>(items.size()), texture, raw,
              static_cast<uint32_t>(firstIndex), static_cast<uint32_t>(count), clip != nullptr, clip ? *clip : SDL_Rect{}};
    items.push_back(item);
}

void DrawList::AddWorld(Texture2D* texture, const DrawVertex* v, size_t count, const int* idx, size_t indexCount,
                        int sortingOrder, float depth) {
    const int base = static_cast<int>(vertices.size());
    scratch.resize(count);
    vertices.resize(vertices.size() + count);
    SDL_Vertex* out = vertices.data() + base;
    // Meshes mostly share one colour over many vertices: it is converted again only when it changes.
    Color lastColor = count > 0 ? v[0].color : Color::White();
    SDL_Color lastSdl = ToSdl(lastColor);
    for (size_t i = 0; i < count; ++i) {
        const Vector3 p = Project(v[i].position);
        // SDL_Vertex has no depth, so the projected points are kept here for AddTriangles to test
        // against the camera.
        scratch[i] = p;
        const Color& k = v[i].color;
        if (k.r != lastColor.r || k.g != lastColor.g || k.b != lastColor.b || k.a != lastColor.a)
            lastColor = k, lastSdl = ToSdl(k);
        out[i] = {{p.x, p.y}, lastSdl, {v[i].uv.x, v[i].uv.y}};
    }
    AddTriangles(texture, base, scratch.data(), count, idx, indexCount, sortingOrder, depth);
}

void DrawList::AddPlane(const PlaneProjection& plane, const Vector2* points, const SDL_Color* colors, size_t count,
                        const int* idx, size_t indexCount, int sortingOrder, float depth) {
    const int base = static_cast<int>(vertices.size());
    scratch.resize(count);
    vertices.resize(vertices.size() + count);
    SDL_Vertex* out = vertices.data() + base;
    for (size_t i = 0; i < count; ++i) {
        const Vector3 p = plane.Project(points[i]);
        scratch[i] = p;
        out[i] = {{p.x, p.y}, colors[i], {0, 0}};
    }
    AddTriangles(nullptr, base, scratch.data(), count, idx, indexCount, sortingOrder, depth);
}

void DrawList::AddTriangles(Texture2D* texture, int base, const Vector3* projected, size_t count, const int* idx,
                            size_t indexCount, int sortingOrder, float depth) {
    const size_t firstIndex = indices.size();
    bool allInFront = true;
    for (size_t i = 0; i < count && allInFront; ++i) allInFront = InFront(projected[i]);
    if (allInFront) {
        // Nothing behind the camera: the triangles go in as they are, but for indices out of range.
        // One pass writes them and checks the range; an index out of range takes them out again.
        const size_t whole = indexCount - indexCount % 3;
        indices.resize(firstIndex + whole);
        int* out = indices.data() + firstIndex;
        bool inRange = true;
        for (size_t i = 0; i < whole; ++i) {
            // A negative index turns into a huge unsigned number, so one comparison catches both
            // ends; the unsigned addition below wraps instead of overflowing when the index is
            // bad.
            const unsigned k = static_cast<unsigned>(idx[i]);
            inRange &= static_cast<size_t>(k) < count;
            out[i] = static_cast<int>(static_cast<unsigned>(base) + k);
        }
        if (inRange) {
            Push(texture, nullptr, firstIndex, sortingOrder, depth, nullptr);
            return;
        }
        // Rolled back so that the loop below starts from firstIndex again and drops just the bad
        // triangles.
        indices.resize(firstIndex);
    }
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= count) continue;
        // A corner behind the camera would fold the triangle across the screen: drop it.
        if (!InFront(projected[a]) || !InFront(projected[b]) || !InFront(projected[c])) continue;
        indices.push_back(base + a);
        indices.push_back(base + b);
        indices.push_back(base + c);
    }
    Push(texture, nullptr, firstIndex, sortingOrder, depth, nullptr);
}

void DrawList::AddScreen(Texture2D* texture, SDL_Texture* raw, const SDL_Vertex* v, size_t count, const int* idx,
                         size_t indexCount, int sortingOrder, float depth, const SDL_Rect* clip) {
    const int base = static_cast<int>(vertices.size());
    const size_t firstIndex = indices.size();
    // These points are already target pixels, so neither projection nor the camera test applies.
    // `v` must not point into `vertices`, whose storage may move as it grows.
    vertices.insert(vertices.end(), v, v + count);
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        if (idx[i] < 0 || idx[i + 1] < 0 || idx[i + 2] < 0) continue;
        if (static_cast<size_t>(std::max({idx[i], idx[i + 1], idx[i + 2]})) >= count) continue;
        for (int k = 0; k < 3; ++k) indices.push_back(base + idx[i + static_cast<size_t>(k)]);
    }
    Push(texture, raw, firstIndex, sortingOrder, depth, clip);
}

void DrawList::Submit(RenderDevice& device, bool sort) {
    drawCalls = 0;
    if (sort)
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.depth != b.depth) return a.depth > b.depth;  // farther first
            // The sequence settles ties by order of adding, since std::sort does not keep equal
            // items in place; without sorting, the items go out as added.
            return a.sequence < b.sequence;
        });
    SDL_Renderer* r = device.renderer();
    device.UseVertices(vertices);
    size_t i = 0;
    while (i < items.size()) {
        const Item& first = items[i];
        SDL_Texture* tex = first.raw ? first.raw : (first.texture ? first.texture->DeviceTexture(r) : nullptr);
        // Only neighbours join, as the drawing order must hold: textures A, A, B, A take three
        // calls. The first item matches itself, so j always moves past i.
        runIndices.clear();
        size_t j = i;
        // One call for a run of items with the same texture and clip.
        while (j < items.size() && items[j].texture == first.texture && items[j].raw == first.raw &&
               items[j].clipped == first.clipped &&
               (!first.clipped || SDL_RectEquals(&items[j].clip, &first.clip))) {
            runIndices.insert(runIndices.end(), indices.begin() + items[j].firstIndex,
                              indices.begin() + items[j].firstIndex + items[j].indexCount);
            ++j;
        }
        if (first.clipped) device.SetClip(&first.clip);
        device.DrawIndexed(tex, runIndices.data(), static_cast<int>(runIndices.size()));
        if (first.clipped) device.SetClip(nullptr);
        ++drawCalls;
        i = j;
    }
}

}  // namespace Engine
