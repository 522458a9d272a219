/*
 * Turns the open stroke's length into a bar drawn at the stroke's last point. Each build reads the
 * stroke and its length limit from the game manager, gets the share left from InkLeft, colours it
 * with FillColor and adds the shapes in local space. With no manager, no open stroke or no points,
 * it adds nothing.
 */
#include "flow/InkGauge.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"

#include <algorithm>

namespace Project::Game {

using Engine::Color;
using Engine::Vector2;

float InkGauge::InkLeft(float length, float maxLength) {
    // A limit of zero or less counts as no ink, which also keeps the division below from dividing
    // by zero.
    if (maxLength <= 0) return 0;
    return std::clamp(1.0f - length / maxLength, 0.0f, 1.0f);
}

Color InkGauge::FillColor(float left) const {
    // Both halves meet at lowColor when left is 0.5, so the colour doesn't jump. With 5 of 20
    // units drawn, left is 0.75, halfway between lowColor and fullColor.
    return left > 0.5f ? Engine::Lerp(lowColor, fullColor, (left - 0.5f) * 2) : Engine::Lerp(emptyColor, lowColor, left * 2);
}

void InkGauge::Build(Art::VectorShape& shape) {
    // Reset first, so that the early return below leaves Shown() negative.
    shown = -1;
    if (!manager) manager = Engine::World::Get().FindFirstActive<GameManager>();
    const GameManager* gm = manager.get();
    const auto* stroke = gm && gm->Stroke().IsOpen() ? gm->Stroke().Points() : nullptr;
    const int count = stroke ? stroke->GetPositionCount(0) : 0;
    if (count < 1) return;
    const float left = InkLeft(stroke->GetLength(0), gm->maxDrawLength);
    shown = left;
    // The bar stands beside the finger, in the drawing panel's plane (this object sits at its centre).
    const Engine::Vector3 tip = stroke->GetPositions(0)[static_cast<size_t>(count - 1)];
    const Engine::Vector3 local = transform().InverseTransformPoint(tip);
    Vector2 centre = Vector2(local) + offset;
    const Vector2 h = size * 0.5f;
    const Color fill = FillColor(left);
    shape.Box(centre - h - Vector2(0.07f), centre + h + Vector2(0.07f), Color(0.05f, 0.07f, 0.15f, 0.85f),
              Color(0.05f, 0.07f, 0.15f, 0.85f));
    shape.Box(centre - h, centre + h, Color(1, 1, 1, 0.12f), Color(1, 1, 1, 0.12f));
    // The bottom edge stays fixed and the top sinks: at 0.5, a bar 2.2 high is filled to 1.1.
    if (left > 0)
        shape.Box(centre - h, {centre.x + h.x, centre.y - h.y + size.y * left}, Art::Shade(fill, -0.2f), fill);
    // A drop of ink on top, so the bar reads as "ink".
    shape.Ellipse({centre.x, centre.y + h.y + 0.28f}, {0.16f, 0.16f}, 14, fill, Art::Shade(fill, -0.3f));
    // The triangle's base lies 0.06 above the ellipse's centre, so the two overlap into one drop.
    const int a = shape.Vertex({centre.x - 0.14f, centre.y + h.y + 0.34f}, fill);
    const int b = shape.Vertex({centre.x + 0.14f, centre.y + h.y + 0.34f}, fill);
    const int c = shape.Vertex({centre.x, centre.y + h.y + 0.62f}, fill);
    shape.Triangle(a, b, c);
}

}  // namespace Project::Game

using Project::Game::InkGauge;
REGISTER_COMPONENT(InkGauge, "InkGauge") {
    t.Inherit<Engine::Renderer>();
    t.Field("size", &InkGauge::size);
    t.Field("offset", &InkGauge::offset);
    t.Field("fullColor", &InkGauge::fullColor);
    t.Field("lowColor", &InkGauge::lowColor);
    t.Field("emptyColor", &InkGauge::emptyColor);
}
