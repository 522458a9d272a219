#include "stage/StageServices.h"

#include "engine/core/World.h"
#include "feedback/GameSoundManager.h"
#include "engine/render/ParticleSystem.h"
#include "progression/UiManager.h"
#include "stage/EffectManager.h"
#include "ui/CounterText.h"

namespace Project::Game {

GameSoundManager* StageServices::Sound() { return Engine::World::Get().FindFirstActive<GameSoundManager>(); }

EffectManager* StageServices::Effects() { return Engine::World::Get().FindFirstActive<EffectManager>(); }

void StageServices::PlaySe(GameSe se) {
    if (auto* sound = Sound()) sound->PlaySe(se, true);
}

void StageServices::ShowCoinTotal(int32_t total) {
    if (auto* ui = Engine::World::Get().FindFirstActive<UiManager>())
        if (auto* counter = ui->CoinCounter()) counter->SetValue(total);
}

void StageServices::RestartParticles(Engine::GameObject* effect) {
    if (!effect) return;
    for (auto* ps : effect->GetComponentsInChildren<Engine::ParticleSystem>()) {
        ps->Stop();
        ps->Clear();
        ps->Play();
    }
}

}  // namespace Project::Game
