/*
 * Keeps the rules of the player record: which skins are owned, which of them are still new, and
 * the range of the unlock gauge. The skin methods work on the two lists, while the XML functions
 * touch only the arrays. Storing therefore takes PreSerialize before WriteXmlMembers, and loading
 * takes PreDeserialize after ReadXmlMembers; without these calls the two forms drift apart.
 */
#include "persistence/GameData.h"

#include "persistence/DataContractXml.h"
#include "persistence/PackedDateTime.h"

#include <pugixml.hpp>

#include <algorithm>

namespace Project::Game {

using MyLib::DataContractXml;

// The clock is read once: lastPlayTime copies beginPlayTime, which is declared, and so
// initialised, before it. The skin lists stay empty until PreDeserialize adds skin 1.
GameData::GameData()
    : beginPlayTime(PackedDateTime::UtcNow()),
      lastPlayedVersion(DefaultAppVersion),
      lastPlayTime(beginPlayTime),
      stage(1),
      skinId(1),
      upgradePower(1),
      upgradeIncome(1) {}

GameData GameData::Blank() { return GameData(BlankTag{}); }

// Ownership is not checked here; the caller picks the id. Putting a skin to use also ends its new
// state.
void GameData::ChangeSkin(int32_t id) {
    skinId = id;
    RemoveNewSkin(id);
}

void GameData::AddSkin(int32_t id) {
    if (HasSkin(id)) return;
    skinIdList.push_back(id);
    // Skin 1 is never marked new by this method: AddSkin(1) fills one list at most, a first
    // AddSkin(3) fills both, and a second AddSkin(3) changes nothing.
    if (id >= 2) newSkinIdList.push_back(id);
}

bool GameData::HasSkin(int32_t id) const {
    return std::find(skinIdList.begin(), skinIdList.end(), id) != skinIdList.end();
}

bool GameData::CheckNewSkin(int32_t id) const {
    return std::find(newSkinIdList.begin(), newSkinIdList.end(), id) != newSkinIdList.end();
}

// True as soon as one skin is new; it does not ask whether all are.
bool GameData::CheckAllNewSkin() const { return !newSkinIdList.empty(); }

void GameData::RemoveNewSkin(int32_t id) {
    auto it = std::find(newSkinIdList.begin(), newSkinIdList.end(), id);
    if (it != newSkinIdList.end()) newSkinIdList.erase(it);
}

void GameData::SetSkinProgress(int32_t value) { skinProgress = std::clamp(value, 0, 100); }

// A negative value lowers the gauge: 95 plus 10 gives 100, and 5 minus 20 gives 0.
void GameData::AddSkinProgress(int32_t value) {
    // Widened so that a huge value cannot overflow before the clamp.
    skinProgress = static_cast<int32_t>(std::clamp<int64_t>(int64_t{skinProgress} + value, 0, 100));
}

// Both optionals become present even for empty lists, so these are stored as empty elements and
// not as nil.
void GameData::PreSerialize() {
    skinIdArray = skinIdList;
    newSkinIdArray = newSkinIdList;
}

void GameData::PreDeserialize() {
    // An absent or nil array becomes an empty list. A stored [3] gives the list [3, 1], because
    // AddSkin appends the missing skin 1; the array stays [3] until the next PreSerialize.
    skinIdList = skinIdArray.value_or(std::vector<int32_t>{});
    newSkinIdList = newSkinIdArray.value_or(std::vector<int32_t>{});
    AddSkin(1);
}

void GameData::WriteXmlMembers(pugi::xml_node record) const {
    // Byte-wise order of the element names: Data0, Data1, Data10, Data11, Data12, Data2 … Data9.
    DataContractXml::WriteInt(record, "Data0", beginPlayTime);
    DataContractXml::WriteString(record, "Data1", lastPlayedVersion);
    DataContractXml::WriteInt(record, "Data10", upgradePower);
    DataContractXml::WriteInt(record, "Data11", upgradeIncome);
    DataContractXml::WriteIntArray(record, "Data12", newSkinIdArray);
    DataContractXml::WriteInt(record, "Data2", lastPlayTime);
    DataContractXml::WriteInt(record, "Data3", dailyLoginCount);
    DataContractXml::WriteInt(record, "Data4", adCount);
    DataContractXml::WriteInt(record, "Data5", stage);
    DataContractXml::WriteInt(record, "Data6", coin);
    DataContractXml::WriteInt(record, "Data7", skinId);
    DataContractXml::WriteIntArray(record, "Data8", skinIdArray);
    DataContractXml::WriteInt(record, "Data9", skinProgress);
}

GameData GameData::ReadXmlMembers(pugi::xml_node record) {
    // Starting from Blank makes a missing member zero instead of the constructor's stage 1 or
    // current time.
    GameData d = Blank();
    d.beginPlayTime = DataContractXml::ReadInt64(record, "Data0").value_or(0);
    // Unwraps only the outer optional, so an absent member and a nil one both leave the version
    // empty.
    if (auto v = DataContractXml::ReadString(record, "Data1")) d.lastPlayedVersion = *v;
    d.upgradePower = DataContractXml::ReadInt32(record, "Data10").value_or(0);
    d.upgradeIncome = DataContractXml::ReadInt32(record, "Data11").value_or(0);
    if (auto v = DataContractXml::ReadIntArray(record, "Data12")) d.newSkinIdArray = *v;
    d.lastPlayTime = DataContractXml::ReadInt64(record, "Data2").value_or(0);
    d.dailyLoginCount = DataContractXml::ReadInt32(record, "Data3").value_or(0);
    d.adCount = DataContractXml::ReadInt32(record, "Data4").value_or(0);
    d.stage = DataContractXml::ReadInt32(record, "Data5").value_or(0);
    d.coin = DataContractXml::ReadInt32(record, "Data6").value_or(0);
    d.skinId = DataContractXml::ReadInt32(record, "Data7").value_or(0);
    if (auto v = DataContractXml::ReadIntArray(record, "Data8")) d.skinIdArray = *v;
    d.skinProgress = DataContractXml::ReadInt32(record, "Data9").value_or(0);
    return d;
}

}  // namespace Project::Game
