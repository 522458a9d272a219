/*
 * Keeps the list of registered 3D boxes and finds the ones a ray enters, nearest first. RaycastAll
 * filters them by layer and trigger, takes the ray into each box's own space, where EnterBox can
 * test plain axis-aligned bounds, and brings the point and normal back to the world. The list
 * holds raw pointers that each cast follows, so a box must be removed before it is destroyed.
 */
#include "engine/physics/Physics3D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
std::vector<BoxCollider3D*>& Boxes() {
    static std::vector<BoxCollider3D*> boxes;  // enabled boxes, in the order they were enabled
    return boxes;
}

// Slab test in the box's own space. Returns the entry parameter along `dir` and the entry face's
// axis and sign; false when the ray misses or starts inside.
bool EnterBox(Vector3 o, Vector3 dir, Vector3 lo, Vector3 hi, float& tEnter, int& axis, float& sign) {
    // t0 is the latest entry into a slab and t1 the earliest exit; the ray is inside the box only
    // between them. From (-3, 0, 0) along +x into a box from -1 to 1, x gives 2 and 4, so t0 is 2,
    // the axis 0 and the sign -1.
    float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab never crosses its faces: it is either outside for good or
        // not limited by this axis.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - o[i]) / dir[i], b = (hi[i] - o[i]) / dir[i];
        float s = -1;
        // Going in the negative direction the ray enters by the high face, so the two swap and the
        // normal points to the positive side.
        if (a > b) {
            std::swap(a, b);
            s = 1;
        }
        if (a > t0) {
            t0 = a;
            axis = i;
            sign = s;
        }
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    if (axis < 0 || t0 < 0) return false;  // inside the box, or behind the origin
    tEnter = t0;
    return true;
}
}  // namespace

void Physics3D::Add(BoxCollider3D* box) {
    auto& v = Boxes();
    // A box listed twice would be reported twice by each cast.
    if (std::find(v.begin(), v.end(), box) == v.end()) v.push_back(box);
}

void Physics3D::Remove(BoxCollider3D* box) {
    auto& v = Boxes();
    v.erase(std::remove(v.begin(), v.end(), box), v.end());
}

size_t Physics3D::Count() { return Boxes().size(); }

std::vector<RaycastHit3D> Physics3D::RaycastAll(const Ray3D& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit3D> hits;
    const float len = glm::length(ray.direction);
    if (!(len > 0) || !(maxDistance > 0)) return hits;
    const Vector3 dir = ray.direction / len;
    const bool triggers = Physics2D::queriesHitTriggers();
    for (BoxCollider3D* box : Boxes()) {
        const GameObject* go = box->gameObject();
        if (go->layer < 0 || go->layer >= 32 || !((layerMask >> go->layer) & 1u)) continue;
        if (box->isTrigger && !triggers) continue;
        const Matrix4& toWorld = box->transform().localToWorldMatrix();
        const Matrix4 toLocal = glm::inverse(toWorld);
        const Vector3 o = Vector3(toLocal * Vector4(ray.origin, 1));
        // The 0 as fourth component leaves out the translation. d is not normalised again, so t
        // means the same length along the ray in both spaces, even for a scaled box.
        const Vector3 d = Vector3(toLocal * Vector4(dir, 0));
        // A negative size would otherwise swap the low and high corners.
        const Vector3 half = glm::abs(box->size) * 0.5f;
        float t = 0, sign = 1;
        int axis = 0;
        if (!EnterBox(o, d, box->center - half, box->center + half, t, axis, sign)) continue;
        RaycastHit3D h;
        h.collider = box;
        h.point = Vector3(toWorld * Vector4(o + d * t, 1));
        h.distance = glm::length(h.point - ray.origin);
        if (h.distance > maxDistance) continue;
        Vector3 n(0, 0, 0);
        n[axis] = sign;
        // Normals are carried over by the inverse transpose, which keeps them perpendicular to the
        // faces when the box is scaled unevenly.
        h.normal = glm::normalize(Vector3(glm::transpose(toLocal) * Vector4(n, 0)));
        hits.push_back(h);
    }
    // Stable, so boxes at equal distance stay in list order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit3D& a, const RaycastHit3D& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace Engine
