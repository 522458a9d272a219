// GameData: the whole persistent state of one player: the stage reached, coins, the two upgrade levels,
// owned and new skins, the skin in use, the skin unlock gauge and a few bookkeeping values. One live
// record per process, owned by GameDataManager and changed in place; it reaches the disk only when
// GameDataManager::SaveGameData runs. The skin lists have a working form (the lists) and a stored form
// (the arrays); PreSerialize and PreDeserialize move them across.
#pragma once
#include "common/Const.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace Project::Game {

class GameData {
public:
    static constexpr const char* DataContractName = "GameData";
    // The last-played version of a record made by the constructor, before the running version is set.
    static constexpr const char* DefaultAppVersion = Const::DefaultAppVersion;

    // Stored as "Data0".."Data12" (see WriteXmlMembers); the lists are working copies, never stored.
    int64_t beginPlayTime = 0;                           // "Data0": packed UTC date-time of creation
    std::optional<std::string> lastPlayedVersion;        // "Data1": version that last loaded the record
    int64_t lastPlayTime = 0;                            // "Data2": packed UTC date-time, set at creation
    int32_t dailyLoginCount = 0;                         // "Data3"
    int32_t adCount = 0;                                 // "Data4"
    int32_t stage = 0;                                   // "Data5": stage to play, from 1
    int32_t coin = 0;                                    // "Data6": coins owned
    int32_t skinId = 0;                                  // "Data7": skin in use
    std::optional<std::vector<int32_t>> skinIdArray;     // "Data8": stored form of skinIdList
    std::vector<int32_t> skinIdList;                     // owned skins, in the order obtained
    int32_t skinProgress = 0;                            // "Data9": unlock gauge, percent 0–100
    int32_t upgradePower = 0;                            // "Data10": power upgrade level
    int32_t upgradeIncome = 0;                           // "Data11": income upgrade level
    std::optional<std::vector<int32_t>> newSkinIdArray;  // "Data12": stored form of newSkinIdList
    std::vector<int32_t> newSkinIdList;                  // owned skins not yet put to use

    // A new player's record: stage 1, skin 1, both upgrades at level 1, no coins, created now.
    GameData();
    // A record with every field zero, empty or absent: the starting point of a record read from storage.
    static GameData Blank();

    bool operator==(const GameData&) const = default;

    void ChangeSkin(int32_t id);
    void AddSkin(int32_t id);
    bool HasSkin(int32_t id) const;
    bool CheckNewSkin(int32_t id) const;
    bool CheckAllNewSkin() const;
    void RemoveNewSkin(int32_t id);
    void SetSkinProgress(int32_t value);
    void AddSkinProgress(int32_t value);

    // The arrays become copies of the lists (just before the record is stored).
    void PreSerialize();
    // The lists are rebuilt from the arrays and skin 1 is added (on every record handed out).
    void PreDeserialize();
    void OnDeserialized() { PreDeserialize(); }

    // The stored members, in byte-wise order of their element names.
    void WriteXmlMembers(pugi::xml_node record) const;
    static GameData ReadXmlMembers(pugi::xml_node record);

private:
    struct BlankTag {};
    explicit GameData(BlankTag) {}
};

}  // namespace Project::Game
