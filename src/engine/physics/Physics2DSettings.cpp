/*
 * Holds the one set of physics settings in use and reads it from JSON. Current() loads on first
 * use through ReloadCurrent, which goes back to the defaults and lets Parse replace them from the
 * file. Parse reports a bad entry by throwing inside its own try block, where the catch turns it
 * into one logged error and a false result.
 */
#include "engine/physics/Physics2DSettings.h"

#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/Layers.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>

namespace Engine {
namespace {
Physics2DSettings gSettings;
// Set at the first attempt to load, even one that fails, so a missing or bad file is not read
// again on each call of Current().
bool gLoaded = false;
constexpr const char* kSettingsAddress = "settings/Physics2D.json";

// Throws instead of returning a negative index, because SetCollides uses the result as an array
// index and a shift count.
int LayerIndex(const nlohmann::json& name, const std::string& where) {
    if (!name.is_string()) throw std::runtime_error(where + ": expected a layer name, got " + name.dump());
    const int i = Layers::NameToLayer(name.get<std::string>());
    if (i < 0) throw std::runtime_error(where + ": unknown layer \"" + name.get<std::string>() + "\"");
    return i;
}

}  // namespace

// Writes both rows so that a lookup from either side agrees: for layers 2 and 5 it changes bit 5
// of row 2 and bit 2 of row 5. Equal layers change the same bit twice, which does no harm. Both
// must be within 0 to 31; nothing is checked here.
void Physics2DSettings::SetCollides(int a, int b, bool collide) {
    if (collide) {
        collisionMask[static_cast<size_t>(a)] |= 1u << b;
        collisionMask[static_cast<size_t>(b)] |= 1u << a;
    } else {
        collisionMask[static_cast<size_t>(a)] &= ~(1u << b);
        collisionMask[static_cast<size_t>(b)] &= ~(1u << a);
    }
}

Physics2DSettings& Physics2DSettings::Current() {
    if (!gLoaded) ReloadCurrent();
    return gSettings;
}

void Physics2DSettings::ReloadCurrent() {
    gLoaded = true;
    // Reset before the file is looked at, so that a missing or bad file leaves the defaults and
    // not the earlier settings.
    gSettings = Physics2DSettings{};
    const auto path = AssetPath::Resolve(kSettingsAddress);
    if (!path || !std::filesystem::exists(*path)) return;  // no file: the defaults
    if (auto text = AssetPath::ReadText(kSettingsAddress)) Parse(*text, kSettingsAddress, gSettings);
}

bool Physics2DSettings::Parse(const std::string& jsonText, const std::string& fileName, Physics2DSettings& out) {
    // Starts from the defaults, so a key the text leaves out gets its default and not the value
    // `out` held before.
    Physics2DSettings s;
    try {
        // Broken JSON throws as well and ends in the same catch as the entry checks.
        auto j = nlohmann::json::parse(jsonText);
        if (!j.is_object()) throw std::runtime_error("expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const auto& v = it.value();
            if (k == "gravity") {
                if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                    throw std::runtime_error("gravity: expected [x, y]");
                s.gravity = Vector2(v[0].get<float>(), v[1].get<float>());
            } else if (k == "velocityIterations" || k == "positionIterations") {
                if (!v.is_number_integer() || v.get<int>() < 1) throw std::runtime_error(k + ": expected a whole number of at least 1");
                (k == "velocityIterations" ? s.velocityIterations : s.positionIterations) = v.get<int>();
            } else if (k == "queriesHitTriggers") {
                if (!v.is_boolean()) throw std::runtime_error(k + ": expected true or false");
                s.queriesHitTriggers = v.get<bool>();
            } else if (k == "defaultFixedTimestep") {
                if (!v.is_number() || !(v.get<float>() > 0)) throw std::runtime_error(k + ": expected seconds above 0");
                s.defaultFixedTimestep = v.get<float>();
            } else if (k == "ignoreLayerCollisions") {
                if (!v.is_array()) throw std::runtime_error(k + ": expected a list of [layer, layer] pairs");
                for (size_t i = 0; i < v.size(); ++i) {
                    const std::string where = k + "[" + std::to_string(i) + "]";
                    if (!v[i].is_array() || v[i].size() != 2) throw std::runtime_error(where + ": expected [layer, layer]");
                    // The matrix starts with all layers colliding, so the entries only clear bits;
                    // a pair listed twice or in reverse changes nothing more.
                    s.SetCollides(LayerIndex(v[i][0], where), LayerIndex(v[i][1], where), false);
                }
            } else {
                throw std::runtime_error("unknown setting \"" + k + "\"");
            }
        }
    } catch (const std::exception& e) {
        Log::Error(fileName + ": " + e.what());
        return false;
    }
    out = s;
    return true;
}

}  // namespace Engine
