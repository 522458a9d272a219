// TavikStorageManager: the storage layer under all persistent data. Each storage file in the persistent
// data folder holds a list of tagged data sets, each data set one value (string, float or bool) kept as
// JSON text; callers address a value by file and tag. A file is read once and cached (by its path, so per data folder);
// every save rewrites the whole file atomically. Beside the files, a string can be kept as a backup
// copy in the preferences store under the key "{file}?tag={tag}".
// Main thread only: the cache has no locking.
#pragma once
#include "persistence/Serialization.h"
#include "persistence/TavikStorageFilename.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tavik {

class TavikStorageManager {
public:
    static constexpr const char* FileExtension = ".tavik";

    // One tagged value of a storage file: `data` is the JSON text of a Serialization<T> holding just
    // the value ({"target":[value]}).
    class DataSet {
    public:
        std::string tag;
        std::string data;

        template <StorageValue T>
        static DataSet CreateInstance(const std::string& tag, const T& value) {
            DataSet d;
            d.Save(tag, value);
            return d;
        }
        // Sets the tag and the value. A value that cannot be stored throws and leaves the data set as
        // it was.
        template <StorageValue T>
        void Save(const std::string& newTag, const T& value) {
            std::string text = Serialization<T>(std::vector<T>{value}).ToJson();
            tag = newTag;
            data = std::move(text);
        }
        // Element 0 of the stored list; text that is not such a list of T throws.
        template <StorageValue T>
        T Load() const {
            auto list = Serialization<T>::FromJson(ParseJson(data)).ToList();
            if (list.empty()) throw std::invalid_argument("storage: data set \"" + tag + "\" holds no value");
            return list.front();
        }
    };

    static std::filesystem::path ToPath(TavikStorageFilename filename);
    // The file is on disk.
    static bool Exists(TavikStorageFilename filename);
    // The file's cached list holds a data set with `tag`. The first access to a file that cannot be
    // read throws for Main_Data (once: the file then counts as empty for the rest of the process).
    static bool Exists(TavikStorageFilename filename, const std::string& tag);

    // The value of the first data set with `tag`; no such data set throws std::out_of_range.
    template <StorageValue T>
    static T Load(TavikStorageFilename filename, const std::string& tag) {
        const DataSet* d = LoadDataSet(filename, tag);
        if (!d) throw std::out_of_range("storage: no data set \"" + tag + "\" in " + ToString(filename));
        return d->Load<T>();
    }

    // The stored value when the tag exists, otherwise `defaultValue`. A data set whose text is damaged
    // (a hand-edited file) also gives `defaultValue`, with a warning: a bad setting never stops the game.
    template <StorageValue T>
    static T LoadOrDefault(TavikStorageFilename filename, const std::string& tag, T defaultValue) {
        if (!Exists(filename, tag)) return defaultValue;
        try {
            return Load<T>(filename, tag);
        } catch (const std::exception& e) {
            WarnDamagedValue(filename, tag, e);
            return defaultValue;
        }
    }

    // Sets the value of the first data set with `tag` (appending one when none has it), then writes the
    // whole file. Write errors reach the caller; the cache already holds the new value then.
    template <StorageValue T>
    static void Save(TavikStorageFilename filename, const std::string& tag, const T& value) {
        SaveList(filename, SaveDataSet(filename, tag, value));
    }

    // Removes the first data set with `tag` and writes the file; without such a data set nothing is
    // written.
    static void Remove(TavikStorageFilename filename, const std::string& tag);
    // Forgets every cached list; the next access reads the files again. Files are not touched.
    static void Reset();

    // The backup key "{file}?tag={tag}" of the preferences store.
    static std::string BackupKey(TavikStorageFilename filename, const std::string& tag);
    // Stores `value` under the backup key; the preferences store is on disk when this returns. A write
    // that fails throws StorageError.
    static void SaveBackup(TavikStorageFilename filename, const std::string& tag, const std::string& value);
    static bool ExistsBackup(TavikStorageFilename filename, const std::string& tag);
    // The string under the backup key, empty when there is none.
    static std::string LoadBackup(TavikStorageFilename filename, const std::string& tag);
    // Save<string> with its errors swallowed, then always SaveBackup (whose errors reach the caller).
    static void SaveAndBackup(TavikStorageFilename filename, const std::string& tag, const std::string& value);

    static std::string LoadRawString(TavikStorageFilename filename);
    // Replaces the file's text (atomically); the cached list is not changed.
    static void SaveRawString(TavikStorageFilename filename, const std::string& str);

    // For a disk-full error, obtains the message from `getDiskFullMessage`, logs it and swallows the
    // error; any other error is thrown again. Disk full: the platform error code modulo 65536 is 112 or
    // 39, or the code is ENOSPC or EDQUOT.
    static void IsDiskFull(std::exception_ptr ex, const std::function<std::string()>& getDiskFullMessage);
    static bool IsDiskFullCode(int code);

    // --- internal steps, public for the tools and the fuzz targets ---
    // The cached list of a file, read on first access (see Exists for errors).
    static std::vector<DataSet>& GetDataSetList(TavikStorageFilename filename);
    static const DataSet* LoadDataSet(TavikStorageFilename filename, const std::string& tag);
    static bool ExistsDataSet(TavikStorageFilename filename, const std::string& tag);
    template <StorageValue T>
    static std::vector<DataSet>& SaveDataSet(TavikStorageFilename filename, const std::string& tag, const T& value) {
        auto& list = GetDataSetList(filename);
        for (auto& d : list)
            if (d.tag == tag) {
                d.Save(tag, value);
                return list;
            }
        list.push_back(DataSet::CreateInstance(tag, value));
        return list;
    }
    static void SaveList(TavikStorageFilename filename, const std::vector<DataSet>& list);
    static std::vector<DataSet> LoadList(TavikStorageFilename filename);
    // The file text of a list: {"target":[{"tag":..,"data":..},...]}.
    static std::string SerializeList(const std::vector<DataSet>& list);
    // Parses a storage file's text; invalid JSON or a wrong structure throws.
    static std::vector<DataSet> ParseList(const std::string& text);
    // Parses JSON text, refusing nesting deeper than 64 levels (a damaged file must not exhaust the stack).
    static nlohmann::json ParseJson(const std::string& text);

private:
    static void WarnDamagedValue(TavikStorageFilename filename, const std::string& tag, const std::exception& e);
};

}  // namespace Tavik
