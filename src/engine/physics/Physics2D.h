// Physics2D: changes to the project-wide 2D physics settings (Physics2DSettings) at run time, applied
// to the running world at once (gravity, whether queries hit triggers, the layer collision matrix),
// and the 2D queries against the simulated world (ray casts with a layer mask).
#pragma once
#include "engine/core/Math.h"
#include "engine/physics/Physics2DSettings.h"

#include <cstdint>
#include <limits>
#include <string>

namespace Engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// The closest hit of a ray; empty (collider null) when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{0, 0};    // world units
    Vector2 normal{0, 0};   // unit surface normal at the point, facing the ray's origin side
    float distance = 0;     // world units from the origin
    float fraction = 0;     // distance ÷ the ray's maximum distance
    Rigidbody2D* rigidbody() const;  // the collider's body (null for a collider with a static body of its own)
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Longest ray we trace, world units (an "unlimited" ray is cut here; stages are far smaller).
    static constexpr float kMaxRayDistance = 100000.0f;

    static const Physics2DSettings& settings();
    // Reloads "settings/Physics2D.json" (missing file: defaults). A bad file logs an error naming it
    // and the entry, and keeps the defaults.
    static void LoadSettings();
    // Parses settings from text; false (and an error naming `fileName` and the entry) when bad.
    static bool LoadSettingsText(const std::string& jsonText, const std::string& fileName);

    static Vector2 gravity();
    static void setGravity(Vector2 g);
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    // Collision matrix. Changes apply to colliders already in the world at once.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static uint32_t GetLayerCollisionMask(int layer);

    // Closest collider hit by the ray from `origin` along `direction` (need not be unit) within
    // `distance` world units, among colliders whose object's layer is in `layerMask`. Triggers are hit
    // only when queriesHitTriggers says so. A ray that starts inside a collider does not hit it.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                uint32_t layerMask = 0xffffffffu);
};

}  // namespace Engine
