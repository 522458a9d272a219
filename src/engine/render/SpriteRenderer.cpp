/*
 * Draws a sprite as one quad placed around its pivot, with the corners moved to world space by the
 * object's matrix. LocalBounds computes the same rectangle without needing the texture, while Draw
 * needs both sprite and texture.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderContent.h"

namespace Engine {

REGISTER_COMPONENT(SpriteRenderer, "SpriteRenderer") {
    t.Inherit<Renderer>();
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
}

bool SpriteRenderer::LocalBounds(Vector2& lo, Vector2& hi) const {
    if (!sprite) return false;
    const Vector2 size = sprite->worldSize();
    lo = -sprite->pivot * size, hi = lo + size;
    // A negative sprite size would leave lo above hi, so the corners are sorted.
    const Vector2 a = glm::min(lo, hi), b = glm::max(lo, hi);
    lo = a, hi = b;
    return true;
}

void SpriteRenderer::Draw(DrawList& list) {
    if (!sprite || !sprite->texture) return;
    const Vector2 size = sprite->worldSize();
    // A 2 x 1 sprite with its pivot at (0.5, 0.5) spans (-1, -0.5) to (1, 0.5).
    const Vector2 lo = -sprite->pivot * size, hi = lo + size;
    Vector4 uv = sprite->uv();
    // Swapping texture edges mirrors the picture while the quad, and so the pivot, stays put.
    if (flipX) std::swap(uv.x, uv.z);
    if (flipY) std::swap(uv.y, uv.w);
    const Matrix4& m = transform().localToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    const DrawVertex v[4] = {{at(lo.x, hi.y), color, {uv.x, uv.y}},
                             {at(hi.x, hi.y), color, {uv.z, uv.y}},
                             {at(hi.x, lo.y), color, {uv.z, uv.w}},
                             {at(lo.x, lo.y), color, {uv.x, uv.w}}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    list.AddWorld(sprite->texture.get(), v, 4, idx, 6, sortingOrder, SortDepth(list));
}

}  // namespace Engine
