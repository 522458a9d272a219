// UpgradeBaseMasterData: base of an upgrade level row: the id is the level, "_cst" the coins needed to
// reach it.
#pragma once
#include "progression/BaseMasterData.h"

namespace Project::Game {

class UpgradeBaseMasterData : public MyLib::BaseMasterData {
public:
    int32_t Cost() const { return _cst; }

protected:
    int32_t _cst = 0;

    void ReadUpgradeBase(const nlohmann::json& j) {
        ReadBase(j);
        ReadInt(j, "_cst", _cst);
    }
};

}  // namespace Project::Game
