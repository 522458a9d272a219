// SkinMasterData: one row of the skin catalogue: the car template and gauge picture name, how the skin
// is obtained, its price in coins and the engine power it contributes.
#pragma once
#include "progression/BaseMasterData.h"
#include "progression/SkinGetType.h"

namespace Project::Game {

class SkinMasterData : public MyLib::BaseMasterData {
public:
    const std::string& TemplateName() const { return _pf; }
    SkinGetType HowToGetType() const { return _gt; }
    int32_t Cost() const { return _cst; }
    float Power() const { return _pw; }

    // Keys "_id", "_pf", "_gt", "_cst", "_pw".
    static SkinMasterData FromJson(const nlohmann::json& j);

private:
    std::string _pf;
    SkinGetType _gt = SkinGetType::StageClear;
    int32_t _cst = 0;
    float _pw = 0.0f;  // engine power units, added to the power upgrade's
};

}  // namespace Project::Game
