// SpriteRenderer: draws a sprite as a textured quad in its object's local x-y plane, its size the
// sprite's pixel size over its pixels per unit (world units), tinted by `color`.
#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    bool flipX = false;
    bool flipY = false;

    void Draw(DrawList& list) override;
    bool LocalBounds(Vector2& lo, Vector2& hi) const override;
};

}  // namespace Engine
