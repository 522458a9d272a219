// GameDataManager: owner of the single player record of the process. On first access it loads the
// record from the main save file, compares it with the backup copy in the preferences store, and falls
// back to the backup or to a new record when the main copy is missing or unreadable. SaveGameData
// turns the record into the save string (XML, type-name shortening, TextCipher) and writes it to the
// main file and to the backup copy. Main thread only; loads and saves are synchronous.
#pragma once
#include "common/Const.h"
#include "persistence/GameData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Project::Game {

class GameDataManager {
public:
    using Record = ::Project::Game::GameData;

    // The outcome of reading the main save file.
    enum class LoadState : int32_t {
        NoFile = 0,             // the main file holds no "GameData" record
        ExistsClashed = 1,      // testing the main file for the record failed
        DeserializeFailed = 2,  // reading, decrypting or converting the stored record failed
        Old = 3,                // not produced
        Succeeded = 4,          // the main record was read and converted
    };

    // Storage tag of the player record.
    static constexpr const char* GameDataTag = Const::GameDataTag;

    // The cached record, loaded on the first call.
    static Record& GameData();
    static bool IsLoaded();
    // The main file holds a "GameData" record, or else the backup copy exists. An unreadable main file
    // counts as holding none.
    static bool ExistsGameData();
    // Loads main and backup and picks one (does not touch the cache).
    static Record LoadGameData();
    // The record of the backup copy, or a new record; `mainLoadState` does not change the result.
    static Record LoadGameDataBackup(LoadState mainLoadState);
    // A new record whose last-played version is the running version.
    static Record CreateData();
    // Replaces the cached record with a new one at `stage`, prepared as a loaded record is (it owns
    // the first car), and saves it: a fresh save that starts further on (the command line's
    // --stage-number).
    static Record& StartNewGame(int32_t stage);
    // Writes the cached record to the main file and to the backup copy; errors are swallowed.
    static void SaveGameData();
    // The save string of the cached record (export).
    static std::string GetGameDataString();
    // Imports a save string: on success the cached record is replaced and true returned; on any error
    // false, and the cache is unchanged.
    static bool OverWriteGameData(const std::string& dataString);
    // The save string of `data` (calls data.PreSerialize() first).
    static std::string GameDataToString(Record& data);
    // The record in a save string; any failure throws.
    static Record StringToGameData(std::string_view str);

    // The three type-name shortenings of the save string, and their reversal.
    static std::string ShortenTypeNames(std::string xml);
    static std::string RestoreTypeNames(std::string xml);
    // Forgets the cached record (tests, and a fresh start of the runtime).
    static void ClearCache();
};

const char* ToString(GameDataManager::LoadState state);

}  // namespace Project::Game
