// UpgradeIncomeMasterData: one level of the coin income upgrade: its price and the coins paid for each
// cleared stage at this level.
#pragma once
#include "progression/UpgradeBaseMasterData.h"

namespace Project::Game {

class UpgradeIncomeMasterData : public UpgradeBaseMasterData {
public:
    int32_t Income() const { return _ic; }

    // Keys "_id", "_cst", "_ic".
    static UpgradeIncomeMasterData FromJson(const nlohmann::json& j);

private:
    int32_t _ic = 0;  // coins per cleared stage
};

}  // namespace Project::Game
