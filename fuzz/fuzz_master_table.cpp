// Master-table JSON → records of each of the four tables.
#include "engine/app/Log.h"
#include "progression/MasterDataStore.h"

#include <cstdint>
#include <string>

using namespace Project::Game;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetQuiet(true);
    return 0;
}

template <class T>
static void Read(const std::string& json) {
    // A std::exception ends only this read, so the same bytes still reach the remaining record
    // types; anything else thrown escapes and stops the run.
    try {
        auto list = MyLib::BaseMasterDataStore::JsonToList<T>(json);
        // Touches each parsed record, so a bad one shows up here under the sanitizers.
        for (const auto& r : list) (void)r.Id();
    } catch (const std::exception&) {
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string json(reinterpret_cast<const char*>(data), size);
    Read<StageMasterData>(json);
    Read<SkinMasterData>(json);
    Read<UpgradePowerMasterData>(json);
    Read<UpgradeIncomeMasterData>(json);
    return 0;
}
