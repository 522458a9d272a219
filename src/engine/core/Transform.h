// Transform: position, rotation and scale of a GameObject relative to its parent, and the hierarchy
// itself (a transform owns its children's objects). World values are cached and recomputed when the
// object or an ancestor moves. Positions in world units; Euler angles in degrees.
#pragma once
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : go(owner) {}

    GameObject* gameObject() const { return go; }
    Transform* parent() const { return parentT; }
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    // Index among the parent's children (or the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Finds a descendant by a '/'-separated path of names ("Body/Front"); null when missing.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;

    // Moves this object under `newParent` (null: a root of its scene). With worldPositionStays the
    // world position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    const Vector3& localPosition() const { return localPos; }
    const Quaternion& localRotation() const { return localRot; }
    const Vector3& localScale() const { return localScl; }
    void setLocalPosition(const Vector3& p);
    void setLocalRotation(const Quaternion& q);
    void setLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return ToEuler(localRot); }
    void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(FromEuler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return ToEuler(rotation()); }
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    void setEulerAngles(const Vector3& degrees) { setRotation(FromEuler(degrees)); }

    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    void Translate(const Vector3& delta) { setPosition(position() + delta); }

    // Ownership of children (used by GameObject and the scene code).
    const std::vector<std::unique_ptr<GameObject>>& ownedChildren() const { return children; }

private:
    friend class GameObject;
    friend class Scene;
    friend class World;
    friend struct ObjectBuilding;
    void MarkDirty();
    void Recompute() const;
    std::unique_ptr<GameObject> Detach();

    GameObject* go;
    Transform* parentT = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    Vector3 localPos{0, 0, 0};
    Quaternion localRot{1, 0, 0, 0};
    Vector3 localScl{1, 1, 1};
    mutable bool dirty = true;
    mutable Matrix4 world{1.0f};
    mutable Quaternion worldRot{1, 0, 0, 0};
};

}  // namespace Engine
