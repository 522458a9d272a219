/*
 * Keeps each object's place in the hierarchy and converts between local and world space. Setters
 * write local values and mark the subtree dirty; the world getters recompute on demand, pulling in
 * the parent first. Ownership moves as a unique_ptr between a parent's child list and a scene's
 * roots, so Detach must be followed by an insertion elsewhere or the object is freed.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &children[static_cast<size_t>(index)]->transform();
}

// An object with neither parent nor scene falls back to its own child list, where it cannot be
// found, so the result is 0.
int Transform::GetSiblingIndex() const {
    const auto& list = parentT ? parentT->children : (go->ownerScene ? go->ownerScene->roots : children);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == go) return static_cast<int>(i);
    return 0;
}

// The index counts positions after removal: moving A to 1 in [A, B, C] first leaves [B, C], then
// gives [B, A, C]. Values out of range are clamped, which SetAsLastSibling relies on.
void Transform::SetSiblingIndex(int index) {
    auto& list = parentT ? parentT->children : go->ownerScene->roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == go; });
    if (it == list.end()) return;
    auto self = std::move(*it);
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
    Object::ShapeChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// For "Body/Front", the first pass takes "Body" and sets start to 5, the second takes "Front".
// Empty parts are skipped, so an empty path returns this transform. At each level the first child
// with the name is taken, with no return to a later namesake.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (const auto& c : cur->children)
                if (c->name == part) {
                    next = &c->transform();
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself, which also stops SetParent from putting an object under
// itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentT)
        if (t == other) return true;
    return false;
}

// The object must be in its parent's or scene's list. World values are not marked dirty here; that
// is up to a caller that keeps the object.
std::unique_ptr<GameObject> Transform::Detach() {
    auto& list = parentT ? parentT->children : go->ownerScene->roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == go; });
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parentT = nullptr;
    Object::ShapeChanged();
    return self;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentT) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // World values have to be read before Detach clears the parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Scene* scene = go->ownerScene;
    std::unique_ptr<GameObject> self = Detach();
    Object::ShapeChanged();
    if (newParent) {
        parentT = newParent;
        newParent->children.push_back(std::move(self));
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {  // the subtree moves to the parent's scene
            GameObject* g = stack.back();
            stack.pop_back();
            g->ownerScene = newParent->go->ownerScene;
            for (auto& c : g->transform().children) stack.push_back(c.get());
        }
    } else {
        scene->roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        Quaternion pr = parentT ? parentT->rotation() : Quaternion(1, 0, 0, 0);
        Vector3 ps = parentT ? parentT->lossyScale() : Vector3(1);
        localRot = glm::inverse(pr) * wr;
        // A parent axis with scale 0 has no inverse, so the local scale becomes 0 there. Otherwise
        // world scale 6 under a parent scale of 2 gives 3.
        localScl = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        MarkDirty();
        // Comes after rotation and scale, and works through the new parent's matrix.
        setPosition(wp);
    } else {
        MarkDirty();
    }
    if (go->live) go->RefreshActive(go->ParentActive());
}

void Transform::setLocalPosition(const Vector3& p) {
    localPos = p;
    MarkDirty();
}
void Transform::setLocalRotation(const Quaternion& q) {
    localRot = glm::normalize(q);
    MarkDirty();
}
void Transform::setLocalScale(const Vector3& s) {
    localScl = s;
    MarkDirty();
}

// May stop at a dirty transform because its descendants are dirty too: Recompute cleans the
// ancestors before the transform itself. Clearing the flag in another order would leave stale
// children.
void Transform::MarkDirty() {
    if (dirty) return;
    dirty = true;
    for (auto& c : children) c->transform().MarkDirty();
}

// Scale applies first, then rotation, then translation, then the parent's matrix.
void Transform::Recompute() const {
    Matrix4 local = glm::translate(Matrix4(1.0f), localPos) * glm::mat4_cast(localRot) * glm::scale(Matrix4(1.0f), localScl);
    if (parentT) {
        world = parentT->localToWorldMatrix() * local;
        worldRot = parentT->rotation() * localRot;
    } else {
        world = local;
        worldRot = localRot;
    }
    dirty = false;
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty) Recompute();
    return world;
}

Vector3 Transform::position() const {
    const Matrix4& m = localToWorldMatrix();
    return Vector3(m[3]);
}

Quaternion Transform::rotation() const {
    if (dirty) Recompute();
    return worldRot;
}

// Multiplies scales axis by axis and ignores rotations between the levels.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScl;
    for (const Transform* t = parentT; t; t = t->parentT) s *= t->localScl;
    return s;
}

void Transform::setPosition(const Vector3& p) {
    if (parentT) localPos = Vector3(glm::inverse(parentT->localToWorldMatrix()) * Vector4(p, 1));
    else localPos = p;
    MarkDirty();
}

void Transform::setRotation(const Quaternion& q) {
    localRot = glm::normalize(parentT ? glm::inverse(parentT->rotation()) * q : q);
    MarkDirty();
}

// The fourth component 1 makes the translation count.
Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1));
}

}  // namespace Engine
