/*
 * Draws a moving pool from the game clock. Build reads the time once, samples SurfaceAt into a row
 * of points, and hangs the glow, the body and the crest on that same row so that they move as one.
 * Bubbles ask SurfaceAt again at their own x with the same time. Build stores no state of its own,
 * so the picture follows from the fields and the clock. Later pieces cover earlier ones, so the
 * glow goes first and the bubbles last.
 */
#include "art/LavaArt.h"

#include "engine/core/Registry.h"
#include "engine/time/Time.h"

#include <cmath>

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

// Two sines running in opposite directions, so the surface does not look like one sliding wave.
// Their heights add up to at most 0.095: a pool 1.2 high has its surface between 0.505 and 0.695.
float LavaArt::SurfaceAt(float x, float t) const {
    const float w = waveSpeed * 2 * Engine::Mathf::PI;
    return size.y * 0.5f + 0.06f * std::sin(x * 2.1f + t * w * 0.5f) + 0.035f * std::sin(x * 5.3f - t * w * 0.8f);
}

void LavaArt::Build(VectorShape& shape) {
    const float t = static_cast<float>(Engine::Time::time());
    const float x0 = -size.x * 0.5f, x1 = size.x * 0.5f, bottom = -size.y * 0.5f;
    // A width of 4 gives 12 columns and so 13 surface points; a narrow pool still gets 4 columns.
    const int columns = std::max(4, static_cast<int>(size.x * 3));
    std::vector<Vector2> surface;
    for (int i = 0; i <= columns; ++i) {
        const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(columns);
        surface.push_back({x, SurfaceAt(x, t)});
    }
    // Heat glow above, fading upwards.
    for (int i = 0; i < columns; ++i) {
        const Vector2 a = surface[static_cast<size_t>(i)], b = surface[static_cast<size_t>(i) + 1];
        shape.Quad(a, b, {b.x, b.y + glowHeight}, {a.x, a.y + glowHeight}, glowColor, glowColor, WithAlpha(glowColor, 0),
                   WithAlpha(glowColor, 0));
    }
    // Body: hot under the surface, deep at the bottom.
    const float mid = bottom + size.y * 0.45f;
    for (int i = 0; i < columns; ++i) {
        const Vector2 a = surface[static_cast<size_t>(i)], b = surface[static_cast<size_t>(i) + 1];
        shape.Quad({a.x, mid}, {b.x, mid}, b, a, lavaColor, lavaColor, hotColor, hotColor);
        shape.Quad({a.x, bottom}, {b.x, bottom}, {b.x, mid}, {a.x, mid}, deepColor, deepColor, lavaColor, lavaColor);
    }
    // Bright crests along the surface.
    shape.Band(surface, 0.07f, Shade(hotColor, 0.5f), hotColor);
    // Bubbles: each rises through the body over its own period and swells before it bursts.
    const int bubbles = std::max(2, static_cast<int>(size.x * 0.8f));
    for (int k = 0; k < bubbles; ++k) {
        const float period = 1.6f + 0.37f * static_cast<float>(k % 3);
        const float phase = std::fmod(t / period + 0.61f * static_cast<float>(k), 1.0f);
        const float x = x0 + (x1 - x0) * std::fmod(0.17f + 0.618f * static_cast<float>(k), 1.0f);
        // At phase 0 the centre is 0.15 above the bottom, near phase 1 it is 0.05 under the moving
        // surface, while the radius grows from 0.04 to 0.11.
        const float y = bottom + 0.15f + (SurfaceAt(x, t) - bottom - 0.2f) * phase;
        const float r = 0.04f + 0.07f * phase;
        shape.Ellipse({x, y}, {r, r}, 10, Shade(hotColor, 0.6f), WithAlpha(hotColor, 0.7f));
    }
}

}  // namespace Project::Art

using Project::Art::LavaArt;
REGISTER_COMPONENT(LavaArt, "LavaArt") {
    t.Inherit<Engine::Renderer>();
    t.Field("size", &LavaArt::size);
    t.Field("hotColor", &LavaArt::hotColor);
    t.Field("lavaColor", &LavaArt::lavaColor);
    t.Field("deepColor", &LavaArt::deepColor);
    t.Field("glowColor", &LavaArt::glowColor);
    t.Field("glowHeight", &LavaArt::glowHeight);
    t.Field("waveSpeed", &LavaArt::waveSpeed);
}
