// The stored form of a big number: its members as XML elements, written and read the way every other
// saved record is (the number type itself lives below the save code and knows nothing of XML).
#include "common/InfiniteFloat.h"
#include "persistence/DataContractXml.h"

#include <pugixml.hpp>

namespace MyLib {

void InfiniteFloat::WriteXmlMembers(pugi::xml_node record) const {
    DataContractXml::WriteInt(record, "index", index);
    DataContractXml::WriteFloat(record, "value", value);
}

InfiniteFloat InfiniteFloat::ReadXmlMembers(pugi::xml_node record) {
    int64_t i = DataContractXml::ReadInt64(record, "index").value_or(0);
    float v = DataContractXml::ReadFloat(record, "value").value_or(0.0f);
    return CreateInstance(v, i);
}

}  // namespace MyLib
