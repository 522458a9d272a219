/*
 * Keeps tagged values in one JSON file per storage name, working on a cached list that is loaded
 * on first access. Lookups and changes by tag go through GetDataSetList, which fills the cache
 * from disk through LoadList and ParseList; changes alter that cached list first and then pass it
 * whole to SaveList. Raw text access and the preferences backups bypass the cache. References and
 * pointers into a cached list are good only until that list changes or Reset clears the cache.
 */
#include "persistence/TavikStorageManager.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "persistence/AtomicFile.h"
#include "persistence/StorageError.h"

#include <cerrno>
#include <map>
#include <system_error>

namespace Tavik {
namespace {
// A std::map keeps its nodes in place, so a list reference handed out for one file survives the
// caching of another.
std::map<std::string, std::vector<TavikStorageManager::DataSet>>& DataSetDictionary() {
    static std::map<std::string, std::vector<TavikStorageManager::DataSet>> dictionary;
    return dictionary;
}

}  // namespace

nlohmann::json TavikStorageManager::ParseJson(const std::string& text) { return ParseJsonText(text); }

std::filesystem::path TavikStorageManager::ToPath(TavikStorageFilename filename) {
    return Engine::Application::persistentDataPath() / (ToString(filename) + FileExtension);
}

bool TavikStorageManager::Exists(TavikStorageFilename filename) {
    // With the error_code overload a failed status query yields false instead of throwing, so such
    // a file is treated as absent.
    std::error_code ec;
    return std::filesystem::exists(ToPath(filename), ec);
}

bool TavikStorageManager::Exists(TavikStorageFilename filename, const std::string& tag) {
    return ExistsDataSet(filename, tag);
}

std::vector<TavikStorageManager::DataSet>& TavikStorageManager::GetDataSetList(TavikStorageFilename filename) {
    // Cached by the file's whole path: a list read from one data folder is never served for another
    // (the folder can be set again, as every test does).
    const std::string key = ToString(filename);
    const std::string path = ToPath(filename).string();
    auto& dictionary = DataSetDictionary();
    if (auto it = dictionary.find(path); it != dictionary.end()) return it->second;
    try {
        std::vector<DataSet> list;
        // A missing file is cached as an empty list too, so a file put there later is not noticed
        // until Reset.
        if (Exists(filename)) list = LoadList(filename);
        return dictionary[path] = std::move(list);
    } catch (const std::exception& e) {
        // The empty entry is stored before the rethrow below, which is why only the first access
        // throws: the next call finds the entry and returns it without touching the disk.
        auto& empty = dictionary[path];
        empty.clear();
        if (filename == TavikStorageFilename::Settings_Data) {
            Engine::Log::Warning("storage: " + key + " is unreadable, settings use their defaults (" + e.what() + ")");
            return empty;
        }
        Engine::Log::Warning("storage: " + key + " is unreadable (" + e.what() + ")");
        throw;
    }
}

const TavikStorageManager::DataSet* TavikStorageManager::LoadDataSet(TavikStorageFilename filename,
                                                                     const std::string& tag) {
    // When a tag occurs twice the first one wins, matching SaveDataSet and Remove, so all three
    // act on the same data set.
    for (const auto& d : GetDataSetList(filename))
        if (d.tag == tag) return &d;
    return nullptr;
}

bool TavikStorageManager::ExistsDataSet(TavikStorageFilename filename, const std::string& tag) {
    return LoadDataSet(filename, tag) != nullptr;
}

void TavikStorageManager::Remove(TavikStorageFilename filename, const std::string& tag) {
    auto& list = GetDataSetList(filename);
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->tag == tag) {
            // Erasing invalidates the iterator, so the loop must end here. The cache has already
            // lost the data set if SaveList then throws.
            list.erase(it);
            SaveList(filename, list);
            return;
        }
}

void TavikStorageManager::Reset() { DataSetDictionary().clear(); }

std::string TavikStorageManager::SerializeList(const std::vector<DataSet>& list) {
    std::string out = "{\"target\":[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out.push_back(',');
        out += "{\"tag\":";
        JsonValue<std::string>::Append(out, list[i].tag);
        out += ",\"data\":";
        // The data is itself JSON text and is escaped once more as a string: a stored true is held
        // as {"target":[true]} and written as "{\"target\":[true]}".
        JsonValue<std::string>::Append(out, list[i].data);
        out.push_back('}');
    }
    out += "]}";
    return out;
}

