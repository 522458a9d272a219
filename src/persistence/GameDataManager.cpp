/*
 * Keeps the player's record in one process-wide cache and moves it between memory, the main save
 * file and a backup copy. Loading decrypts the text, restores the long type names, converts the
 * XML and then picks between main and backup; saving runs the same conversions in reverse and
 * writes one text to both places. The lists of skins are not part of the text, so PreSerialize has
 * to run before a record is written and PreDeserialize after one is read. Unreadable copies and
 * failed writes are logged, and the game carries on with what it has.
 */
#include "persistence/GameDataManager.h"

#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/app/Storage.h"
#include "persistence/StringExtensions.h"
#include "persistence/TavikStorageManager.h"
#include "persistence/TextCipher.h"

#include <memory>

namespace Project::Game {
namespace {
using Tavik::TavikStorageFilename;
using Tavik::TavikStorageManager;

// A null pointer means "not loaded yet", which is the state IsLoaded tests and ClearCache
// restores. The static lives inside the function, so it is built on first use.
std::unique_ptr<GameDataManager::Record>& DataCache() {
    static std::unique_ptr<GameDataManager::Record> dataCache;
    return dataCache;
}

// The search resumes after the inserted text, so a replacement is never scanned again. `from` must
// not be empty: an empty text is found at every position and the loop would not end.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

// Whether the record's last-played version differs from the running one. A stored text that is not a
// version (absent, damaged or edited) counts as different instead of failing the load.
bool VersionDiffers(const std::optional<std::string>& lastPlayed) {
    if (!lastPlayed) return true;
    try {
        return MyLib::StringExtensions::CompareVersion(Engine::Application::version(), *lastPlayed) != 0;
    } catch (const std::exception&) {
        return true;
    }
}
}  // namespace

// These names appear as "mainState" in the gameDataLoaded event, so readers of the event log
// depend on them.
const char* ToString(GameDataManager::LoadState state) {
    switch (state) {
        case GameDataManager::LoadState::NoFile: return "NoFile";
        case GameDataManager::LoadState::ExistsClashed: return "ExistsClashed";
        case GameDataManager::LoadState::DeserializeFailed: return "DeserializeFailed";
        case GameDataManager::LoadState::Old: return "Old";
        case GameDataManager::LoadState::Succeeded: return "Succeeded";
    }
    return "?";
}

// The reference stays valid while the cache lives, because StartNewGame and OverWriteGameData
// assign into the same object. ClearCache ends it.
GameDataManager::Record& GameDataManager::GameData() {
    auto& cache = DataCache();
    if (!cache) cache = std::make_unique<Record>(LoadGameData());
    return *cache;
}

bool GameDataManager::IsLoaded() { return DataCache() != nullptr; }

// Changes that were not saved are lost, and the next GameData call loads from storage again.
void GameDataManager::ClearCache() { DataCache().reset(); }

bool GameDataManager::ExistsGameData() {
    try {
        if (TavikStorageManager::Exists(TavikStorageFilename::Main_Data, GameDataTag)) return true;
    } catch (const std::exception&) {
        // An unreadable main file holds no record we could use; the backup decides.
    }
    return TavikStorageManager::ExistsBackup(TavikStorageFilename::Main_Data, GameDataTag);
}

GameDataManager::Record GameDataManager::LoadGameData() {
    // Starts as success and is lowered by the first step that fails. `result` is filled exactly
    // when it is still Succeeded, which is what makes the comparison with the backup below valid.
    LoadState state = LoadState::Succeeded;
    const char* source = "main";
    std::optional<Record> result;
    bool exists = false;
    try {
        exists = TavikStorageManager::Exists(TavikStorageFilename::Main_Data, GameDataTag);
        // A missing record is normal for a new player and gives no warning, unlike a file that
        // cannot be tested.
        if (!exists) state = LoadState::NoFile;
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("game data: the main save file is unreadable (") + e.what() + ")");
        state = LoadState::ExistsClashed;
    }
    if (state == LoadState::Succeeded) {
        try {
            auto str = TavikStorageManager::Load<std::string>(TavikStorageFilename::Main_Data, GameDataTag);
            result = StringToGameData(str);
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("game data: the main record is unreadable (") + e.what() + ")");
            state = LoadState::DeserializeFailed;
        }
    }
    if (state == LoadState::Succeeded) {
        // The backup is read even when the main record is good. With main at stage 12 and backup
        // at 15 the backup is used; with both at 12 the main one stays, coins and skins included.
        // Without a usable backup this is a new record at stage 1, which cannot beat a main record
        // at stage 1 or above.
        Record backup = LoadGameDataBackup(state);
        // The copy that reached the later stage wins; on equal stages the main record does.
        if (result->stage < backup.stage) {
            result = std::move(backup);
            source = "backup";
        }
    } else {
        bool hasBackup = TavikStorageManager::ExistsBackup(TavikStorageFilename::Main_Data, GameDataTag);
        result = LoadGameDataBackup(state);
        source = hasBackup ? "backup" : "new";
    }
    // Needed whichever copy was chosen: a record read from text has only the stored arrays, and
    // its working lists would otherwise stay empty.
    result->PreDeserialize();
    // Changes the record in memory only; the new version reaches storage with the next save.
    if (VersionDiffers(result->lastPlayedVersion)) result->lastPlayedVersion = Engine::Application::version();
    Engine::EventLog::Emit("gameDataLoaded",
                           {{"source", source}, {"mainState", ToString(state)}, {"stage", result->stage}});
    return std::move(*result);
}

