// Tessellator: turns outlines into triangles. Shapes come out in a 2D local plane (world units);
// strokes (lines and trails) are built in target pixels after projection so that they keep their
// width on screen, with round joins and caps so that bends never show gaps.
#pragma once
#include "engine/core/Math.h"

#include <SDL.h>

#include <vector>

namespace Engine {

class Tessellator {
public:
    // Segments for a round outline of `radiusPixels` on screen: about one per 4 pixels of arc,
    // never fewer than 12 nor more than 256, so circles look round on a phone.
    static int SegmentsFor(float radiusPixels, float arcDegrees = 360);

    // Outline points, counter-clockwise.
    static void Circle(float radius, int segments, std::vector<Vector2>& out);
    static void RoundedBox(Vector2 size, float cornerRadius, int segmentsPerCorner, std::vector<Vector2>& out);

    // Triangulates a simple polygon (convex or concave, either winding) by ear clipping.
    // Returns false (and no triangles) for a degenerate outline.
    static bool Triangulate(const std::vector<Vector2>& outline, std::vector<int>& indices);

    // A stroke through `points` (target pixels) with a width and colour per point.
    static void Stroke(const std::vector<Vector2>& points, const std::vector<float>& widths,
                       const std::vector<SDL_Color>& colors, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);
};

}  // namespace Engine
