/*
 * Rasterises a string into line textures and submits one quad for each textured line, aligned in
 * the object's rectangle. Draw first calls Populate, which adds no vertices here but brings the
 * raster up to date for the current scale; only then are the block size and lines valid to lay
 * out.
 */
#include "engine/gui/Text.h"

#include "engine/gui/RectTransform.h"
#include "engine/render/RenderContent.h"
#include "engine/render/TextRenderer.h"

namespace Engine {

REGISTER_COMPONENT(Text, "Text") {
    t.Inherit<Graphic>();
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("bold", &Text::bold);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
}

void Text::Populate(std::vector<UIVertex>&, std::vector<int>&, float scale) {
    // Text draws its own line pictures (one texture each): see the canvas; here only the raster
    // is brought up to date.
    if (!font) font = Font::Default(bold);
    // Never below 1 pixel; size 32 at scale 1.5 asks for 48.
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    raster.Update(font, text, px);
    rasterScale = scale;
}

void Text::Draw(GuiDrawContext& context, SDL_Renderer*) {
    static thread_local std::vector<UIVertex> v;
    static thread_local std::vector<int> idx;
    Populate(v, idx, context.scale);
    RectTransform* rt = rectTransform();
    if (!rt || raster.lines().empty() || context.scale <= 0) return;
    const Rect r = rt->rect();
    const float unit = 1.0f / context.scale;  // canvas units per raster pixel
    const Vector2 block = raster.size() * unit;
    // Relies on the anchor values running row by row in threes: 5 gives column 2, row 1, so right
    // edge, middle height.
    const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float x0 = r.x + (col == 0 ? 0 : (col == 1 ? (r.width - block.x) * 0.5f : r.width - block.x));
    float top = r.y + r.height - (row == 0 ? 0 : (row == 1 ? (r.height - block.y) * 0.5f : r.height - block.y));
    const Color c = finalColor();
    for (const auto& line : raster.lines()) {
        if (line.texture) {
            v.clear();
            idx.clear();
            // Snaps the quad to whole raster pixels: at scale 2, 10.3 becomes 20.6, rounds to 21
            // and returns as 10.5.
            const float lx = std::round((x0 + TextLineShift(alignment, block.x, static_cast<float>(line.width) * unit)) * context.scale) / context.scale;
            const float ly = std::round(top * context.scale) / context.scale;
            AddQuad(v, idx, lx, ly - static_cast<float>(line.height) * unit, lx + static_cast<float>(line.width) * unit, ly,
                    {0, 0, 1, 1}, c);
            context.Submit(*this, v, idx, line.texture.get(), nullptr);
        }
        // Outside the texture test, so a line without a picture still takes up its height.
        top -= static_cast<float>(raster.lineHeight()) * unit;
    }
}

}  // namespace Engine
