// BaseMasterData: base of every master-table record: the record id "_id", the look-up key. Also holds
// the readers that fill a record's fields from its JSON object: a missing key leaves the field at its
// default; a key of the wrong type (or an integer outside 32 bits) is an error.
#pragma once
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace MyLib {

class BaseMasterData {
public:
    int32_t Id() const { return _id; }

protected:
    int32_t _id = 0;

    void ReadBase(const nlohmann::json& j) { ReadInt(j, "_id", _id); }

    static void ReadInt(const nlohmann::json& j, const char* key, int32_t& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_number_unsigned() && it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            field = static_cast<int32_t>(it->get<uint64_t>());
            return;
        }
        if (it->is_number_integer() && !it->is_number_unsigned()) {
            auto v = it->get<int64_t>();
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                field = static_cast<int32_t>(v);
                return;
            }
        }
        throw std::invalid_argument(std::string("master data: \"") + key + "\" is not a 32-bit integer");
    }
    static void ReadFloat(const nlohmann::json& j, const char* key, float& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number()) throw std::invalid_argument(std::string("master data: \"") + key + "\" is not a number");
        double d = it->get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            throw std::invalid_argument(std::string("master data: \"") + key + "\" is outside the float range");
        field = static_cast<float>(d);
    }
    static void ReadString(const nlohmann::json& j, const char* key, std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_string()) throw std::invalid_argument(std::string("master data: \"") + key + "\" is not a string");
        field = it->get<std::string>();
    }
};

}  // namespace MyLib
