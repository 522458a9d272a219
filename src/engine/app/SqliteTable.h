// SqliteTable: reads the rows of one table straight from an SQLite database file, without SQLite:
// enough to carry a small store kept in SQLite over to another format. Only the committed content of
// the main file is read (a database in rollback-journal mode: a write-ahead log is not looked at).
// Every page, cell and record is bounds-checked: a damaged file gives an error, never a crash.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class KeyValueFile;
}

namespace Engine::SqliteTable {

struct Rows {
    // Each row's first two columns as bytes (text or blob; a number or NULL reads as empty).
    std::vector<std::pair<std::string, std::string>> rows;
    std::string error;  // when not empty, why the table could not be read (rows is then empty)
};

Rows ReadTwoColumns(const std::string& database, const std::string& table);

// Carries the rows of `table` (key, value) of the database file `database` over into `store`, once:
// keys the store already has are newer and stay. Then the database is renamed "<database>.moved"
// (also when it could not be read, said in the log: it is kept, never read again). Nothing happens
// when there is no such file; when the store cannot be written the file stays, to be tried again.
void CarryOver(const std::filesystem::path& database, const std::string& table, KeyValueFile& store);

}  // namespace Engine::SqliteTable
