#include "stage/StageServices.h"

#include "progression/HudLinks.h"
#include "progression/UiManager.h"
#include "ui/CounterText.h"

#include "engine/core/World.h"
#include "feedback/GameSoundManager.h"
#include "stage/EffectManager.h"

namespace Project::Game {

GameSoundManager* StageServices::Sound() { return Engine::World::Get().FindFirstActive<GameSoundManager>(); }

EffectManager* StageServices::Effects() { return Engine::World::Get().FindFirstActive<EffectManager>(); }

void StageServices::PlaySe(GameSe se) {
    if (auto* sound = Sound()) sound->PlaySe(se, true);
}

void StageServices::ShowCoinTotal(int32_t total) {
    if (auto* ui = HudLinks::Ui(); ui && ui->CoinCounter()) ui->CoinCounter()->SetValue(total);
}

}  // namespace Project::Game
