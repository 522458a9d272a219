// Camera: looks along its object's forward axis (+z) and turns world points into screen pixels.
// Perspective (vertical field of view in degrees) or orthographic (half-height in world units);
// it draws the renderers on the layers of its culling mask into its viewport rectangle (fractions
// of the screen, origin bottom-left), lowest depth first, or into an off-screen target texture.
// Screen points are pixels with the origin at the bottom-left; their z is the distance in world
// units along the camera's forward axis.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Engine {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A set of layers as bits; content gives a number or a list of layer names (["Default", "UI"]).
struct LayerMask {
    unsigned value = 0xffffffffu;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0; }
};
struct LoadContext;
void FromJson(const nlohmann::json& j, LayerMask& out, LoadContext& ctx);

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;       // vertical, degrees (perspective)
    float orthographicSize = 5;   // half of the view's height, world units (orthographic)
    float nearClipPlane = 0.3f;   // world units
    float farClipPlane = 1000;    // world units
    Vector4 rect{0, 0, 1, 1};     // viewport x, y, width, height as fractions of the screen
    LayerMask cullingMask;
    float depth = 0;              // cameras draw in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = Color::Hex(0x31456b);
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

    // The pixel size of what the camera draws into (the target texture, else the screen).
    int targetWidth() const;
    int targetHeight() const;
    // The viewport in target pixels, origin bottom-left.
    Rect pixelRect() const;
    // Width over height of the viewport.
    float aspect() const;

    Matrix4 worldToCameraMatrix() const;  // camera space looks down −z
    Matrix4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // `screen.z` is the distance along the forward axis, world units.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // The ray from the near plane through a screen pixel (origin bottom-left).
    Ray ScreenPointToRay(Vector2 pixel) const;

    void Awake() override;
    static Camera* main();  // the first active camera tagged "MainCamera"
};

}  // namespace Engine
