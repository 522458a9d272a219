/*
 * Fills a static table on the first Get and answers from it afterwards, until Reset empties it and
 * the next Get reads again.
 */
#include "progression/SkinNames.h"

#include "engine/app/Log.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>

namespace Project::Game {

namespace {
constexpr const char* kAddress = "Cars/Names.json";
std::optional<std::map<std::string, std::string>>& Table() {
    static std::optional<std::map<std::string, std::string>> table;
    return table;
}
}  // namespace

std::string SkinNames::Get(const std::string& templateName) {
    auto& table = Table();
    if (!table) {
        // The table exists before reading starts, so a failed read leaves it empty and is not
        // repeated at each call.
        table.emplace();
        if (auto text = Engine::Assets::Load<Engine::TextAsset>(kAddress)) {
            // With exceptions off, bad syntax gives a discarded value, which is no object and so
            // reaches the same error as a wrong shape.
            const auto json = nlohmann::json::parse(text->text, nullptr, false);
            if (!json.is_object()) Engine::Log::Error(std::string(kAddress) + ": not an object of names");
            else
                for (const auto& [key, value] : json.items())
                    if (value.is_string()) (*table)[key] = value.get<std::string>();
                    else Engine::Log::Error(std::string(kAddress) + ": the name of \"" + key + "\" is not a text");
        }
    }
    auto it = table->find(templateName);
    return it != table->end() ? it->second : templateName;
}

void SkinNames::Reset() { Table().reset(); }

}  // namespace Project::Game