std::vector<TavikStorageManager::DataSet> TavikStorageManager::ParseList(const std::string& text) {
    nlohmann::json j = ParseJson(text);
    if (!j.is_object()) throw std::invalid_argument("storage: the file is not a JSON object");
    auto it = j.find("target");
    if (it == j.end() || !it->is_array()) throw std::invalid_argument("storage: the file has no \"target\" list");
    std::vector<DataSet> list;
    list.reserve(it->size());
    for (const auto& e : *it) {
        if (!e.is_object()) throw std::invalid_argument("storage: a data set is not a JSON object");
        auto tag = e.find("tag");
        auto data = e.find("data");
        // Only the presence of both strings is checked. The inner text is parsed later by
        // DataSet::Load, so one damaged value does not make the whole file unreadable.
        if (tag == e.end() || !tag->is_string() || data == e.end() || !data->is_string())
            throw std::invalid_argument("storage: a data set lacks its \"tag\" or \"data\" text");
        list.push_back(DataSet{tag->get<std::string>(), data->get<std::string>()});
    }
    return list;
}

void TavikStorageManager::SaveList(TavikStorageFilename filename, const std::vector<DataSet>& list) {
    AtomicFile::Write(ToPath(filename), SerializeList(list));
}

std::vector<TavikStorageManager::DataSet> TavikStorageManager::LoadList(TavikStorageFilename filename) {
    return ParseList(AtomicFile::Read(ToPath(filename)));
}

std::string TavikStorageManager::BackupKey(TavikStorageFilename filename, const std::string& tag) {
    return ToString(filename) + "?tag=" + tag;
}

void TavikStorageManager::SaveBackup(TavikStorageFilename filename, const std::string& tag, const std::string& value) {
    auto& prefs = Engine::Application::PlayerPrefs();
    if (!prefs.SetString(BackupKey(filename, tag), value))
        throw StorageError("storage: the backup " + BackupKey(filename, tag) + " was not written", EIO);
}

bool TavikStorageManager::ExistsBackup(TavikStorageFilename filename, const std::string& tag) {
    return Engine::Application::PlayerPrefs().HasKey(BackupKey(filename, tag));
}

std::string TavikStorageManager::LoadBackup(TavikStorageFilename filename, const std::string& tag) {
    return Engine::Application::PlayerPrefs().GetString(BackupKey(filename, tag), "");
}

void TavikStorageManager::SaveAndBackup(TavikStorageFilename filename, const std::string& tag,
                                        const std::string& value) {
    // Any failure here, from reading the list to writing the file, is only logged, so that the
    // backup below is still attempted.
    try {
        Save<std::string>(filename, tag, value);
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("storage: ") + e.what());
    }
    SaveBackup(filename, tag, value);
}

std::string TavikStorageManager::LoadRawString(TavikStorageFilename filename) {
    return AtomicFile::Read(ToPath(filename));
}

void TavikStorageManager::SaveRawString(TavikStorageFilename filename, const std::string& str) {
    // A list cached earlier stays in use, and the next Save writes it over this text unless Reset
    // is called in between.
    AtomicFile::Write(ToPath(filename), str);
}

bool TavikStorageManager::IsDiskFullCode(int code) {
    // The unsigned cast keeps the remainder non-negative for negative codes: -2147024784 becomes
    // 2147942512, whose remainder is 112, whereas signed division would leave -65424.
    int low = static_cast<int>(static_cast<unsigned>(code) % 65536u);
    return low == 112 || low == 39 || code == ENOSPC || code == EDQUOT;
}

void TavikStorageManager::IsDiskFull(std::exception_ptr ex, const std::function<std::string()>& getDiskFullMessage) {
    if (!ex) return;
    int code = 0;
    try {
        std::rethrow_exception(ex);
    } catch (const StorageError& e) {
        code = e.Code();
    } catch (const std::system_error& e) {
        code = e.code().value();
    } catch (...) {
        // An exception of another type carries no code to judge, so it goes straight back to the
        // caller.
        std::rethrow_exception(ex);
    }
    // A StorageError with code 0 or EIO, such as the one from SaveBackup, is not a disk-full code
    // and is thrown again.
    if (!IsDiskFullCode(code)) std::rethrow_exception(ex);
    Engine::Log::Warning(getDiskFullMessage ? getDiskFullMessage() : std::string("storage: the disk is full"));
}

void TavikStorageManager::WarnDamagedValue(TavikStorageFilename filename, const std::string& tag,
                                           const std::exception& e) {
    Engine::Log::Warning("storage: \"" + tag + "\" in " + ToString(filename) + " is damaged, using its default (" +
                         e.what() + ")");
}

}  // namespace Tavik
