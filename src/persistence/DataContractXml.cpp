/*
 * Builds and reads records as pugixml trees, matching elements by local name and namespace URI,
 * not by prefix. Writing goes from BeginRecord through the Write helpers, which append in call
 * order, to ToText. Reading starts at ParseRecord, whose root node is then passed to the Read
 * helpers; these look members up by name, so the order of elements in the input does not matter.
 * An absent member comes back as std::nullopt, while content of the wrong kind throws Error.
 */
#include "persistence/DataContractXml.h"

#include "engine/core/FloatText.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace MyLib {
namespace {
std::string_view LocalName(std::string_view qname) {
    auto colon = qname.find(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

std::string_view Prefix(std::string_view qname) {
    auto colon = qname.find(':');
    return colon == std::string_view::npos ? std::string_view() : qname.substr(0, colon);
}

// The namespace URI bound to `prefix` (empty prefix: the default namespace) at `node`.
std::string_view ResolvePrefix(pugi::xml_node node, std::string_view prefix) {
    std::string attrName = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
    // Walks outwards from the node, so the nearest declaration wins, as XML scoping demands. An
    // undeclared prefix ends in an empty view; a found URI is a view into the document and lives
    // no longer than it.
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(attrName.c_str())) return a.value();
    if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
    return {};
}

bool IsElement(pugi::xml_node node, std::string_view local, std::string_view ns) {
    if (node.type() != pugi::node_element) return false;
    std::string_view name = node.name();
    // Comparing URIs lets the input use other prefixes than the writer: a:int and b:int both match
    // if their prefixes are bound to the same namespace.
    return LocalName(name) == local && ResolvePrefix(node, Prefix(name)) == ns;
}

// Looks at direct children only and takes the first match; later elements of the same name and
// unknown elements are passed over.
pugi::xml_node FindMember(pugi::xml_node record, const char* name) {
    for (pugi::xml_node c = record.first_child(); c; c = c.next_sibling())
        if (IsElement(c, name, DataContractXml::RecordNamespace)) return c;
    return {};
}

bool IsNil(pugi::xml_node element) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        // An attribute without a prefix belongs to no namespace, even under a default xmlns, so a
        // plain nil attribute is not the marker.
        if (LocalName(name) != "nil" || Prefix(name).empty()) continue;
        if (ResolvePrefix(element, Prefix(name)) != DataContractXml::InstanceNamespace) continue;
        std::string_view v = a.value();
        return v == "true" || v == "1";
    }
    return false;
}

// Strips only the four XML whitespace characters; a text of nothing else becomes an empty view.
// The result points into the caller's characters and owns nothing.
std::string_view Trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The element's text content; elements inside a scalar member are an error.
std::string ScalarText(pugi::xml_node element, const char* name) {
    // Text can arrive in several nodes, since a CDATA section is a node of its own: 1 followed by
    // a CDATA section holding 2 yields 12. An element without children yields the empty string.
    std::string text;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
        else if (c.type() == pugi::node_element)
            throw DataContractXml::Error(std::string("record: member ") + name + " holds elements");
    }
    return text;
}

template <class Int>
Int ParseInt(std::string_view text, const char* name) {
    text = Trim(text);
    Int v{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must fill the whole trimmed text: for int32_t, -7 passes, while 7x, +7, an empty
    // text and 2147483648 throw.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        throw DataContractXml::Error(std::string("record: member ") + name + " is not an integer of its range");
    return v;
}

// These three spellings are the ones ReadFloat tests for before it calls the number parser, so
// both places must change together.
std::string FloatText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    return Engine::FloatText::Shortest(v);
}
}  // namespace

pugi::xml_node DataContractXml::BeginRecord(pugi::xml_document& doc, const char* recordName) {
    pugi::xml_node root = doc.append_child(recordName);
    // The default namespace puts unprefixed member elements into RecordNamespace, where FindMember
    // looks. Prefix i is bound here because the nil attributes use it without declaring it
    // themselves.
    root.append_attribute("xmlns") = RecordNamespace;
    root.append_attribute("xmlns:i") = InstanceNamespace;
    return root;
}

void DataContractXml::WriteInt(pugi::xml_node record, const char* name, int64_t value) {
    record.append_child(name).append_child(pugi::node_pcdata).set_value(std::to_string(value).c_str());
}

void DataContractXml::WriteFloat(pugi::xml_node record, const char* name, float value) {
    record.append_child(name).append_child(pugi::node_pcdata).set_value(FloatText(value).c_str());
}

void DataContractXml::WriteString(pugi::xml_node record, const char* name, const std::optional<std::string>& value) {
    pugi::xml_node e = record.append_child(name);
    if (!value) {
        e.append_attribute("i:nil") = "true";
        return;
    }
    // An empty string leaves the element childless but without the nil mark, which is how
    // ReadString tells it from an absent one.
    if (!value->empty()) e.append_child(pugi::node_pcdata).set_value(value->c_str());
}

