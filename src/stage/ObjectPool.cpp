/*
 * Keeps a rented and an idle list per key and moves refs between them: Rental takes from the front
 * of the idle list, while Return and Clear append to its back. The key alone decides which objects
 * are interchangeable, so a key should stay with one template. Only Rental creates lists; the
 * other methods use find, so asking about an unknown key adds nothing.
 */
#include "stage/ObjectPool.h"

#include "engine/app/Log.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"

#include <algorithm>

namespace MyLib {

using Engine::GameObject;

void ObjectPool::Prune(List& list) {
    // Objects destroyed behind the pool's back (with their parent, say) are simply forgotten.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r || r->IsDestroying(); }), list.end());
}

GameObject* ObjectPool::Rental(int32_t key, Engine::Transform* parent) { return Rental(_baseObject, key, parent); }

GameObject* ObjectPool::Rental(const Engine::AssetReference& baseObj, int32_t key, Engine::Transform* parent) {
    List& rented = _rentalObjects[key];
    List& idle = _poolObjects[key];
    // Dead refs must go first, or the front of the list could be handed out as a null or dying
    // object.
    Prune(idle);
    if (idle.empty()) {
        // The template matters only here; an idle object is reused whatever it was made from.
        GameObject* made = Engine::TemplateLoader::Instantiate(baseObj.address, parent ? parent : &transform());
        if (!made) {
            Engine::Log::Error("ObjectPool \"" + gameObject()->Path() + "\": cannot make \"" + baseObj.address + "\"");
            return nullptr;
        }
        made->SetActive(false);
        // A new object passes through the idle list so that it takes the same path as a reused
        // one.
        idle.emplace_back(made);
    }
    GameObject* obj = idle.front().get();
    // The ref is copied before the erase removes it from the front.
    rented.push_back(idle.front());
    idle.erase(idle.begin());
    obj->SetActive(true);
    return obj;
}

void ObjectPool::Return(GameObject* obj, int32_t key) {
    if (!obj) return;
    auto r = _rentalObjects.find(key);
    auto p = _poolObjects.find(key);
    if (r != _rentalObjects.end() && p != _poolObjects.end()) {
        auto it = std::find(r->second.begin(), r->second.end(), obj);
        if (it != r->second.end()) {
            obj->SetActive(false);
            r->second.erase(it);
            p->second.emplace_back(obj);
            return;
        }
    }
    // Reached for an unknown key, a wrong key, or a second Return of the same object, since the
    // first took it off the rented list.
    Engine::World::Destroy(obj);
}

void ObjectPool::Clear(int32_t key) {
    auto r = _rentalObjects.find(key);
    auto p = _poolObjects.find(key);
    if (r == _rentalObjects.end() || p == _poolObjects.end()) return;
    // The loop calls SetActive without a check, so dead refs have to be removed beforehand.
    Prune(r->second);
    for (auto& obj : r->second) {
        obj->SetActive(false);
        p->second.push_back(obj);
    }
    r->second.clear();
}

// Rented objects are destroyed along with idle ones, so callers must drop any pointers they still
// hold.
void ObjectPool::Destroy(int32_t key) {
    for (auto* map : {&_rentalObjects, &_poolObjects}) {
        auto it = map->find(key);
        if (it == map->end()) continue;
        for (auto& obj : it->second)
            if (obj) Engine::World::Destroy(obj.get());
        map->erase(it);
    }
}

void ObjectPool::DestroyAll() {
    for (auto* map : {&_rentalObjects, &_poolObjects}) {
        for (auto& [key, list] : *map)
            for (auto& obj : list)
                if (obj) Engine::World::Destroy(obj.get());
        map->clear();
    }
}

int ObjectPool::GetCount(int32_t key) const {
    int n = 0;
    // Dead refs are skipped, not removed: 2 rented and 3 idle with one destroyed give 4.
    for (const auto* map : {&_rentalObjects, &_poolObjects})
        if (auto it = map->find(key); it != map->end())
            for (const auto& obj : it->second) n += (obj && !obj->IsDestroying()) ? 1 : 0;
    return n;
}

int ObjectPool::GetAllCount() const {
    int n = 0;
    // Walking one map is enough, because Rental adds a key to both and Destroy erases it from
    // both.
    for (const auto& [key, list] : _rentalObjects) n += GetCount(key);
    return n;
}

// The result points into the map, so Destroy and DestroyAll invalidate it.
const ObjectPool::List* ObjectPool::RentalObjects(int32_t key) const {
    auto it = _rentalObjects.find(key);
    return it == _rentalObjects.end() ? nullptr : &it->second;
}

const ObjectPool::List* ObjectPool::PoolObjects(int32_t key) const {
    auto it = _poolObjects.find(key);
    return it == _poolObjects.end() ? nullptr : &it->second;
}

}  // namespace MyLib

using MyLib::ObjectPool;

REGISTER_COMPONENT(ObjectPool, "ObjectPool") { t.Field("_baseObject", &ObjectPool::_baseObject); }
