/*
 * Converts between world space, camera space, the viewport and target pixels, and reads a camera's
 * settings from content. The results are worked out from the public fields and the transform at
 * each call, with nothing cached here, so a changed field counts at once. World points go through
 * worldToCameraMatrix, projectionMatrix and then pixelRect; ScreenToWorldPoint walks that path
 * backwards, and ScreenPointToRay is built on it.
 */
#include "engine/render/Camera.h"

#include "engine/core/Layers.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderContent.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"

#include <glm/gtc/matrix_transform.hpp>

ENGINE_ENUM_NAMES(Engine::CameraClearFlags, {"SolidColor", Engine::CameraClearFlags::SolidColor},
                  {"Nothing", Engine::CameraClearFlags::Nothing});

namespace Engine {

void FromJson(const Json& j, LayerMask& out, LoadContext&) {
    if (j.is_number_integer()) {
        // The bits are taken as they are, so -1 sets all 32 layers.
        out.value = static_cast<unsigned>(j.get<int64_t>());
        return;
    }
    if (!j.is_array()) throw ContentError("a layer mask is a number or a list of layer names, got " + j.dump());
    out.value = 0;
    for (const auto& n : j) {
        const int layer = n.is_string() ? Layers::NameToLayer(n.get<std::string>()) : -1;
        if (layer < 0) throw ContentError("unknown layer " + n.dump());
        // Layers 0 and 5 give 1 + 32 = 33; an empty list leaves 0, which contains no layer.
        out.value |= 1u << layer;
    }
}

REGISTER_COMPONENT(Camera, "Camera") {
    t.Field("orthographic", &Camera::orthographic);
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("rect", &Camera::rect);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("depth", &Camera::depth);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("targetTexture", &Camera::targetTexture);
}

void Camera::Awake() { RenderModule::Ensure(); }

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    // Clamps the two edges, not the size, so the part beyond the target is cut off: x = -0.25 with
    // width 0.5 runs from 0 to 0.25, which is 200 pixels of 800.
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    const float x1 = Mathf::Clamp01(rect.x + rect.z), y1 = Mathf::Clamp01(rect.y + rect.w);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    // The camera's own frame without scale, then z flipped so that it looks down −z.
    const Transform& t = transform();
    // Only position and rotation go in, so a scaled object does not stretch the view.
    Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, nearClipPlane,
                          farClipPlane);
    return glm::perspective(fieldOfView * Mathf::Deg2Rad, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
    Vector4 clip = projectionMatrix() * view;
    // Keeps the division finite for a point in the camera's own plane, where perspective gives w =
    // 0.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Rect r = pixelRect();
    // From pixels to -1..1 across the viewport: pixel 600 of a viewport 800 wide at x = 0 gives
    // 0.5. An empty viewport counts as its centre.
    const float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
    const float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
    const float d = screen.z;
    Vector3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, -d};
    } else {
        // Half the view's height at distance d: 60 degrees at d = 10 gives about 5.77 units.
        const float halfH = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * d;
        view = {nx * halfH * aspect(), ny * halfH, -d};
    }
    return Vector3(glm::inverse(worldToCameraMatrix()) * Vector4(view, 1));
}

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
    Ray ray;
    ray.origin = ScreenToWorldPoint({pixel.x, pixel.y, nearClipPlane});
    if (orthographic) {
        ray.direction = glm::normalize(transform().forward());
    } else {
        // A second point one unit deeper under the same pixel gives the direction, since
        // perspective rays spread from the camera while orthographic ones run parallel.
        Vector3 far = ScreenToWorldPoint({pixel.x, pixel.y, nearClipPlane + 1});
        ray.direction = glm::normalize(far - ray.origin);
    }
    return ray;
}

Camera* Camera::main() {
    // Searches at each call and may end in null, so callers must check the result.
    for (Camera* c : World::Get().FindAllActive<Camera>())
        if (c->enabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

}  // namespace Engine
