// JsonValue: the JSON text of the plain values the storage files hold (strings, 32-bit floats, bools,
// 32-bit integers) and their reading back. Floats are written in their shortest form that reads back
// as the same float; values JSON cannot hold (NaN, infinities, text that is not UTF-8) are refused
// rather than written into a file that would no longer parse.
#pragma once
#include "engine/core/FloatText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Tavik {

template <class T>
struct JsonValue;

template <>
struct JsonValue<std::string> {
    // Throws nlohmann::json::type_error for text that is not valid UTF-8.
    static void Append(std::string& out, const std::string& v) { out += nlohmann::json(v).dump(); }
    static std::string Read(const nlohmann::json& j) {
        if (!j.is_string()) throw std::invalid_argument("storage: the value is not a string");
        return j.get<std::string>();
    }
};

template <>
struct JsonValue<float> {
    static void Append(std::string& out, float v) {
        if (!std::isfinite(v)) throw std::domain_error("storage: a float that is not finite cannot be stored");
        out += Engine::FloatText::Shortest(v);
    }
    static float Read(const nlohmann::json& j) {
        if (!j.is_number()) throw std::invalid_argument("storage: the value is not a number");
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            throw std::out_of_range("storage: the number is outside the float range");
        return static_cast<float>(d);
    }
};

template <>
struct JsonValue<bool> {
    static void Append(std::string& out, bool v) { out += v ? "true" : "false"; }
    static bool Read(const nlohmann::json& j) {
        if (!j.is_boolean()) throw std::invalid_argument("storage: the value is not a bool");
        return j.get<bool>();
    }
};

template <>
struct JsonValue<int32_t> {
    static void Append(std::string& out, int32_t v) { out += std::to_string(v); }
    static int32_t Read(const nlohmann::json& j) {
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                throw std::out_of_range("storage: the integer is outside the 32-bit range");
            return static_cast<int32_t>(u);
        }
        if (!j.is_number_integer()) throw std::invalid_argument("storage: the value is not an integer");
        auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            throw std::out_of_range("storage: the integer is outside the 32-bit range");
        return static_cast<int32_t>(v);
    }
};

// Parses JSON text, refusing nesting deeper than `maxDepth` levels: damaged input must not exhaust the
// stack. Invalid JSON throws nlohmann::json::parse_error, too deep std::invalid_argument.
inline nlohmann::json ParseJsonText(const std::string& text, int maxDepth = 64) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) throw std::invalid_argument("JSON nested too deeply");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return nlohmann::json::parse(text);
}

// The value types a storage file can hold.
template <class T>
concept StorageValue = std::is_same_v<T, std::string> || std::is_same_v<T, float> || std::is_same_v<T, bool>;

}  // namespace Tavik
