// ObjectPool: a keyed pool of scene objects made from object templates. Objects handed out ("rented")
// are active; returned ones are inactive and reused oldest first. The pool owns every object it made
// (they live under the parent given when each was made) and destroys them only through Destroy,
// DestroyAll, or a Return of an object it did not hand out under that key.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

#include <cstdint>
#include <map>
#include <vector>

namespace MyLib {

class ObjectPool : public Engine::Component {
public:
    using List = std::vector<Engine::Ref<Engine::GameObject>>;

    // Hands out an object of kind `key` made from `_baseObject`.
    Engine::GameObject* Rental(int32_t key, Engine::Transform* parent = nullptr);
    // Hands out an idle object of kind `key`, making one from `baseObj` under `parent` (this object
    // when null) when none is idle. Null (and an error logged) when the template cannot be made.
    Engine::GameObject* Rental(const Engine::AssetReference& baseObj, int32_t key, Engine::Transform* parent = nullptr);
    // Takes a rented object back; an object not rented under `key` is destroyed instead.
    void Return(Engine::GameObject* obj, int32_t key);
    // Takes every rented object of `key` back; nothing for a key never rented.
    void Clear(int32_t key);
    // Destroys every object of `key` and forgets the key.
    void Destroy(int32_t key);
    void DestroyAll();
    // Rented + idle objects of `key` (0 for a key never rented).
    int GetCount(int32_t key) const;
    // Sum of GetCount over the keys that have been rented.
    int GetAllCount() const;

    // Read access (tests, the skin dialog).
    const List* RentalObjects(int32_t key) const;
    const List* PoolObjects(int32_t key) const;

    // Configured: the template used when a rental names none.
    Engine::AssetReference _baseObject;

private:
    static void Prune(List& list);
    std::map<int32_t, List> _rentalObjects;
    std::map<int32_t, List> _poolObjects;
};

}  // namespace MyLib
