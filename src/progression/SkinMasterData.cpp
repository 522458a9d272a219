/*
 * Turns one JSON object into a catalogue row; the type passes through an integer because it is
 * read with ReadInt.
 */
#include "progression/SkinMasterData.h"

namespace Project::Game {

SkinMasterData SkinMasterData::FromJson(const nlohmann::json& j) {
    SkinMasterData d;
    d.ReadBase(j);
    ReadString(j, "_pf", d._pf);
    int32_t getType = static_cast<int32_t>(d._gt);
    ReadInt(j, "_gt", getType);
    d._gt = static_cast<SkinGetType>(getType);
    ReadInt(j, "_cst", d._cst);
    ReadFloat(j, "_pw", d._pw);
    return d;
}

}  // namespace Project::Game
