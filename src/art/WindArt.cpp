/*
 * Draws an area of wind as a faint shaded box with streaks drifting through it. No streak is
 * stored between builds: Build reseeds its random source, draws the same starting points again and
 * moves them by speed times the current game time. Positions wrap round the box, and fading hides
 * the jump.
 */
#include "art/WindArt.h"

#include "engine/core/Registry.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

void WindArt::Build(VectorShape& shape) {
    const Vector2 h = size * 0.5f;
    const float t = static_cast<float>(Engine::Time::time());
    const float a = angle * Engine::Mathf::Deg2Rad;
    const Vector2 dir{std::cos(a), std::sin(a)};
    // A faint column, strongest where the wind comes from.
    const Color tint = WithAlpha(color, color.a * 0.22f), clear = WithAlpha(color, 0);
    const Vector2 c0{-h.x, -h.y}, c1{h.x, -h.y}, c2{h.x, h.y}, c3{-h.x, h.y};
    // The clamped part runs from 1 upwind to 0 downwind, and doubling it keeps the middle at the
    // tint's own alpha. Blowing up in a 3 x 5 box, the bottom corners get about 1.86 times that
    // alpha and the top ones 0.14.
    auto weight = [&](Vector2 p) { return WithAlpha(tint, tint.a * std::clamp(0.5f - glm::dot(p, dir) / (2 * glm::length(h)), 0.0f, 1.0f) * 2); };
    shape.Quad(c0, c1, c2, c3, weight(c0), weight(c1), weight(c2), weight(c3));
    (void)clear;
    // Streaks: each drifts along the wind and wraps round the box.
    ArtRandom rnd(static_cast<unsigned>(seed));
    const int count = std::clamp(static_cast<int>(size.x * size.y * 0.9f), 4, 80);
    const Vector2 span = size;
    for (int k = 0; k < count; ++k) {
        // Each streak takes its four random numbers before it can be skipped, so a faded streak
        // does not shift the ones after it.
        const float len = rnd.Range(0.5f, 1.1f);
        const float rate = speed * rnd.Range(0.7f, 1.3f);
        Vector2 p{rnd.Range(-h.x, h.x), rnd.Range(-h.y, h.y)};
        p += dir * (rate * t);
        p.x = std::fmod(p.x + h.x, span.x);
        // fmod keeps the sign of its input, so drift to the left needs this step. At width 3, x =
        // -2 becomes -0.5, then 2.5, and ends at 1.
        if (p.x < 0) p.x += span.x;
        p.x -= h.x;
        p.y = std::fmod(p.y + h.y, span.y);
        if (p.y < 0) p.y += span.y;
        p.y -= h.y;
        const Vector2 tail = p - dir * len;
        // Fade near the edges so the wrap is never seen.
        auto fade = [&](Vector2 q) {
            const float ex = std::clamp((h.x - std::fabs(q.x)) / 0.6f, 0.0f, 1.0f);
            const float ey = std::clamp((h.y - std::fabs(q.y)) / 0.6f, 0.0f, 1.0f);
            return ex * ey;
        };
        // The weaker end decides, so a streak whose tail still lies outside the box after a wrap
        // is not drawn.
        const float f = std::min(fade(p), fade(tail));
        if (f <= 0.01f) continue;
        const Color head = WithAlpha(color, color.a * f), back = WithAlpha(color, 0);
        const Vector2 n{-dir.y * 0.035f, dir.x * 0.035f};
        shape.Quad(tail - n, p - n, p + n, tail + n, back, head, head, back);
    }
}

}  // namespace Project::Art

using Project::Art::WindArt;
REGISTER_COMPONENT(WindArt, "WindArt") {
    t.Inherit<Engine::Renderer>();
    t.Field("size", &WindArt::size);
    t.Field("angle", &WindArt::angle);
    t.Field("speed", &WindArt::speed);
    t.Field("color", &WindArt::color);
    t.Field("seed", &WindArt::seed);
}
