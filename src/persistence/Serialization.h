// Serialization: the JSON wrappers of the storage files. Serialization<T> wraps a list under the
// member "target"; Serialization<TKey, TValue> wraps a map as the two parallel lists "keys" and
// "values" (the map itself is not written).
#pragma once
#include "persistence/JsonValue.h"

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tavik {

template <class... Ts>
class Serialization;

template <class T>
class Serialization<T> {
public:
    std::vector<T> target;

    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}
    std::vector<T>& ToList() { return target; }
    const std::vector<T>& ToList() const { return target; }

    // {"target":[...]} with no whitespace.
    std::string ToJson() const {
        std::string out = "{\"target\":[";
        for (std::size_t i = 0; i < target.size(); ++i) {
            if (i) out.push_back(',');
            JsonValue<T>::Append(out, target[i]);
        }
        out += "]}";
        return out;
    }
    // Reads {"target":[...]}; anything else (no object, no "target" array, an element of another
    // type) throws.
    static Serialization FromJson(const nlohmann::json& j) {
        if (!j.is_object()) throw std::invalid_argument("storage: the wrapper is not a JSON object");
        auto it = j.find("target");
        if (it == j.end() || !it->is_array()) throw std::invalid_argument("storage: the wrapper has no \"target\" list");
        Serialization s;
        s.target.reserve(it->size());
        for (const auto& e : *it) s.target.push_back(JsonValue<T>::Read(e));
        return s;
    }
};

template <class TKey, class TValue>
class Serialization<TKey, TValue> {
public:
    std::vector<TKey> keys;
    std::vector<TValue> values;
    std::map<TKey, TValue> target;

    Serialization() = default;
    explicit Serialization(std::map<TKey, TValue> map) : target(std::move(map)) {}
    std::map<TKey, TValue>& ToDictionary() { return target; }

    // Fills keys and values from the map, in the map's order.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [k, v] : target) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    // Builds a new map from the first min(|keys|, |values|) pairs, in index order. A key given twice
    // is an error, as adding it twice to a map would be.
    void OnAfterDeserialize() {
        target.clear();
        std::size_t n = std::min(keys.size(), values.size());
        for (std::size_t i = 0; i < n; ++i)
            if (!target.emplace(keys[i], values[i]).second)
                throw std::invalid_argument("storage: a key appears twice in a map");
    }

    std::string ToJson() {
        OnBeforeSerialize();
        std::string out = "{\"keys\":[";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i) out.push_back(',');
            JsonValue<TKey>::Append(out, keys[i]);
        }
        out += "],\"values\":[";
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i) out.push_back(',');
            JsonValue<TValue>::Append(out, values[i]);
        }
        out += "]}";
        return out;
    }
    static Serialization FromJson(const nlohmann::json& j) {
        if (!j.is_object()) throw std::invalid_argument("storage: the wrapper is not a JSON object");
        Serialization s;
        if (auto it = j.find("keys"); it != j.end() && it->is_array())
            for (const auto& e : *it) s.keys.push_back(JsonValue<TKey>::Read(e));
        if (auto it = j.find("values"); it != j.end() && it->is_array())
            for (const auto& e : *it) s.values.push_back(JsonValue<TValue>::Read(e));
        s.OnAfterDeserialize();
        return s;
    }
};

}  // namespace Tavik
