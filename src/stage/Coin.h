// Coin: a pickup worth `Value` coins. Taking it adds the value (truncated toward zero) to the player's
// coins at once, within 0 … CommonDefine::MaxCoin, shows the new total on the HUD without animation,
// and plays the pickup effect and sound. The player data is saved at the next save point, not here.
#pragma once
#include "stage/ItemBase.h"

#include <cstdint>

namespace Project::Game {

class Coin : public ItemBase {
public:
    void OnGetItem() override;

    // `total` + `value` truncated toward zero, kept within 0 … MaxCoin.
    static int32_t AddCoins(int32_t total, float value);
};

}  // namespace Project::Game
