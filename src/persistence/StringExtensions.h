// StringExtensions: string utilities of the shared library. The XML form of stored records (see
// DataContractXml), version comparison, number and list parsing, colour and layer names, the
// Shift_JIS pictograph test, and the compressed text form (raw deflate, then Base64 with line breaks).
#pragma once
#include "persistence/DataContractXml.h"

#include <glm/vec4.hpp>
#include <pugixml.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MyLib {

class StringExtensions {
public:
    // The XML text of a record (T provides DataContractName and WriteXmlMembers). `isShorten` has no
    // effect.
    template <class T>
    static std::string DataToXML(const T& data, bool isShorten = false) {
        (void)isShorten;
        pugi::xml_document doc;
        pugi::xml_node root = DataContractXml::BeginRecord(doc, T::DataContractName);
        data.WriteXmlMembers(root);
        return DataContractXml::ToText(doc);
    }
    // The record in `xml`; malformed XML or another root element throws DataContractXml::Error.
    template <class T>
    static T XMLToData(std::string_view xml) {
        pugi::xml_document doc;
        pugi::xml_node root = DataContractXml::ParseRecord(doc, xml, T::DataContractName);
        return T::ReadXmlMembers(root);
    }

    // 0 when equal; otherwise the difference of the first differing piece (a − b, limited to the int
    // range), 1 when only `b` runs out of pieces, −1 when only `a` does. A piece that is not a decimal
    // integer throws std::invalid_argument.
    static int CompareVersion(std::string_view a, std::string_view b);
    // `str` contains digits "." digits "." digits anywhere.
    static bool IsVersion(std::string_view str);
    // Decimal parse (surrounding spaces and a sign allowed); anything else throws std::invalid_argument,
    // a number outside the int range std::out_of_range.
    static int ToInt(std::string_view str);
    // Absent: empty list; otherwise every comma-separated piece parsed by ToInt (an empty piece throws).
    static std::vector<int> ToIntList(std::optional<std::string_view> str);
    // An HTML colour ("#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name) as RGBA in 0…1;
    // anything else gives opaque magenta.
    static glm::vec4 ToColor(std::string_view str);
    // The index of a layer name (−1 when unknown), from the engine's layer table (or a resolver a test
    // installs in its place; null restores the table).
    static int ToLayer(const std::string& str);
    static int ToLayerMask(const std::string& str);
    static int ToLayerMask(const std::vector<std::string>& strArray);
    using LayerResolver = std::function<int(const std::string&)>;
    static void SetLayerResolver(LayerResolver resolver);
    // The text holds a character that Shift_JIS cannot represent (or is not valid UTF-8).
    static bool CheckPictograph(std::string_view text);
    // UTF-8 bytes, raw deflate (no zlib or gzip header), Base64 with a CR LF after every 76 characters.
    static std::string Compression(std::string_view str);
    // The reverse; invalid Base64, a broken deflate stream or more than 64 MiB of output throws.
    static std::string DeCompression(std::string_view str);
};

}  // namespace MyLib
