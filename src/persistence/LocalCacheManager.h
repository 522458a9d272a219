// LocalCacheManager: a purely in-memory key-value store for the lifetime of the process. Nothing of it
// is written anywhere. Values of any copyable type are stored under a text tag.
#pragma once
#include "engine/app/Log.h"

#include <any>
#include <map>
#include <stdexcept>
#include <string>

namespace Tavik {

class LocalCacheManager {
public:
    // Inserts or replaces the value under `tag`.
    template <class T>
    static void Save(const std::string& tag, T value) {
        Dictionary()[tag] = std::move(value);
    }

    // The value under `tag`. A missing tag, or a value of another type, is an error: it is logged and
    // thrown as std::out_of_range (callers that cannot be sure use the overload with a default).
    template <class T>
    static T Load(const std::string& tag) {
        auto it = Dictionary().find(tag);
        if (it == Dictionary().end()) {
            Engine::Log::Error("LocalCacheManager: no value under \"" + tag + "\"");
            throw std::out_of_range("LocalCacheManager: missing tag " + tag);
        }
        if (const T* v = std::any_cast<T>(&it->second)) return *v;
        Engine::Log::Error("LocalCacheManager: value under \"" + tag + "\" has another type");
        throw std::out_of_range("LocalCacheManager: wrong type for tag " + tag);
    }

    // The value under `tag` when it exists (and has type T), otherwise `defaultValue`.
    template <class T>
    static T Load(const std::string& tag, T defaultValue) {
        auto it = Dictionary().find(tag);
        if (it == Dictionary().end()) return defaultValue;
        if (const T* v = std::any_cast<T>(&it->second)) return *v;
        return defaultValue;
    }

    static bool Exists(const std::string& tag) { return Dictionary().count(tag) != 0; }
    // Whether something was removed.
    static bool Remove(const std::string& tag) { return Dictionary().erase(tag) != 0; }
    static void Clear() { Dictionary().clear(); }

private:
    static std::map<std::string, std::any>& Dictionary() {
        static std::map<std::string, std::any> dictionary;
        return dictionary;
    }
};

}  // namespace Tavik
