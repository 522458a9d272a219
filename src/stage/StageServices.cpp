#include "stage/StageServices.h"

#include "engine/render/ParticleSystem.h"
#include "feedback/GameSoundManager.h"
#include "progression/HudLinks.h"
#include "progression/UiManager.h"
#include "ui/CounterText.h"

namespace Project::Game {

// The scene's managers are found where the HUD finds them.
GameSoundManager* StageServices::Sound() { return HudLinks::Sound(); }

EffectManager* StageServices::Effects() { return HudLinks::Effect(); }

void StageServices::PlaySe(GameSe se) {
    if (auto* sound = Sound()) sound->PlaySe(se, true);
}

void StageServices::ShowCoinTotal(int32_t total) {
    if (auto* ui = HudLinks::Ui())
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
