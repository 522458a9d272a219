/*
 * Keeps one process-wide table of layer names, filled on first use through Names(), and turns
 * names into indices and bit masks. Lookups by name scan the table in order, so the lowest index
 * wins for a duplicate name.
 */
#include "engine/core/Layers.h"

#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"

#include <nlohmann/json.hpp>

namespace Engine {
namespace {
std::vector<std::string> gNames;
bool gLoaded = false;
int gLookups = 0;
}  // namespace

void Layers::Load() {
    // Set before reading, so when the text is absent or fails the checks below, the table stays at
    // "Default" alone and Names() does not load again.
    gLoaded = true;
    gNames.assign(kMaxLayers, "");
    gNames[0] = "Default";
    auto text = AssetPath::ReadText("settings/Layers.json");
    if (!text) return;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.contains("layers") || !j["layers"].is_array() || j["layers"].size() > kMaxLayers) {
        Log::Error("settings/Layers.json: expected {\"layers\": [up to 32 names]}");
        return;
    }
    for (size_t i = 0; i < j["layers"].size(); ++i) gNames[i] = j["layers"][i].get<std::string>();
}

const std::vector<std::string>& Layers::Names() {
    if (!gLoaded) Load();
    return gNames;
}

int Layers::NameToLayer(const std::string& name) {
    ++gLookups;
    const auto& names = Names();
    // Unnamed layers hold empty strings, so an empty name must not match them.
    for (int i = 0; i < kMaxLayers; ++i)
        if (!name.empty() && names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int index) {
    if (index < 0 || index >= kMaxLayers) return "";
    return Names()[static_cast<size_t>(index)];
}

unsigned Layers::GetMask(std::initializer_list<std::string> names) {
    // Names at indices 0 and 3 give 1 | 8 = 9.
    unsigned mask = 0;
    for (const auto& n : names)
        if (int i = NameToLayer(n); i >= 0) mask |= 1u << i;
    return mask;
}

int Layers::lookupCount() { return gLookups; }

}  // namespace Engine
