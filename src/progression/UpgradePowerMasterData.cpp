/*
 * Reads a power level from JSON: shared id and cost first, then power.
 */
#include "progression/UpgradePowerMasterData.h"

namespace Project::Game {

UpgradePowerMasterData UpgradePowerMasterData::FromJson(const nlohmann::json& j) {
    UpgradePowerMasterData d;
    d.ReadUpgradeBase(j);
    ReadFloat(j, "_pw", d._pw);
    return d;
}

}  // namespace Project::Game
