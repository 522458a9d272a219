// KeyValueOfintint: a stored pair of 32-bit integers (record "KeyValueOfintint", members "Key" and
// "Value"). No field of the player record holds one; the save pipeline knows its short name.
#pragma once
#include <cstdint>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace Project::Game {

class KeyValueOfintint {
public:
    static constexpr const char* DataContractName = "KeyValueOfintint";

    int32_t Key = 0;
    int32_t Value = 0;

    KeyValueOfintint() = default;
    KeyValueOfintint(int32_t key, int32_t value) : Key(key), Value(value) {}
    bool operator==(const KeyValueOfintint&) const = default;

    void WriteXmlMembers(pugi::xml_node record) const;
    static KeyValueOfintint ReadXmlMembers(pugi::xml_node record);
};

}  // namespace Project::Game
