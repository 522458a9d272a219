// Save string → player record. Odd first byte: the rest is taken as the XML behind the cipher (it is
// encrypted first, so the fuzzer reaches the XML reader); even: the rest is the save string itself.
// Any record that loads must save and load back to the same record.
#include "engine/app/Log.h"
#include "persistence/GameDataManager.h"
#include "persistence/TextCipher.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using Project::Game::GameData;
using Project::Game::GameDataManager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string saveString = (data[0] & 1) ? MyLib::TextCipher::Encrypt(rest) : rest;
    GameData loaded = GameData::Blank();
    try {
        loaded = GameDataManager::StringToGameData(saveString);
    } catch (const std::exception&) {
        return 0;
    }
    loaded.PreDeserialize();
    GameData copy = loaded;
    GameData back = GameDataManager::StringToGameData(GameDataManager::GameDataToString(copy));
    back.PreDeserialize();
    copy.PreDeserialize();
    if (!(back == copy)) std::abort();
    return 0;
}
