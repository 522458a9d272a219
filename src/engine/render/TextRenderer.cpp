/*
 * Draws a block of text as one textured quad per line, scaled from raster pixels to world units.
 * Draw refreshes the TextImage, finds the block's top-left corner from the anchor, then walks down
 * the lines, shifting each for its alignment. The two free functions hold the anchor arithmetic.
 */
#include "engine/render/TextRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderContent.h"



namespace Engine {

REGISTER_COMPONENT(TextRenderer, "TextRenderer") {
    t.Inherit<Renderer>();
    t.Field("text", &TextRenderer::text);
    t.Field("font", &TextRenderer::font);
    t.Field("lineHeight", &TextRenderer::lineHeight);
    t.Field("pixelSize", &TextRenderer::pixelSize);
    t.Field("anchor", &TextRenderer::anchor);
}

Vector2 TextBlockOrigin(TextAnchor anchor, Vector2 block) {
    // This relies on the anchors being numbered row by row, three to a row. Value 4 is column 1,
    // row 1, so a 3 x 1 block starts at (-1.5, 0.5).
    const int a = static_cast<int>(anchor);
    const int col = a % 3, row = a / 3;  // col: left, centre, right; row: upper, middle, lower
    const float x = col == 0 ? 0 : (col == 1 ? -block.x * 0.5f : -block.x);
    const float y = row == 0 ? 0 : (row == 1 ? block.y * 0.5f : block.y);
    return {x, y};
}

float TextLineShift(TextAnchor anchor, float blockWidth, float lineWidth) {
    const int col = static_cast<int>(anchor) % 3;
    return col == 0 ? 0 : (col == 1 ? (blockWidth - lineWidth) * 0.5f : blockWidth - lineWidth);
}

void TextRenderer::Draw(DrawList& list) {
    if (!font) font = Font::Default();
    image.Update(font, text, pixelSize);
    // Besides skipping empty text, this keeps the division below from a zero line height.
    if (image.lines().empty() || image.lineHeight() <= 0) return;
    const float unit = lineHeight / static_cast<float>(image.lineHeight());  // world units per pixel
    const Vector2 block = image.size() * unit;
    const Vector2 origin = TextBlockOrigin(anchor, block);
    const Matrix4& m = transform().localToWorldMatrix();
    const float depth = SortDepth(list);
    float y = origin.y;
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (const auto& line : image.lines()) {
        if (line.texture) {
            const float x0 = origin.x + TextLineShift(anchor, block.x, static_cast<float>(line.width) * unit);
            const float x1 = x0 + static_cast<float>(line.width) * unit, y1 = y - static_cast<float>(line.height) * unit;
            auto at = [&](float x, float yy) { return Vector3(m * Vector4(x, yy, 0, 1)); };
            const DrawVertex v[4] = {{at(x0, y), color, {0, 0}}, {at(x1, y), color, {1, 0}},
                                     {at(x1, y1), color, {1, 1}}, {at(x0, y1), color, {0, 1}}};
            list.AddWorld(line.texture.get(), v, 4, idx, 6, sortingOrder, depth);
        }
        // The step is taken for a line without a texture too, so it still keeps its height in the
        // block.
        y -= static_cast<float>(image.lineHeight()) * unit;
    }
}

}  // namespace Engine
