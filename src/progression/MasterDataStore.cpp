/*
 * Lists the table loads as closures that each pass the completion callback on; they capture this,
 * so the store must outlive the loading.
 */
#include "progression/MasterDataStore.h"

namespace Project::Game {

std::vector<MasterDataStore::LoadOperation> MasterDataStore::LoadFuncList() {
    return {
        [this](Done done) { stage.Load(*this, std::move(done)); },
        [this](Done done) { skin.Load(*this, std::move(done)); },
        [this](Done done) { upgradePower.Load(*this, std::move(done)); },
        [this](Done done) { upgradeIncome.Load(*this, std::move(done)); },
    };
}

}  // namespace Project::Game
