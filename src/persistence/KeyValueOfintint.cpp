/*
 * Moves the integer pair to and from its XML record through DataContractXml; a member that yields
 * no value on reading becomes 0, the same as the field's own default.
 */
#include "persistence/KeyValueOfintint.h"

#include "persistence/DataContractXml.h"

#include <pugixml.hpp>

namespace Project::Game {

void KeyValueOfintint::WriteXmlMembers(pugi::xml_node record) const {
    MyLib::DataContractXml::WriteInt(record, "Key", Key);
    MyLib::DataContractXml::WriteInt(record, "Value", Value);
}

KeyValueOfintint KeyValueOfintint::ReadXmlMembers(pugi::xml_node record) {
    KeyValueOfintint kv;
    kv.Key = MyLib::DataContractXml::ReadInt32(record, "Key").value_or(0);
    kv.Value = MyLib::DataContractXml::ReadInt32(record, "Value").value_or(0);
    return kv;
}

}  // namespace Project::Game
