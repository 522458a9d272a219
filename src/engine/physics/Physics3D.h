// Physics3D: ray casts against the 3D box volumes (BoxCollider3D) — the screen ray of a camera
// through the point the finger touches, against the drawing area's layer. Hits come nearest first;
// triggers count as Physics2D's queriesHitTriggers says. A ray that starts inside a box does not hit it.
#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Engine {

class BoxCollider3D;

// A ray in world units; the direction need not be unit length.
struct Ray3D {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
};

struct RaycastHit3D {
    BoxCollider3D* collider = nullptr;
    Vector3 point{0, 0, 0};   // world units
    Vector3 normal{0, 0, 0};  // unit, of the face the ray entered
    float distance = 0;       // world units from the ray's origin
};

class Physics3D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Every box on a layer in `layerMask` that the ray enters within `maxDistance`, nearest first.
    static std::vector<RaycastHit3D> RaycastAll(const Ray3D& ray, float maxDistance = kInfinity,
                                                uint32_t layerMask = 0xffffffffu);
    // The same for a ray made by a camera (any type with `origin` and `direction` members, such as
    // the ray a camera gives for a screen point).
    template <class CameraRay>
    static std::vector<RaycastHit3D> RaycastAllFrom(const CameraRay& ray, float maxDistance = kInfinity,
                                                    uint32_t layerMask = 0xffffffffu) {
        return RaycastAll(Ray3D{Vector3(ray.origin), Vector3(ray.direction)}, maxDistance, layerMask);
    }

    // --- used by BoxCollider3D ---
    static void Add(BoxCollider3D* box);
    static void Remove(BoxCollider3D* box);
    static size_t Count();
};

}  // namespace Engine
