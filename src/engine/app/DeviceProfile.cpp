/*
 * Reads device profiles from JSON, checks their fields and finds or lists them by name. Load
 * fetches the text, Parse walks the devices array, and ReadProfile builds each entry with
 * ReadPixels and ReadInsets. Those helpers throw a Fault holding the field's part of the message;
 * Parse catches it, puts the file and entry in front and gives up the whole list. An accepted
 * profile answers to two names, its own for upright and the one with kLandscapeSuffix, and Find
 * and Listing both work from that pairing.
 */
#include "engine/app/DeviceProfile.h"

#include "engine/assets/AssetPath.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <set>
#include <sstream>

namespace Engine {
namespace {

using nlohmann::json;

// A fault while reading one profile: the text after "FILE: devices[i] (\"name\"): ".
struct Fault {
    std::string text;
};

// Both messages open with the word field, a space and a quote, seven characters that ReadInsets
// and the notch code cut off with substr(7) to put a parent path in front. Change that opening and
// those places must change too. The fallback is returned without a range check.
int ReadPixels(const json& object, const char* field, int low, int high, bool required, int fallback) {
    if (!object.contains(field)) {
        if (required) throw Fault{std::string("field \"") + field + "\" is missing"};
        return fallback;
    }
    const json& v = object.at(field);
    // Compared as long long, so a number too large for int is refused before the narrowing below.
    // 12.0 is refused too, since the JSON library holds it as a floating-point number.
    if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high)
        throw Fault{std::string("field \"") + field + "\": must be a whole number of pixels from " + std::to_string(low) +
                    " to " + std::to_string(high)};
    return v.get<int>();
}

ScreenInsets ReadInsets(const json& profile, const char* form, const DeviceProfile& p, bool landscape) {
    if (!profile.contains(form)) return {};
    const json& f = profile.at(form);
    if (!f.is_object()) throw Fault{std::string("field \"") + form + "\": must be an object"};
    if (!f.contains("safeArea")) return {};
    const json& s = f.at("safeArea");
    const std::string where = std::string(form) + ".safeArea";
    if (!s.is_object()) throw Fault{"field \"" + where + "\": must be an object with left, top, right, bottom"};
    // A misspelt edge is refused here, because the reads below would take the missing one as 0.
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it.key() != "left" && it.key() != "top" && it.key() != "right" && it.key() != "bottom")
            throw Fault{"field \"" + where + "." + it.key() + "\": unknown (left, top, right, bottom)"};
    // Profiles are stored upright, so landscape swaps the sides: 1080 x 2400 gives w = 2400 and h
    // = 1080.
    const int w = landscape ? p.height : p.width, h = landscape ? p.width : p.height;
    auto inset = [&](const char* edge, int limit) {
        try {
            return ReadPixels(s, edge, 0, limit, false, 0);
        } catch (const Fault& fault) {
            // Rewrites a fault about "left" into one about "portrait.safeArea.left", keeping the
            // rest of the message.
            throw Fault{"field \"" + where + "." + fault.text.substr(7)};
        }
    };
    ScreenInsets in{inset("left", w), inset("top", h), inset("right", w), inset("bottom", h)};
    // Each inset alone may be as large as its side, so the sums are checked as well: left 600 and
    // right 480 on a width of 1080 leave nothing.
    if (in.left + in.right >= w || in.top + in.bottom >= h)
        throw Fault{"field \"" + where + "\": the insets leave no safe area"};
    return in;
}

const std::set<std::string>& KnownFields() {
    static const std::set<std::string> known{"name",         "description", "width",  "height",   "density",
                                             "apiLevel",     "cornerRadius", "notch", "homeIndicator", "portrait",
                                             "landscape"};
    return known;
}

DeviceProfile ReadProfile(const json& j) {
    if (!j.is_object()) throw Fault{"must be an object"};
    // Without this a misspelt optional field would be passed over in silence. A new field has to
    // be added to KnownFields as well as read below.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!KnownFields().count(it.key())) throw Fault{"field \"" + it.key() + "\": unknown"};
    DeviceProfile p;
    if (!j.contains("name") || !j.at("name").is_string() || j.at("name").get<std::string>().empty())
        throw Fault{"field \"name\": must be a non-empty string"};
    p.name = j.at("name").get<std::string>();
    if (j.contains("description")) {
        if (!j.at("description").is_string()) throw Fault{"field \"description\": must be a string"};
        p.description = j.at("description").get<std::string>();
    }
    // Width and height are read before the rest because the limits for the corner radius, the
    // notch and the insets are derived from them.
    p.width = ReadPixels(j, "width", 1, 8192, true, 0);
    p.height = ReadPixels(j, "height", 1, 8192, true, 0);
    if (p.width > p.height) throw Fault{"field \"width\": the profile is held upright, so width may not exceed height"};
    if (j.contains("density")) {
        const json& d = j.at("density");
        if (!d.is_number() || !(d.get<double>() >= 0.5 && d.get<double>() <= 8.0))
            throw Fault{"field \"density\": must be a number of pixels per point from 0.5 to 8"};
        p.density = d.get<float>();
    }
    if (j.contains("apiLevel")) {
        const json& a = j.at("apiLevel");
        if (!a.is_number_integer() || a.get<long long>() < 1 || a.get<long long>() > 99)
            throw Fault{"field \"apiLevel\": must be a whole number from 1 to 99"};
        p.apiLevel = a.get<int>();
    }
    // At most half the width, where two corners meet: 540 for a width of 1080.
    p.cornerRadius = ReadPixels(j, "cornerRadius", 0, p.width / 2, false, 0);
    if (j.contains("notch")) {
        const json& n = j.at("notch");
        if (!n.is_object()) throw Fault{"field \"notch\": must be an object with width and height"};
        try {
            p.notchWidth = ReadPixels(n, "width", 1, p.width, true, 0);
            p.notchHeight = ReadPixels(n, "height", 1, p.height / 4, true, 0);
        } catch (const Fault& fault) {
            throw Fault{"field \"notch." + fault.text.substr(7)};
        }
    }
    if (j.contains("homeIndicator")) {
        if (!j.at("homeIndicator").is_boolean()) throw Fault{"field \"homeIndicator\": must be true or false"};
        p.homeIndicator = j.at("homeIndicator").get<bool>();
    }
    p.portraitSafeArea = ReadInsets(j, "portrait", p, false);
    p.landscapeSafeArea = ReadInsets(j, "landscape", p, true);
    return p;
}

}  // namespace

