// CommonEffectManager: plays short-lived effects rented from an object pool and hands each back to the
// pool when its end notifier (particle or animation) reports that it has finished.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "stage/ObjectPool.h"

#include <cstdint>

namespace MyLib {

class CommonEffectManager : public Engine::Component {
public:
    // Rents an object of `effectTemplate` under `key`, places it at `position` (world units) with the
    // Euler angles `angle` (degrees) and the uniform local `scale`, and arranges its return. An effect
    // without an end notifier stays rented. Null when nothing could be rented.
    Engine::GameObject* PlayCore(const Engine::AssetReference& effectTemplate, int32_t key,
                                 const Engine::Vector3& position, const Engine::Vector3& angle, float scale);

    ObjectPool* Pool() const { return _pool.get(); }

    // Configured.
    Engine::Ref<ObjectPool> _pool;
};

}  // namespace MyLib
