/*
 * Reads a stage row from JSON: shared base keys first, then the name.
 */
#include "progression/StageMasterData.h"

namespace Project::Game {

StageMasterData StageMasterData::FromJson(const nlohmann::json& j) {
    StageMasterData d;
    d.ReadBase(j);
    ReadString(j, "_pf", d._pf);
    return d;
}

}  // namespace Project::Game
