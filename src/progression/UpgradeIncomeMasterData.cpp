/*
 * Reads an income level from JSON: shared id and cost first, then income.
 */
#include "progression/UpgradeIncomeMasterData.h"

namespace Project::Game {

UpgradeIncomeMasterData UpgradeIncomeMasterData::FromJson(const nlohmann::json& j) {
    UpgradeIncomeMasterData d;
    d.ReadUpgradeBase(j);
    ReadInt(j, "_ic", d._ic);
    return d;
}

}  // namespace Project::Game
