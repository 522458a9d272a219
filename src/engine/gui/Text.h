// Text: a string laid out in its rectangle: font size in canvas units, colour, alignment (which
// corner, edge or centre of the rectangle the block sits at; lines aligned the same way). Glyphs
// are rasterised at the on-screen pixel size and kept until the text, the font or the size changes.
// Each line is one quad per picture; lines overflow the rectangle rather than wrap.
#pragma once
#include "engine/gui/Graphic.h"
#include "engine/render/Font.h"

#include <memory>
#include <string>

namespace Engine {

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;  // null: DejaVu Sans (bold when `bold`)
    bool bold = false;
    int fontSize = 32;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;

    void Populate(std::vector<UIVertex>& vertices, std::vector<int>& indices, float scale) override;
    void Draw(GuiDrawContext& context, SDL_Renderer* renderer) override;
    // Pictures of the lines, in draw order (a canvas draws one per line).
    const TextImage& image() const { return raster; }
    // Size of the laid-out text in canvas units for the current scale.
    Vector2 preferredSize() const { return rasterScale > 0 ? raster.size() / rasterScale : Vector2(0, 0); }
    int lineCount() const { return static_cast<int>(raster.lines().size()); }

private:
    TextImage raster;
    float rasterScale = 0;
};

}  // namespace Engine
