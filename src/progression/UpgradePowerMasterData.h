// UpgradePowerMasterData: one level of the engine power upgrade: its price and the power it adds to the
// skin's power.
#pragma once
#include "progression/UpgradeBaseMasterData.h"

namespace Project::Game {

class UpgradePowerMasterData : public UpgradeBaseMasterData {
public:
    float Power() const { return _pw; }

    // Keys "_id", "_cst", "_pw".
    static UpgradePowerMasterData FromJson(const nlohmann::json& j);

private:
    float _pw = 0.0f;  // engine power units
};

}  // namespace Project::Game
