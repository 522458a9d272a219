/*
 * Stores string pairs in a single SQLite table through one connection held for the object's
 * lifetime. Reads prepare, step and finalize their own statement, while writes share Exec, which
 * does the same and logs failures. If opening or setup fails, the handle stays null: reads then
 * find nothing and writes return false.
 */
#include "engine/app/Preferences.h"

#include "engine/app/Log.h"

#include <sqlite3.h>

namespace Engine {

Preferences::Preferences(const std::filesystem::path& file) : path(file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        Log::Warning("preferences: cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        if (db) sqlite3_close(db);
        db = nullptr;
        return;
    }
    // Set before the setup statements, so they too wait up to 2 seconds for another connection's
    // lock.
    sqlite3_busy_timeout(db, 2000);
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
    char* err = nullptr;
    if (sqlite3_exec(db, setup, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Warning("preferences: " + file.string() + " is not usable (" + (err ? err : "?") + ")");
        sqlite3_free(err);
        sqlite3_close(db);
        db = nullptr;
    }
}

Preferences::~Preferences() {
    if (db) sqlite3_close(db);
}

std::optional<std::string> Preferences::GetString(const std::string& key) const {
    if (!db) return std::nullopt;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key=?1", -1, &st, nullptr) != SQLITE_OK) return std::nullopt;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> out;
    // A missing key and a failed step both end as nullopt.
    if (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Asked after the text, so the length is that of the UTF-8 form; using it keeps zero bytes
        // inside a value. The copy is made before finalize, which frees the text.
        int n = sqlite3_column_bytes(st, 0);
        out = std::string(text ? text : "", static_cast<size_t>(n));
    }
    sqlite3_finalize(st);
    return out;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto v = GetString(key);
    return v ? *v : fallback;
}

bool Preferences::HasKey(const std::string& key) const { return GetString(key).has_value(); }

// `a` and `b` fill ?1 and ?2; null leaves that parameter unbound, for statements that don't use
// it.
bool Preferences::Exec(const char* sql, const std::string* a, const std::string* b) {
    if (!db) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        Log::Warning(std::string("preferences: ") + sqlite3_errmsg(db));
        return false;
    }
    if (a) sqlite3_bind_text(st, 1, a->data(), static_cast<int>(a->size()), SQLITE_TRANSIENT);
    if (b) sqlite3_bind_text(st, 2, b->data(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    // These statements return no rows, so success is SQLITE_DONE. Deleting a key that isn't there
    // also counts as success.
    if (rc != SQLITE_DONE) {
        Log::Warning("preferences: write to " + path.string() + " failed: " + sqlite3_errmsg(db));
        return false;
    }
    return true;
}

bool Preferences::SetString(const std::string& key, const std::string& value) {
    return Exec("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value", &key,
                &value);
}

bool Preferences::DeleteKey(const std::string& key) { return Exec("DELETE FROM prefs WHERE key=?1", &key, nullptr); }

bool Preferences::SetDurable(bool durable) {
    if (!db) return false;
    // The setting belongs to this connection and isn't stored in the database; the constructor
    // sets FULL again at each opening.
    return sqlite3_exec(db, durable ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

bool Preferences::DeleteAll() { return Exec("DELETE FROM prefs", nullptr, nullptr); }

}  // namespace Engine