GameDataManager::Record GameDataManager::LoadGameDataBackup(LoadState mainLoadState) {
    (void)mainLoadState;
    // The existence test sits inside the try as well, so a failure there also ends in a new record
    // instead of an exception.
    try {
        if (TavikStorageManager::ExistsBackup(TavikStorageFilename::Main_Data, GameDataTag))
            return StringToGameData(TavikStorageManager::LoadBackup(TavikStorageFilename::Main_Data, GameDataTag));
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("game data: the backup record is unreadable (") + e.what() + ")");
    }
    return CreateData();
}

GameDataManager::Record GameDataManager::CreateData() {
    Record data;
    data.lastPlayedVersion = Engine::Application::version();
    return data;
}

GameDataManager::Record& GameDataManager::StartNewGame(int32_t stage) {
    // Loads the current record first if none is cached, then overwrites it in place, so references
    // already handed out see the new game.
    Record& data = GameData();
    data = CreateData();
    data.PreDeserialize();
    // Taken as given, with no range check here; the command line admits only numbers from 1.
    data.stage = stage;
    SaveGameData();
    return data;
}

void GameDataManager::SaveGameData() {
    Record& data = GameData();
    std::string str;
    try {
        // Converted once, ahead of both writes. If this fails nothing has been written, so both
        // stored copies keep their earlier content, and the event reports false for all three
        // results.
        str = GameDataToString(data);
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("game data: the record could not be turned into text (") + e.what() + ")");
        Engine::EventLog::Emit(
            "save", {{"stage", data.stage}, {"coin", data.coin}, {"main", false}, {"backup", false}, {"synced", false}});
        return;
    }
    bool mainWritten = true, backupWritten = true;
    try {
        TavikStorageManager::Save<std::string>(TavikStorageFilename::Main_Data, GameDataTag, str);
    } catch (const std::exception& e) {
        mainWritten = false;
        Engine::Log::Warning(std::string("game data: the main save file was not written (") + e.what() + ")");
    }
    // Has its own try so that a failed main write does not stop the backup, or the other way
    // round.
    try {
        TavikStorageManager::SaveBackup(TavikStorageFilename::Main_Data, GameDataTag, str);
    } catch (const std::exception& e) {
        backupWritten = false;
        Engine::Log::Warning(std::string("game data: the backup was not written (") + e.what() + ")");
    }
    // The event tells once the save outlives the page too (at once on the desktop, where the writes
    // above were flushed; in the browser when IndexedDB holds the copy).
    Engine::Storage::Sync([stage = data.stage, coin = data.coin, mainWritten, backupWritten](bool synced, const std::string&) {
        // Stage and coin were copied when the save was made, because this may run later, when the
        // live record has moved on.
        Engine::EventLog::Emit("save", {{"stage", stage}, {"coin", coin}, {"main", mainWritten}, {"backup", backupWritten},
                                        {"synced", synced}});
    });
}

std::string GameDataManager::GetGameDataString() { return GameDataToString(GameData()); }

bool GameDataManager::OverWriteGameData(const std::string& dataString) {
    try {
        // Converted into a local record first, so a text that fails leaves the cache as it was.
        // The import stays in memory until SaveGameData runs.
        Record data = StringToGameData(dataString);
        data.PreDeserialize();
        auto& cache = DataCache();
        if (cache) *cache = std::move(data);
        else cache = std::make_unique<Record>(std::move(data));
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("game data: the imported text is not a record (") + e.what() + ")");
        return false;
    }
}

// Makes the text shorter before encryption: "KeyValueOfintint", 16 characters, becomes "KVOii", 5.
// No long name is the start of another, so the order of the calls does not matter. A pair added
// here needs its reverse in RestoreTypeNames.
std::string GameDataManager::ShortenTypeNames(std::string xml) {
    ReplaceAll(xml, "KeyValueOfintint", "KVOii");
    ReplaceAll(xml, "KeyValueOfintlong", "KVOil");
    ReplaceAll(xml, "KeyValueOfintInfiniteFloat", "KVOiIF");
    return xml;
}

std::string GameDataManager::RestoreTypeNames(std::string xml) {
    ReplaceAll(xml, "KVOii", "KeyValueOfintint");
    ReplaceAll(xml, "KVOil", "KeyValueOfintlong");
    ReplaceAll(xml, "KVOiIF", "KeyValueOfintInfiniteFloat");
    return xml;
}

std::string GameDataManager::GameDataToString(Record& data) {
    // Must come first: the XML holds the arrays, not the lists, so a skin gained since the last
    // save would otherwise be missing. This is why `data` is not const.
    data.PreSerialize();
    return MyLib::TextCipher::Encrypt(ShortenTypeNames(MyLib::StringExtensions::DataToXML(data)));
}

GameDataManager::Record GameDataManager::StringToGameData(std::string_view str) {
    // Undoes the steps of GameDataToString in reverse order; the short names can only be found
    // once the text is decrypted. The lists of the returned record are still to be rebuilt by
    // PreDeserialize.
    std::string xml = RestoreTypeNames(MyLib::TextCipher::Decrypt(str));
    return MyLib::StringExtensions::XMLToData<Record>(xml);
}

}  // namespace Project::Game
