// ShapeLimits: whether an outline or a line of points makes shapes the physics can take, and the convex
// pieces of an outline. Box2D stops the game on an assertion for a piece whose points it welds into
// fewer than three or whose area rounds to nothing, and its broad phase grows with the square of the
// number of overlapping pieces: every outline and line is checked here (at load, in the object's own
// space, and again in the body's space once scales apply) against the limits of ContentLimits.h.
// Loaders of untrusted stage text call these to refuse a shape before anything is built.
#pragma once
#include "engine/core/Math.h"

#include <span>
#include <string>
#include <vector>

namespace Engine::ShapeLimits {

struct Decomposition {
    std::vector<std::vector<Vector2>> pieces;  // convex, counter-clockwise, 3 to 8 points each
    std::string error;                         // empty when the outline is usable
};

// The convex pieces of a closed outline (either winding), or why it cannot be one: too few or too
// many points, neighbours too close, no area, sides that cross, a piece too thin for its length.
Decomposition DecomposePolygon(std::span<const Vector2> outline);
// Why an open line cannot be a chain of edges (too few or too many points, neighbours too close); empty
// when it can. Only the first fault is named, with the count of the others.
std::string CheckLine(std::span<const Vector2> points);

}  // namespace Engine::ShapeLimits
