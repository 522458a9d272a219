/*
 * Stacks the pad from the ground up: plate, spring, then the top riding on the spring, so one
 * stretch factor moves everything above the plate. Kick just stores the time; each frame Build
 * passes the time since then to Stretch and scales the spring by the result. At rest the three
 * heights add up to size.y.
 */
#include "art/BouncePadArt.h"

#include "engine/core/Registry.h"
#include "engine/time/Time.h"

#include <cmath>

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

void BouncePadArt::Kick() { kickTime = Engine::Time::time(); }

float BouncePadArt::Stretch(float dt) {
    // The starting kickTime, far in the past, also ends here, so an unkicked pad is at rest. At
    // 0.6 s the wobble is down to about 1%, so cutting it off hardly shows.
    if (dt < 0 || dt > 0.6f) return 0;
    return 0.9f * std::exp(-dt * 7.0f) * std::cos(dt * 26.0f);  // shoots out, then wobbles back
}

void BouncePadArt::Build(VectorShape& shape) {
    const float hw = size.x * 0.5f;
    const float plate = size.y * 0.22f, top = size.y * 0.28f;
    // With size.y 0.6 the spring rests at 0.3; at the kick Stretch gives 0.9, so it stands 0.57
    // tall.
    const float spring = (size.y - plate - top) * (1.0f + Stretch(static_cast<float>(Engine::Time::time() - kickTime)));
    // Base plate, a little wider than the pad.
    shape.Box({-hw * 1.05f, 0}, {hw * 1.05f, plate}, Shade(baseColor, -0.3f), baseColor);
    // Two coiled springs: zigzags of bands between the plate and the top.
    for (float cx : {-hw * 0.5f, hw * 0.5f}) {
        std::vector<Vector2> coil;
        const int turns = 4;
        for (int k = 0; k <= turns * 2; ++k) {
            const float y = plate + spring * static_cast<float>(k) / static_cast<float>(turns * 2);
            coil.push_back({cx + ((k % 2 == 0) ? -0.22f : 0.22f) * size.x * 0.35f, y});
        }
        shape.Band(coil, 0.07f, springColor, Shade(springColor, -0.35f));
    }
    // The cushioned top with a bright rim and an arrow.
    const float y0 = plate + spring, y1 = y0 + top;
    shape.Box({-hw, y0}, {hw, y1}, Shade(padColor, -0.25f), padColor);
    shape.Box({-hw, y1 - 0.06f}, {hw, y1}, Shade(padColor, 0.45f), Shade(padColor, 0.45f));
    const Color arrow = WithAlpha(Shade(padColor, 0.7f), 0.9f);
    const float my = (y0 + y1) * 0.5f, ah = top * 0.32f;
    const float a = arrowAngle * Engine::Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    // Rotates about the arrow's own centre first, then lifts it to mid-cushion; positive angles
    // lean it left.
    auto turn = [&](Vector2 p) { return Vector2(p.x * c - p.y * s, p.x * s + p.y * c) + Vector2(0, my); };
    shape.Polygon({turn({-0.16f, -ah}), turn({0.16f, -ah}), turn({0.0f, ah})}, arrow);
}

}  // namespace Project::Art

using Project::Art::BouncePadArt;
REGISTER_COMPONENT(BouncePadArt, "BouncePadArt") {
    t.Inherit<Engine::Renderer>();
    t.Field("size", &BouncePadArt::size);
    t.Field("baseColor", &BouncePadArt::baseColor);
    t.Field("springColor", &BouncePadArt::springColor);
    t.Field("padColor", &BouncePadArt::padColor);
    t.Field("arrowAngle", &BouncePadArt::arrowAngle);
}
