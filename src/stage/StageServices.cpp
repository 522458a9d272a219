/*
 * Finds the sound and effect managers afresh in the world at each call and keeps no pointer to
 * them, so nothing goes stale when scenes change.
 */
#include "stage/StageServices.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "feedback/GameSoundManager.h"
#include "stage/EffectManager.h"

namespace Project::Game {

GameSoundManager* StageServices::Sound() { return Engine::World::Get().FindFirstActive<GameSoundManager>(); }

EffectManager* StageServices::Effects() { return Engine::World::Get().FindFirstActive<EffectManager>(); }

std::function<void(int32_t)>& StageServices::CoinTotalDisplay() {
    // Created on first use and returned by reference, so assigning to the result installs the
    // display.
    static std::function<void(int32_t)> display;
    return display;
}

void StageServices::PlaySe(GameSe se) {
    if (auto* sound = Sound()) sound->PlaySe(se, true);
}

void StageServices::ShowCoinTotal(int32_t total) {
    if (auto& display = CoinTotalDisplay()) display(total);
}

void StageServices::RestartParticles(Engine::GameObject* effect) {
    if (!effect) return;
    for (auto* ps : effect->GetComponentsInChildren<Engine::ParticleSystem>()) {
        // Stopping and clearing first keeps particles of the previous run from mixing with the new
        // one.
        ps->Stop();
        ps->Clear();
        ps->Play();
    }
}

}  // namespace Project::Game
