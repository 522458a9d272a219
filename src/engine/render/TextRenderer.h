// TextRenderer: a text in the world, in its object's local x-y plane. `lineHeight` is the height of
// one line in world units; the glyphs are rasterised once at `pixelSize` and kept until the text
// changes. `anchor` says which point of the text block sits at the object's position.
#pragma once
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace Engine {

class TextRenderer : public Renderer {
public:
    std::string text;
    std::shared_ptr<Font> font;  // null: DejaVu Sans
    float lineHeight = 0.5f;     // world units
    int pixelSize = 48;          // rasterisation size, pixels
    TextAnchor anchor = TextAnchor::MiddleCenter;

    void Draw(DrawList& list) override;

private:
    TextImage image;
};

// Where the block of size `block` starts (its top-left corner) relative to the anchor point, for
// a y-up frame, and how far each line is shifted for its alignment.
Vector2 TextBlockOrigin(TextAnchor anchor, Vector2 block);
float TextLineShift(TextAnchor anchor, float blockWidth, float lineWidth);

}  // namespace Engine
