/*
 * Credits a coin by writing the clamped total to the shared player data; the HUD and the log then
 * read that stored total, so they agree with it. AddCoins does the arithmetic without touching
 * game state.
 */
#include "stage/Coin.h"

#include "engine/app/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "common/CommonDefine.h"
#include "persistence/GameDataManager.h"
#include "stage/EffectManager.h"
#include "stage/StageServices.h"

#include <cmath>

namespace Project::Game {

int32_t Coin::AddCoins(int32_t total, float value) {
    // In doubles: a float's integer part can exceed any 32-bit count, and NaN adds nothing.
    const double add = std::isnan(value) ? 0.0 : std::trunc(static_cast<double>(value));
    // A double holds every 32-bit total exactly: 10 + 2.9 gives 12, while 3 + -5.5 gives -2, which
    // is raised to 0.
    double sum = static_cast<double>(total) + add;
    if (sum < 0) sum = 0;
    if (sum > CommonDefine::MaxCoin) sum = CommonDefine::MaxCoin;
    return static_cast<int32_t>(sum);
}

void Coin::OnGetItem() {
    // Deactivating comes first, so OnEntered turns away a second car body and the coin counts
    // once.
    ItemBase::OnGetItem();
    auto& data = GameDataManager::GameData();
    data.coin = AddCoins(data.coin, Value());
    StageServices::ShowCoinTotal(data.coin);
    if (auto* effects = StageServices::Effects())
        effects->Play(GameEffect::GetCoin, transform().position(), Engine::Vector3(0), 1);
    StageServices::PlaySe(GameSe::GetCoin);
    Engine::EventLog::Emit("coin", {{"value", Value()}, {"total", data.coin}});
}


}  // namespace Project::Game

using Project::Game::Coin;
using Project::Game::ItemBase;

REGISTER_COMPONENT(Coin, "Coin") { t.Inherit<ItemBase>(); }
