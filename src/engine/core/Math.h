// Math: the vector, rotation and colour types the engine and the game share (glm underneath).
// Positions are world units; 2D angles are degrees, counter-clockwise positive, 0 along +x.
#pragma once
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Colour with float channels in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB and an alpha.
    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Mathf {
constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// The signed difference b − a of two angles in degrees, in (−180, 180].
inline float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
inline bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-6f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }
}  // namespace Mathf

// Rotation about z by `degrees` (the stage plane's rotation).
inline Quaternion RotationZ(float degrees) { return glm::angleAxis(degrees * Mathf::Deg2Rad, Vector3(0, 0, 1)); }
// Rotation from Euler angles in degrees (applied z, then x, then y, as editors show them).
inline Quaternion FromEuler(const Vector3& degrees) {
    return glm::angleAxis(degrees.y * Mathf::Deg2Rad, Vector3(0, 1, 0)) *
           glm::angleAxis(degrees.x * Mathf::Deg2Rad, Vector3(1, 0, 0)) *
           glm::angleAxis(degrees.z * Mathf::Deg2Rad, Vector3(0, 0, 1));
}
// Euler angles in degrees, each in [0, 360), of a rotation made by FromEuler.
Vector3 ToEuler(const Quaternion& q);

// A rectangle (x, y, width, height); the unit depends on the user (pixels or fractions).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace Engine
