/*
 * Connects the pool with the end notifiers: an object is rented, placed and restarted, then given
 * a closure that returns it under the key it was rented with. That key must match, because the
 * pool destroys an object returned under another one.
 */
#include "stage/CommonEffectManager.h"

#include "engine/app/Log.h"
#include "stage/AnimationEndReceiver.h"
#include "stage/ParticleEventReceiver.h"
#include "stage/StageServices.h"

namespace MyLib {

Engine::GameObject* CommonEffectManager::PlayCore(const Engine::AssetReference& effectTemplate, int32_t key,
                                                  const Engine::Vector3& position, const Engine::Vector3& angle,
                                                  float scale) {
    ObjectPool* pool = _pool.get();
    if (!pool) {
        Engine::Log::Error("CommonEffectManager \"" + gameObject()->Path() + "\": no pool");
        return nullptr;
    }
    Engine::GameObject* obj = pool->Rental(effectTemplate, key, &pool->transform());
    if (!obj) return nullptr;
    // Position, angles and scale are set on every play, since a reused object keeps those of its
    // last one.
    obj->transform().setPosition(position);
    obj->transform().setEulerAngles(angle);
    obj->transform().setLocalScale(Engine::Vector3(scale));
    Project::Game::StageServices::RestartParticles(obj);

    // The notifier may fire after the pool or the object is gone, so the closure holds refs and
    // tests them.
    Engine::Ref<ObjectPool> poolRef(pool);
    Engine::Ref<Engine::GameObject> objRef(obj);
    auto giveBack = [poolRef, objRef, key] {
        if (poolRef && objRef) poolRef->Return(objRef.get(), key);
    };
    if (auto* particle = obj->GetComponentInChildren<ParticleEventReceiver>()) {
        // A reused object still carries the listener of its last rental. With two, the second
        // Return would no longer find the object among the rented ones and would destroy it.
        particle->onEnd.RemoveAllListeners();
        particle->onEnd.AddListener(giveBack);
    }
    if (auto* anim = obj->GetComponentInChildren<AnimationEndReceiver>()) {
        anim->OnEnd.RemoveAllListeners();
        anim->OnEnd.AddListener(giveBack);
    }
    return obj;
}

}  // namespace MyLib

using MyLib::CommonEffectManager;

REGISTER_COMPONENT(CommonEffectManager, "CommonEffectManager") { t.Field("_pool", &CommonEffectManager::_pool); }
