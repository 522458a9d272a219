// TemporaryDataStore: typed access to values kept in memory for the run (LocalCacheManager), keyed by
// the name of a DataType member.
#pragma once
#include "persistence/LocalCacheManager.h"

#include <string>

namespace Project::Game {

class TemporaryDataStore {
public:
    enum class DataType : int { Debug = 0 };

    static std::string KeyOf(DataType type) {
        switch (type) {
            case DataType::Debug: return "Debug";
        }
        return "Debug";
    }

    // The value under the member's name; a missing value is the cache's error.
    template <class T>
    T GetData(DataType type) const {
        return Tavik::LocalCacheManager::Load<T>(KeyOf(type));
    }
};

}  // namespace Project::Game
