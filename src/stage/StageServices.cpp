#include "stage/StageServices.h"

#include "engine/core/World.h"
#include "feedback/GameSoundManager.h"
#include "stage/EffectManager.h"

namespace Project::Game {

GameSoundManager* StageServices::Sound() { return Engine::World::Get().FindFirstActive<GameSoundManager>(); }

EffectManager* StageServices::Effects() { return Engine::World::Get().FindFirstActive<EffectManager>(); }

void StageServices::PlaySe(GameSe se) {
    if (auto* sound = Sound()) sound->PlaySe(se, true);
}

void StageServices::ShowCoinTotal(int32_t /*total*/) {
    // TODO(ui): the HUD's coin CounterText: SetValue(total).
}

}  // namespace Project::Game
