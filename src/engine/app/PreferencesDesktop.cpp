/*
 * Keeps string preferences in a one-table SQLite database and replaces that database when it turns
 * out to be damaged. Open prepares the connection; reads query it directly, while writes go
 * through Exec, which wraps the single attempt made by ExecOnce. Both sides share the damaged
 * flag: a read that meets corruption only sets it, and the next write moves the file aside and
 * starts an empty store. A null db means there is no usable connection, so GetString and ExecOnce
 * check it before they touch SQLite.
 */
#include "engine/app/Preferences.h"

#include "engine/app/KeyValueFile.h"
#include "engine/app/Log.h"

#include <sqlite3.h>

#include <ctime>

namespace Engine {

namespace {
// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff is 11, SQLITE_CORRUPT. A busy database or a full disk gives false, so such errors do not
// get the store replaced.
bool IsDamage(int code) {
    code &= 0xff;  // the primary result code
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Resolves to one second, so two repairs within a second get the same text; Repair adds a counter
// for that case.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}
}  // namespace

Preferences::Preferences(const std::filesystem::path& file) : path(file) { Open(); }

const char* Preferences::FileName() { return "prefs.sqlite"; }

bool Preferences::IsOpen() const { return db != nullptr; }

bool Preferences::IsDamaged() const { return damaged; }

// Logs only when the flag goes up, so repeated reads of a broken store give one warning.
void Preferences::NoteDamage(int code) const {
    if (!IsDamage(code) || damaged) return;
    damaged = true;
    Log::Warning("preferences: " + path.string() + " is damaged; the next write replaces it with a fresh store");
}

// Returns true only when a fresh, undamaged store is open. The old connection is closed first,
// since its file is about to be renamed.
bool Preferences::Repair() {
    if (db) sqlite3_close(db);
    db = nullptr;
    std::filesystem::path aside = path;
    aside += ".damaged-" + Timestamp();
    // A taken name gets a counter, "-2", then "-3", so the rename does not land on a store kept
    // earlier.
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = path;
        aside += ".damaged-" + Timestamp() + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log::Warning("preferences: cannot move the damaged " + path.string() + " aside: " + ec.message());
        // The file is still in its place, so it is opened again for whatever can be read. damaged
        // stays true, which makes the next write try the repair again.
        Open();
        return false;
    }
    // The journal files belong to the damaged database: they go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path from = path, to = aside;
        from += suffix;
        to += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, to, ignored);
    }
    Log::Warning("preferences: the damaged store is kept as " + aside.string() + "; a fresh one replaces it");
    // Cleared before Open, which can set the flag but never clears it: if the new store is damaged
    // too, the result below shows it.
    damaged = false;
    Open();
    return db != nullptr && !damaged;
}

void Preferences::Open() {
    const std::filesystem::path& file = path;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // A FIFO, a device or a socket in the store's place would block or feed endless bytes: damaged.
    const std::filesystem::file_status st = std::filesystem::status(file, ec);
    if (!ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
        Log::Warning("preferences: " + file.string() + " is not a regular file; the next write replaces it with a fresh store");
        damaged = true;
        db = nullptr;
        return;
    }
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite can return a handle even when opening fails. It holds the error text and code, so
        // both are read before it is closed.
        Log::Warning("preferences: cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
        if (db) NoteDamage(sqlite3_extended_errcode(db));
        if (db) sqlite3_close(db);
        db = nullptr;
        return;
    }
    sqlite3_busy_timeout(db, 2000);
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
    char* err = nullptr;
    // SQLite usually reads the file only when a statement needs it, so a file that is no database
    // tends to fail here, not at the open.
    if (sqlite3_exec(db, setup, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Warning("preferences: " + file.string() + " is not usable (" + (err ? err : "?") + ")");
        NoteDamage(sqlite3_extended_errcode(db));
        sqlite3_free(err);
        sqlite3_close(db);
        db = nullptr;
    }
}

Preferences::~Preferences() {
    if (db) sqlite3_close(db);
}

// An empty result means a missing key or a failed query alike.
std::optional<std::string> Preferences::GetString(const std::string& key) const {
    if (!db) return std::nullopt;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key=?1", -1, &st, nullptr) != SQLITE_OK) {
        NoteDamage(sqlite3_extended_errcode(db));
        return std::nullopt;
    }
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> out;
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) NoteDamage(sqlite3_extended_errcode(db));
    if (rc == SQLITE_ROW) {
        // The length comes from SQLite, so a value with zero bytes inside stays whole. The copy is
        // made before sqlite3_finalize, which frees the text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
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

// Only damage leads to a second attempt; any other failure returns false without a retry.
bool Preferences::Exec(const char* sql, const std::string* a, const std::string* b) {
    if (damaged && !Repair()) return false;
    if (ExecOnce(sql, a, b)) return true;
    // Found damaged by this very write: replace the store and write once more.
    return damaged && Repair() && ExecOnce(sql, a, b);
}

// `a` binds to ?1 and `b` to ?2; null skips the binding, for statements without that parameter.
bool Preferences::ExecOnce(const char* sql, const std::string* a, const std::string* b) {
    if (!db) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        Log::Warning(std::string("preferences: ") + sqlite3_errmsg(db));
        NoteDamage(sqlite3_extended_errcode(db));
        return false;
    }
    if (a) sqlite3_bind_text(st, 1, a->data(), static_cast<int>(a->size()), SQLITE_TRANSIENT);
    if (b) sqlite3_bind_text(st, 2, b->data(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        Log::Warning("preferences: write to " + path.string() + " failed: " + sqlite3_errmsg(db));
        NoteDamage(sqlite3_extended_errcode(db));
        return false;
    }
    return true;
}

bool Preferences::SetString(const std::string& key, const std::string& value) {
    return Exec("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value", &key,
                &value);
}

// Deleting a key that is not there also succeeds: the statement still ends with SQLITE_DONE.
bool Preferences::DeleteKey(const std::string& key) { return Exec("DELETE FROM prefs WHERE key=?1", &key, nullptr); }

bool Preferences::SetDurable(bool durable) {
    if (!db) return false;
    return sqlite3_exec(db, durable ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

bool Preferences::DeleteAll() { return Exec("DELETE FROM prefs", nullptr, nullptr); }

}  // namespace Engine
