// Object: base of everything in a scene that can be destroyed (game objects and components), and
// Ref<T>, the weak handle to one. Each object holds a slot in one table with a generation counter;
// a Ref stores (slot, generation) and reads as empty once its target is destroyed, so nothing dangles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

struct ObjectId {
    uint32_t index = 0;       // slot in the object table; 0 is never used
    uint32_t generation = 0;  // bumped every time the slot is freed
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return objectId; }
    // True once Destroy() was called (the object itself goes at the end of the frame).
    bool IsDestroying() const { return destroying; }

    // The object behind an id, or null when it is gone (every Ref read comes here: kept inline).
    static Object* Find(ObjectId id) {
        if (id.index == 0 || id.index >= slotCount) return nullptr;
        const Slot& s = slotData[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    // Number of live objects (tests and leak checks).
    static size_t LiveCount();

    // A counter that moves on every change to which objects and components are live and where they
    // sit: creation, destruction, activation, enabling, re-parenting, reordering, scene loads. The
    // world's cached look-ups are valid while it stands still.
    static uint64_t worldShape() { return shape; }
    static void ShapeChanged() { ++shape; }

private:
    ObjectId objectId;

protected:
    friend class World;
    // (After the id: the classes below put their first small fields in the room left after it.)
    bool destroying = false;

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static inline uint64_t shape = 1;
    // The table's storage as Find reads it (kept in step with Slots() whenever it grows).
    static inline const Slot* slotData = nullptr;
    static inline size_t slotCount = 0;
};

// Weak handle. Compares by target; `get()` is null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : objectId(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (!objectId) return nullptr;
        return static_cast<T*>(Object::Find(objectId));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { objectId = {}; }
    ObjectId id() const { return objectId; }

private:
    ObjectId objectId;
};

}  // namespace Engine