void DataContractXml::WriteIntArray(pugi::xml_node record, const char* name,
                                    const std::optional<std::vector<int32_t>>& value) {
    pugi::xml_node e = record.append_child(name);
    if (!value) {
        e.append_attribute("i:nil") = "true";
        return;
    }
    // Declared on the member itself, so that prefix a is in scope for its items. An empty list
    // ends up as this element with no items and no nil mark, and reads back as an empty list.
    e.append_attribute("xmlns:a") = ArraysNamespace;
    for (int32_t v : *value) e.append_child("a:int").append_child(pugi::node_pcdata).set_value(std::to_string(v).c_str());
}

std::string DataContractXml::ToText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

// parse_ws_pcdata_single keeps whitespace that is an element's sole content, so a string of spaces
// survives. parse_fragment lets top-level text and a missing root past the parser, leaving the
// checks below to reject them. The returned node is a handle into doc, which must outlive it.
pugi::xml_node DataContractXml::ParseRecord(pugi::xml_document& doc, std::string_view xml, const char* recordName) {
    // Line ends are kept as written (no CR LF folding), so that every string reads back as it was saved.
    pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result) throw Error(std::string("record: malformed XML (") + result.description() + ")");
    pugi::xml_node root;
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            if (root) throw Error("record: more than one root element");
            root = c;
        } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            if (!Trim(c.value()).empty()) throw Error("record: text outside the root element");
        }
    }
    if (!root) throw Error("record: no root element");
    // The namespace counts too: a root with the right name but without the matching xmlns
    // declaration is rejected.
    if (!IsElement(root, recordName, RecordNamespace))
        throw Error(std::string("record: the root element is not ") + recordName);
    return root;
}

// An absent member gives std::nullopt, which leaves the default to the caller; a nil one throws,
// because the integer result has no way to express null.
std::optional<int32_t> DataContractXml::ReadInt32(pugi::xml_node record, const char* name) {
    pugi::xml_node e = FindMember(record, name);
    if (!e) return std::nullopt;
    if (IsNil(e)) throw Error(std::string("record: integer member ") + name + " is nil");
    return ParseInt<int32_t>(ScalarText(e, name), name);
}

std::optional<int64_t> DataContractXml::ReadInt64(pugi::xml_node record, const char* name) {
    pugi::xml_node e = FindMember(record, name);
    if (!e) return std::nullopt;
    if (IsNil(e)) throw Error(std::string("record: integer member ") + name + " is nil");
    return ParseInt<int64_t>(ScalarText(e, name), name);
}

std::optional<float> DataContractXml::ReadFloat(pugi::xml_node record, const char* name) {
    pugi::xml_node e = FindMember(record, name);
    if (!e) return std::nullopt;
    if (IsNil(e)) throw Error(std::string("record: float member ") + name + " is nil");
    // Copied into a string at once, because Trim returns a view of the temporary that ScalarText
    // made.
    std::string text(Trim(ScalarText(e, name)));
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "INF") return std::numeric_limits<float>::infinity();
    if (text == "-INF") return -std::numeric_limits<float>::infinity();
    if (auto v = Engine::FloatText::Parse(text)) return *v;
    throw Error(std::string("record: member ") + name + " is not a float");
}

std::optional<std::optional<std::string>> DataContractXml::ReadString(pugi::xml_node record, const char* name) {
    pugi::xml_node e = FindMember(record, name);
    if (!e) return std::nullopt;
    // The typed empty optional makes the outer level present and the inner one empty; std::nullopt
    // here would report the member as absent.
    if (IsNil(e)) return std::optional<std::string>();
    // Not trimmed, unlike the numbers: leading and trailing spaces belong to the string.
    return std::optional<std::string>(ScalarText(e, name));
}

std::optional<std::optional<std::vector<int32_t>>> DataContractXml::ReadIntArray(pugi::xml_node record,
                                                                                 const char* name) {
    pugi::xml_node e = FindMember(record, name);
    if (!e) return std::nullopt;
    if (IsNil(e)) return std::optional<std::vector<int32_t>>();
    std::vector<int32_t> list;
    // Items keep their document order, duplicates included. A list element holding only
    // whitespace, which the parse flags keep as a text node, still reads as an empty list.
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            if (!IsElement(c, "int", ArraysNamespace)) continue;  // an unknown item is skipped
            if (IsNil(c)) throw Error(std::string("record: an item of ") + name + " is nil");
            list.push_back(ParseInt<int32_t>(ScalarText(c, name), name));
        } else if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !Trim(c.value()).empty()) {
            throw Error(std::string("record: list member ") + name + " holds text");
        }
    }
    return std::optional<std::vector<int32_t>>(std::move(list));
}

}  // namespace MyLib
