// DataContractXml: the XML form of the game's stored records. A record is one root element named after
// the record type, in the record namespace, declaring the XML-Schema-instance namespace under the
// prefix "i"; each member is a child element (integers in decimal, strings escaped, an absent string or
// list as an empty element with i:nil="true"; list items are "int" elements in the arrays namespace).
// Records write their members through these helpers and read them back with the same names; a member
// missing on reading leaves its field zero, empty or absent. Malformed input throws, never crashes.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace MyLib {

class DataContractXml {
public:
    // The three namespaces, fixed once for writer and reader.
    static constexpr const char* RecordNamespace = "urn:stretchcar:data:records";
    static constexpr const char* ArraysNamespace = "urn:stretchcar:data:arrays";
    static constexpr const char* InstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

    // Malformed XML, another root element, or a member whose text is not of its type.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // --- writing ---
    static pugi::xml_node BeginRecord(pugi::xml_document& doc, const char* recordName);
    static void WriteInt(pugi::xml_node record, const char* name, int64_t value);
    static void WriteFloat(pugi::xml_node record, const char* name, float value);
    static void WriteString(pugi::xml_node record, const char* name, const std::optional<std::string>& value);
    static void WriteIntArray(pugi::xml_node record, const char* name, const std::optional<std::vector<int32_t>>& value);
    // UTF-8 text without a byte-order mark, declaration or whitespace between elements.
    static std::string ToText(const pugi::xml_document& doc);

    // --- reading ---
    // Parses `xml` and returns its root, which must be `recordName` in the record namespace.
    static pugi::xml_node ParseRecord(pugi::xml_document& doc, std::string_view xml, const char* recordName);
    static std::optional<int32_t> ReadInt32(pugi::xml_node record, const char* name);
    static std::optional<int64_t> ReadInt64(pugi::xml_node record, const char* name);
    static std::optional<float> ReadFloat(pugi::xml_node record, const char* name);
    // Outer optional: the member is present; inner: it is not nil.
    static std::optional<std::optional<std::string>> ReadString(pugi::xml_node record, const char* name);
    static std::optional<std::optional<std::vector<int32_t>>> ReadIntArray(pugi::xml_node record, const char* name);
};

}  // namespace MyLib
