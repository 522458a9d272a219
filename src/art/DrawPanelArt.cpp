/*
 * Builds the panel centred on its local origin: gradient body, then rim, then dots. ArtRenderer
 * keeps the result, so a field changed after the first build shows only once Invalidate is called.
 */
#include "art/DrawPanelArt.h"

#include "engine/core/Registry.h"
#include "engine/render/Tessellator.h"

#include <cmath>

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

void DrawPanelArt::Build(VectorShape& shape) {
    std::vector<Vector2> outline;
    Engine::Tessellator::RoundedBox(size, cornerRadius, 8, outline);
    const float h = size.y * 0.5f;
    shape.PolygonGradient(outline, -h, bottomColor, h, topColor);
    // The rim: a band along the outline, closed.
    std::vector<Vector2> loop = outline;
    if (!loop.empty()) loop.push_back(loop.front());
    shape.Band(loop, rimWidth, rimColor, rimColor);
    // Leaves before the divisions below, which a zero spacing would break.
    if (gridSpacing <= 0) return;
    const float r = 0.045f;
    // Counts the dots to each side of the centre one, stopping half a corner radius short of the
    // edge: with the defaults, (8 - 0.3) / 1 floors to 7, giving 15 columns, and 3.7 floors to 3,
    // giving 7 rows.
    const int nx = static_cast<int>(std::floor((size.x * 0.5f - cornerRadius * 0.5f) / gridSpacing));
    const int ny = static_cast<int>(std::floor((h - cornerRadius * 0.5f) / gridSpacing));
    for (int i = -nx; i <= nx; ++i)
        for (int j = -ny; j <= ny; ++j) {
            const Vector2 p(static_cast<float>(i) * gridSpacing, static_cast<float>(j) * gridSpacing);
            shape.Quad(p + Vector2(-r, 0), p + Vector2(0, -r), p + Vector2(r, 0), p + Vector2(0, r), dotColor, dotColor,
                       dotColor, dotColor);
        }
}

}  // namespace Project::Art

using Project::Art::DrawPanelArt;
REGISTER_COMPONENT(DrawPanelArt, "DrawPanelArt") {
    t.Inherit<Engine::Renderer>();
    t.Field("size", &DrawPanelArt::size);
    t.Field("cornerRadius", &DrawPanelArt::cornerRadius);
    t.Field("topColor", &DrawPanelArt::topColor);
    t.Field("bottomColor", &DrawPanelArt::bottomColor);
    t.Field("rimColor", &DrawPanelArt::rimColor);
    t.Field("dotColor", &DrawPanelArt::dotColor);
    t.Field("gridSpacing", &DrawPanelArt::gridSpacing);
    t.Field("rimWidth", &DrawPanelArt::rimWidth);
}
