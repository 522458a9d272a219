// Preferences in the browser: a KeyValueFile in the data folder, which the page keeps in IndexedDB.
#include "engine/app/KeyValueFile.h"
#include "engine/app/Preferences.h"
#include "engine/app/SqliteTable.h"

namespace Engine {

// Earlier versions kept the store in SQLite, in the same folder: its rows are carried over once.
// (SQLite ran there without a write-ahead log, and a rollback journal never reaches IndexedDB: the
// folder is copied between frames, never within a write, so the main file is all there is to read.)
Preferences::Preferences(const std::filesystem::path& at) : file(std::make_unique<KeyValueFile>(at)), path(at) {
    SqliteTable::CarryOver(at.parent_path() / "prefs.sqlite", "prefs", *file);
}

Preferences::~Preferences() = default;

const char* Preferences::FileName() { return "prefs.store"; }

bool Preferences::IsOpen() const { return true; }

bool Preferences::IsDamaged() const { return file->IsDamaged(); }

std::optional<std::string> Preferences::GetString(const std::string& key) const { return file->Get(key); }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    return file->Get(key).value_or(fallback);
}

bool Preferences::HasKey(const std::string& key) const { return file->Get(key).has_value(); }

bool Preferences::SetString(const std::string& key, const std::string& value) { return file->Set(key, value); }

bool Preferences::DeleteKey(const std::string& key) { return file->Delete(key); }

bool Preferences::DeleteAll() { return file->Clear(); }

bool Preferences::SetDurable(bool durable) {
    file->SetDurable(durable);
    return true;
}

}  // namespace Engine
