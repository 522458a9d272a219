/*
 * Recovers Euler angles in degrees from a quaternion by way of its rotation matrix.
 */
#include "engine/core/Math.h"

namespace Engine {

Vector3 ToEuler(const Quaternion& q) {
    // Decomposition for the Y·X·Z order used by FromEuler.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90° y and z turn about the same axis, so y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360.
        if (deg >= 360.0f) deg -= 360.0f;
        return deg;
    };
    return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}

}  // namespace Engine
