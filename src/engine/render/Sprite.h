// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale. Loaded from a PNG
// address ("gallery/star.png": the whole picture, pivot at its centre, 100 pixels per world unit).
#pragma once
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

#include <memory>

namespace Engine {

class Sprite {
public:
    std::shared_ptr<Texture2D> texture;
    Vector4 rect{0, 0, 0, 0};  // x, y, width, height in texture pixels (y from the top)
    Vector2 pivot{0.5f, 0.5f};  // fractions of the rectangle, origin bottom-left
    float pixelsPerUnit = 100;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 100);
    // Size in world units and in pixels.
    Vector2 worldSize() const { return Vector2(rect.z, rect.w) / pixelsPerUnit; }
    Vector2 pixelSize() const { return {rect.z, rect.w}; }
    // Texture coordinates of the rectangle: (u0, v0) top-left, (u1, v1) bottom-right.
    Vector4 uv() const;
};

}  // namespace Engine