// Upside down is half a turn, so each inset moves to the opposite edge: top 90 and bottom 30
// become top 30 and bottom 90. LandscapeRight exchanges the sides but leaves top and bottom in
// place. An orientation without a case of its own gets the upright insets.
ScreenInsets DeviceProfile::SafeAreaFor(DeviceOrientation orientation) const {
    const ScreenInsets& p = portraitSafeArea;
    const ScreenInsets& l = landscapeSafeArea;
    switch (orientation) {
        case DeviceOrientation::PortraitUpsideDown: return {p.right, p.bottom, p.left, p.top};
        case DeviceOrientation::LandscapeLeft: return l;
        case DeviceOrientation::LandscapeRight: return {l.right, l.top, l.left, l.bottom};
        default: return p;
    }
}

std::optional<std::vector<DeviceProfile>> DeviceProfiles::Parse(const std::string& text, const std::string& fileName,
                                                                std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error = fileName + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("devices") || !root.at("devices").is_array()) {
        error = fileName + ": field \"devices\": must be an array of device profiles";
        return std::nullopt;
    }
    std::vector<DeviceProfile> out;
    std::set<std::string> names;
    const json& list = root.at("devices");
    for (size_t i = 0; i < list.size(); ++i) {
        // The label is built before the entry is checked, so it tests for itself whether there is
        // a name to show.
        std::string label = "devices[" + std::to_string(i) + "]";
        if (list[i].is_object() && list[i].contains("name") && list[i].at("name").is_string())
            label += " (\"" + list[i].at("name").get<std::string>() + "\")";
        try {
            DeviceProfile p = ReadProfile(list[i]);
            // Reserves both names of the profile. If one is called A and another A plus the
            // suffix, whichever is read second is refused, so Find has at most one entry to match.
            if (!names.insert(p.name).second || !names.insert(p.name + kLandscapeSuffix).second)
                throw Fault{"field \"name\": used by another profile or its landscape form"};
            out.push_back(std::move(p));
        } catch (const Fault& fault) {
            error = fileName + ": " + label + ": " + fault.text;
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::vector<DeviceProfile>> DeviceProfiles::Load(std::string& error, const std::string& address) {
    const auto path = AssetPath::Resolve(address);
    // The resolved path is used for messages, while the text is read by address. An address that
    // does not resolve is shown as given.
    const std::string shown = path ? path->string() : address;
    const auto text = AssetPath::ReadText(address);
    if (!text) {
        error = shown + ": cannot be read";
        return std::nullopt;
    }
    return Parse(*text, shown, error);
}

// The pointer leads into the caller's vector and is void once that is destroyed or reallocates.
// landscape is written just on a match, so test the result before reading it.
const DeviceProfile* DeviceProfiles::Find(const std::vector<DeviceProfile>& profiles, const std::string& name, bool& landscape) {
    const std::string suffix = kLandscapeSuffix;
    for (const auto& p : profiles) {
        if (p.name == name) {
            landscape = false;
            return &p;
        }
        if (p.name + suffix == name) {
            landscape = true;
            return &p;
        }
    }
    return nullptr;
}

std::string DeviceProfiles::Listing(const std::vector<DeviceProfile>& profiles) {
    std::ostringstream out;
    // Two rows for each profile, the second with the sides exchanged: 1080 x 2400, then 2400 x
    // 1080.
    for (const auto& p : profiles) {
        char line[160];
        std::snprintf(line, sizeof line, "%-28s %4d x %-4d  %s\n", p.name.c_str(), p.width, p.height, p.description.c_str());
        out << line;
        std::snprintf(line, sizeof line, "%-28s %4d x %-4d  %s, held in landscape\n", (p.name + kLandscapeSuffix).c_str(),
                      p.height, p.width, p.description.c_str());
        out << line;
    }
    return out.str();
}

}  // namespace Engine
