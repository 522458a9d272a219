// masterdata_tool: turns the hand-edited master tables (JSON arrays in content/masterdata/) into the
// ciphered assets the game loads (assets/MasterData/<Table>.txt). Every table is read with the game's
// own record readers and checked for the mistakes a designer makes by hand (unknown keys, duplicate or
// missing ids, an impossible way to get a skin, negative prices); any mistake stops the build with a
// message naming the file and the record. An asset is rewritten only when the table or the key
// changed, because each encryption draws a new IV and would otherwise change the committed files.
//
// Usage: masterdata_tool <source folder> <asset folder> [stamp file]
#include "persistence/AtomicFile.h"
#include "persistence/TextCipher.h"
#include "progression/MasterDataStore.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
using namespace Project::Game;
namespace fs = std::filesystem;

struct Problem {
    std::string text;
};

[[noreturn]] void Fail(const std::string& file, const std::string& what) { throw Problem{file + ": " + what}; }

void CheckKeys(const std::string& file, std::size_t row, const nlohmann::json& record, const std::set<std::string>& keys) {
    for (auto it = record.begin(); it != record.end(); ++it)
        if (!keys.count(it.key()))
            Fail(file, "record " + std::to_string(row) + " has the unknown key \"" + it.key() + "\"");
    if (!record.contains("_id")) Fail(file, "record " + std::to_string(row) + " has no \"_id\"");
}

template <class T>
std::vector<T> ReadTable(const std::string& file, const std::string& text, const std::set<std::string>& keys) {
    nlohmann::json array;
    try {
        array = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        Fail(file, std::string("invalid JSON: ") + e.what());
    }
    if (!array.is_array() || array.empty()) Fail(file, "the table must be a non-empty JSON array of records");
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_object()) Fail(file, "record " + std::to_string(i) + " is not an object");
        CheckKeys(file, i, array[i], keys);
    }
    try {
        return MyLib::BaseMasterDataStore::JsonToList<T>(text);
    } catch (const std::exception& e) {
        Fail(file, e.what());
    }
}

template <class T>
void CheckIds(const std::string& file, const std::vector<T>& rows, bool contiguousFromOne) {
    std::set<int32_t> seen;
    for (const auto& r : rows) {
        if (r.Id() < 1) Fail(file, "id " + std::to_string(r.Id()) + " is below 1");
        if (!seen.insert(r.Id()).second) Fail(file, "id " + std::to_string(r.Id()) + " appears twice");
    }
    if (contiguousFromOne && (*seen.begin() != 1 || *seen.rbegin() != static_cast<int32_t>(seen.size())))
        Fail(file, "ids must run from 1 without gaps (they are levels or stage numbers)");
}

void CheckStages(const std::string& file, const std::vector<StageMasterData>& rows) {
    CheckIds(file, rows, true);
    for (const auto& r : rows)
        if (r.TemplateName().empty()) Fail(file, "stage " + std::to_string(r.Id()) + " has no template name");
}

void CheckSkins(const std::string& file, const std::vector<SkinMasterData>& rows) {
    CheckIds(file, rows, false);
    bool hasFirst = false;
    for (const auto& r : rows) {
        std::string id = "skin " + std::to_string(r.Id());
        if (r.Id() == 1) hasFirst = true;
        if (r.TemplateName().empty()) Fail(file, id + " has no template name");
        auto type = static_cast<int32_t>(r.HowToGetType());
        if (type < 0 || type > 2) Fail(file, id + " has the unknown way to get " + std::to_string(type));
        if (r.Cost() < 0) Fail(file, id + " has a negative cost");
        if (r.HowToGetType() == SkinGetType::Buy && r.Cost() == 0) Fail(file, id + " is bought but costs nothing");
        if (r.Power() < 0) Fail(file, id + " has a negative power");
    }
    if (!hasFirst) Fail(file, "skin 1, which every player owns, is missing");
}

template <class T>
void CheckUpgrades(const std::string& file, const std::vector<T>& rows) {
    CheckIds(file, rows, true);
    int32_t previous = 0;
    for (const auto& r : rows) {
        if (r.Cost() < 0) Fail(file, "level " + std::to_string(r.Id()) + " has a negative cost");
        if (r.Cost() < previous) Fail(file, "level " + std::to_string(r.Id()) + " is cheaper than the level before");
        previous = r.Cost();
    }
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path.string(), "cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes the asset unless it already decrypts (with this build's key) to the same text.
bool WriteAsset(const fs::path& asset, const std::string& plain) {
    std::error_code ec;
    if (fs::exists(asset, ec)) {
        try {
            if (MyLib::TextCipher::Decrypt(ReadFile(asset)) == plain) return false;
        } catch (const std::exception&) {
            // another key or a damaged asset: write it anew
        }
    }
    Tavik::AtomicFile::Write(asset, MyLib::TextCipher::Encrypt(plain));
    return true;
}

struct Table {
    const char* name;
    void (*check)(const std::string& file, const std::string& text);
};

const Table kTables[] = {
    {"StageData", [](const std::string& f, const std::string& t) { CheckStages(f, ReadTable<StageMasterData>(f, t, {"_id", "_pf"})); }},
    {"SkinData", [](const std::string& f, const std::string& t) {
         CheckSkins(f, ReadTable<SkinMasterData>(f, t, {"_id", "_pf", "_gt", "_cst", "_pw"}));
     }},
    {"UpgradePowerData", [](const std::string& f, const std::string& t) {
         CheckUpgrades(f, ReadTable<UpgradePowerMasterData>(f, t, {"_id", "_cst", "_pw"}));
     }},
    {"UpgradeIncomeData", [](const std::string& f, const std::string& t) {
         CheckUpgrades(f, ReadTable<UpgradeIncomeMasterData>(f, t, {"_id", "_cst", "_ic"}));
     }},
};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: masterdata_tool <source folder> <asset folder> [stamp file]\n";
        return 2;
    }
    const fs::path source = argv[1], output = argv[2];
    try {
        std::vector<std::pair<fs::path, std::string>> assets;
        for (const auto& table : kTables) {
            fs::path file = source / (std::string(table.name) + ".json");
            std::string text = ReadFile(file);
            table.check(file.string(), text);
            // The asset holds the table as compact JSON, keys in the order the designer wrote them.
            assets.emplace_back(output / (std::string(table.name) + ".txt"), nlohmann::ordered_json::parse(text).dump());
        }
        fs::create_directories(output);
        for (const auto& [asset, plain] : assets)
            if (WriteAsset(asset, plain)) std::cout << "masterdata: wrote " << asset.string() << "\n";
        if (argc > 3) {
            std::ofstream stamp(argv[3]);
            stamp << "ok\n";
        }
    } catch (const Problem& p) {
        std::cerr << "masterdata: error: " << p.text << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "masterdata: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
