// Renderer: base of everything a camera draws. A renderer on an active object whose layer is in the
// camera's culling mask adds its triangles to the camera's draw list; items draw by sorting order,
// then farthest first. `color` tints the whole renderer (animations drive it).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class DrawList;

class Renderer : public Component {
public:
    int sortingOrder = 0;
    Color color = Color::White();

    // Adds this renderer's triangles for one camera.
    virtual void Draw(DrawList& list) = 0;
    // What the renderer covers in its object's local x-y plane (world units), when it is that simple;
    // a camera skips a renderer whose extent lies wholly outside its view before any draw work.
    virtual bool LocalBounds(Vector2& /*lo*/, Vector2& /*hi*/) const { return false; }
    // The distance used to order renderers of one sorting order (world units from the camera).
    float SortDepth(const DrawList& list) const;

    void Awake() override;
};

}  // namespace Engine
