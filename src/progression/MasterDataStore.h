// MasterDataStore: the game's four master tables (stages, skins, power and income upgrade levels),
// loaded once per process in that order and kept for the whole run. Owned by the Director.
#pragma once
#include "progression/BaseMasterDataStore.h"
#include "progression/SkinMasterData.h"
#include "progression/StageMasterData.h"
#include "progression/UpgradeIncomeMasterData.h"
#include "progression/UpgradePowerMasterData.h"

namespace Project::Game {

class MasterDataStore : public MyLib::BaseMasterDataStore {
public:
    class StageData : public BaseData<StageMasterData> {
    public:
        std::string FileName() const override { return "StageData.txt"; }
        // The largest stage id; needs a loaded, non-empty table.
        int32_t LastStageId() const { return LastId(); }
    };
    class SkinData : public BaseData<SkinMasterData> {
    public:
        std::string FileName() const override { return "SkinData.txt"; }
    };
    class UpgradePowerData : public BaseData<UpgradePowerMasterData> {
    public:
        std::string FileName() const override { return "UpgradePowerData.txt"; }
        // The highest level; needs a loaded, non-empty table.
        int32_t MaxLevel() const { return LastId(); }
    };
    class UpgradeIncomeData : public BaseData<UpgradeIncomeMasterData> {
    public:
        std::string FileName() const override { return "UpgradeIncomeData.txt"; }
        int32_t MaxLevel() const { return LastId(); }
    };

    StageData& Stage() { return stage; }
    SkinData& Skin() { return skin; }
    UpgradePowerData& UpgradePower() { return upgradePower; }
    UpgradeIncomeData& UpgradeIncome() { return upgradeIncome; }
    const StageData& Stage() const { return stage; }
    const SkinData& Skin() const { return skin; }
    const UpgradePowerData& UpgradePower() const { return upgradePower; }
    const UpgradeIncomeData& UpgradeIncome() const { return upgradeIncome; }

    // Stage, Skin, UpgradePower, UpgradeIncome (a new list on each call).
    std::vector<LoadOperation> LoadFuncList() override;

private:
    StageData stage;
    SkinData skin;
    UpgradePowerData upgradePower;
    UpgradeIncomeData upgradeIncome;
};

}  // namespace Project::Game
