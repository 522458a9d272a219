// Storage file text → data-set list, and each data set's value. A list that parses must write out and
// parse back to the same list.
#include "engine/app/Log.h"
#include "persistence/TavikStorageManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using Tavik::TavikStorageManager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<TavikStorageManager::DataSet> list;
    try {
        list = TavikStorageManager::ParseList(text);
    } catch (const std::exception&) {
        return 0;
    }
    for (const auto& d : list) {
        try { (void)d.Load<std::string>(); } catch (const std::exception&) {}
        try { (void)d.Load<float>(); } catch (const std::exception&) {}
        try { (void)d.Load<bool>(); } catch (const std::exception&) {}
    }
    auto back = TavikStorageManager::ParseList(TavikStorageManager::SerializeList(list));
    if (back.size() != list.size()) std::abort();
    for (size_t i = 0; i < list.size(); ++i)
        if (back[i].tag != list[i].tag || back[i].data != list[i].data) std::abort();
    return 0;
}
