// Preferences: the durable string preferences store (key → text). Every write is on disk before the
// call returns, and a crash never leaves the store half written. On the desktop it is an SQLite
// database in WAL mode with full synchronisation, one row per key (PreferencesDesktop.cpp). In the
// browser, where a write is durable once the data folder is copied to IndexedDB, it is a file of the
// folder replaced whole at every write (a KeyValueFile, PreferencesWeb.cpp): SQLite would be a third of
// the program a phone downloads, for a handful of keys.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace Engine {

class KeyValueFile;

class Preferences {
public:
    // Opens (creating when missing) the store at `file`. A store that cannot be opened is logged once
    // and behaves as an empty store whose writes fail. A damaged one (not a database any more, or
    // corrupt) reads as empty too; the next write moves it aside, kept as
    // "<file>.damaged-YYYYMMDD-HHMMSS", and starts a fresh store in its place.
    // In the browser the SQLite store that earlier versions kept in the same folder ("prefs.sqlite")
    // is carried over once, then kept beside as "prefs.sqlite.moved".
    explicit Preferences(const std::filesystem::path& file);
    // The store's file name in the data folder: "prefs.sqlite" on the desktop, "prefs.store" in the
    // browser.
    static const char* FileName();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool IsOpen() const;
    std::optional<std::string> GetString(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback) const;
    bool HasKey(const std::string& key) const;
    // Whether the store was found damaged and not yet replaced.
    bool IsDamaged() const;
    // Returns false (and logs a warning) when the write did not reach the disk.
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    // Whether a write is on the disk before it returns (the default). Off only to measure what that
    // costs; a store left non-durable can lose its last writes in a power cut.
    bool SetDurable(bool durable);

private:
    // The desktop's SQLite store.
    void Open();
    bool Exec(const char* sql, const std::string* a, const std::string* b);
    bool ExecOnce(const char* sql, const std::string* a, const std::string* b);
    // Moves a damaged store aside and opens a fresh one; false when that failed.
    bool Repair();
    void NoteDamage(int code) const;
    sqlite3* db = nullptr;
    // The browser's file.
    std::unique_ptr<KeyValueFile> file;
    std::filesystem::path path;
    mutable bool damaged = false;
};

}  // namespace Engine
