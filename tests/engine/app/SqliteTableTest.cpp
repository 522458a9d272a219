// Reading a table straight from an SQLite file (the browser's earlier preferences store): databases
// written by SQLite itself, damaged ones, and carrying a store over.
// Labels: outside-input
#include "engine/app/SqliteTable.h"

#include "engine/app/KeyValueFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {
using Rows = std::map<std::string, std::string>;

// Gives a test its own scratch folder. Make builds databases in it and Read hands their bytes to
// the code under test, so what SQLite wrote is compared with what the reader finds.
class SqliteTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so two tests of this class never share a
        // folder.
        dir = std::filesystem::temp_directory_path() /
              ("stretchcar-sqlite-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed leaves its folder behind; without this its old files, such as a
        // prefs.store, would be found by the new run.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A database as the browser's SQLite store wrote it (no write-ahead log), holding `rows`.
    std::string Make(const Rows& rows, int pageSize = 4096, bool wal = false) const {
        const auto file = dir / "made.sqlite";
        // A test may call Make several times. The tables are created without IF NOT EXISTS, so a
        // leftover file would make the setup fail.
        std::filesystem::remove(file);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // page_size must come first: it takes effect while the database is still empty, and cannot
        // be changed once WAL mode is on. The table "other" is created and filled before prefs, so
        // the reader has to find its table by name and not take the first one.
        const std::string setup = "PRAGMA page_size=" + std::to_string(pageSize) + ";" +
                                  (wal ? "PRAGMA journal_mode=WAL;" : "PRAGMA journal_mode=DELETE;") +
                                  "PRAGMA synchronous=OFF;"
                                  "CREATE TABLE other (a TEXT, b INTEGER);"
                                  "INSERT INTO other VALUES ('not', 1);"
                                  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
        EXPECT_EQ(sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // One transaction around the inserts; otherwise SQLite would commit each row by itself,
        // which is slow for hundreds of rows.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO prefs(key, value) VALUES(?1, ?2)", -1, &st, nullptr);
        for (const auto& [k, v] : rows) {
            // Parameters count from 1. The length is passed, so the text needs no terminator, and
            // SQLITE_TRANSIENT makes SQLite copy the bytes. An empty string still has a non-null
            // data(), so it is stored as empty text and not as NULL, which the columns refuse.
            sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(st);
        }
        // Must come before the close: with a statement still open sqlite3_close refuses and the
        // file stays in use. In WAL mode closing the last connection also folds the log into the
        // main file, so the bytes read below are complete, while their header still marks the
        // database as WAL.
        sqlite3_finalize(st);
        EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static Rows Read(const std::string& database) {
        auto got = Engine::SqliteTable::ReadTwoColumns(database, "prefs");
        EXPECT_EQ(got.error, "");
        // The map sorts by key, so the comparison does not depend on the order in which the rows
        // were read.
        return Rows(got.rows.begin(), got.rows.end());
    }
    std::filesystem::path dir;
};
}  // namespace

TEST_F(SqliteTableTest, ReadsWhatSqliteWrote) {
    Rows few = {{"Main_Data?tag=GameData", "eyJzdGFnZSI6M30="}, {"empty", ""}, {"ü key", "välue\n\t"}};
    Rows large = few;
    large["one overflow page"] = std::string(5000, 'o');
    large["many overflow pages"] = std::string(200000, 'm');
    // A leaf of a 4096-byte page keeps at most 4061 bytes of a row to itself. This value with its
    // 16-byte key and the record header comes to 4082, so it just spills onto an overflow page.
    large["just over a page"] = std::string(4062, 'j');
    Rows many;
    // Values grow from 0 to 4193 bytes, about 1.26 million in all. That is far more than one leaf
    // holds, so the reader has to go down through interior pages.
    for (int i = 0; i < 600; ++i) many["key " + std::to_string(i)] = std::string(static_cast<std::size_t>(i * 7), 'v');
    // The rows are held by reference. The temporary made by {} for "no rows" lives as long as the
    // array, because brace initialisation of an aggregate extends its life.
    const struct {
        const char* what;
        const Rows& rows;
        int pageSize;
    } cases[] = {
        {"a few rows", few, 4096},  {"no rows", {}, 4096},         {"rows over overflow pages", large, 4096},
        {"a deep tree", many, 4096}, {"small pages", many, 512}, {"the largest pages", large, 65536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(Make(c.rows, c.pageSize)), c.rows);
    }
}

TEST_F(SqliteTableTest, ADamagedDatabaseGivesAnErrorNeverACrash) {
    // The 9000-byte value on 512-byte pages makes a chain of overflow pages, so the damage below
    // also hits the links between them.
    const std::string good = Make({{"a", "1"}, {"b", std::string(9000, 'b')}}, 512);
    const struct {
        const char* what;
        std::string file;
        std::string table;
    } cases[] = {
        {"not a database", std::string(8192, '\x5a'), "prefs"},
        {"empty", "", "prefs"},
        {"cut short", good.substr(0, good.size() / 2), "prefs"},
        {"only the header", good.substr(0, 100), "prefs"},
        {"no such table", good, "settings"},
        {"a write-ahead log", Make({{"a", "1"}}, 4096, true), "prefs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = Engine::SqliteTable::ReadTwoColumns(c.file, c.table);
        EXPECT_NE(got.error, "");
        // An error comes with no rows at all, so a caller cannot mistake half a table for a whole
        // one.
        EXPECT_TRUE(got.rows.empty());
    }
    // Every byte of a small database overwritten in turn: read or refused, never out of bounds.
    std::size_t refused = 0;
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (char b : {'\x00', '\xff'}) {
            std::string damaged = good;
            damaged[at] = b;
            // Not checked byte by byte, since a hit inside the text of a value still reads well.
            // Getting through the loop is the test; the count adds 1 for each refusal.
            refused += !Engine::SqliteTable::ReadTwoColumns(damaged, "prefs").error.empty();
        }
    }
    // Shows that the loop did reach the reader's checks, and did not just read 2 times good.size()
    // databases without complaint.
    EXPECT_GT(refused, 0u);
}

TEST_F(SqliteTableTest, CarryOverMovesTheRowsOnceAndKeepsNewerKeys) {
    const auto old = dir / "prefs.sqlite";
    { std::ofstream(old, std::ios::binary) << Make({{"backup", "from sqlite"}, {"newer", "old value"}}); }
    // The store already holds "newer" when the old file, with its own "newer", is carried over;
    // "backup" is in the old file alone.
    Engine::KeyValueFile store(dir / "prefs.store");
    ASSERT_TRUE(store.Set("newer", "new value"));
    Engine::SqliteTable::CarryOver(old, "prefs", store);
    EXPECT_EQ(store.Get("backup"), "from sqlite");
    EXPECT_EQ(store.Get("newer"), "new value");
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite.moved"));
    // A second KeyValueFile on the same path has to load the file, so this sees what was saved and
    // not what the first object holds in memory.
    EXPECT_EQ(Engine::KeyValueFile(dir / "prefs.store").Get("backup"), "from sqlite") << "on disk";

    // Once only: a store written since keeps its value even if an old file turns up again.
    ASSERT_TRUE(store.Set("backup", "since"));
    // The first call renamed the old file, so this one finds nothing at that path and must leave
    // the store as it is.
    Engine::SqliteTable::CarryOver(old, "prefs", store);
    EXPECT_EQ(store.Get("backup"), "since");

    // An unreadable one is kept aside too, and the store is untouched.
    { std::ofstream(old, std::ios::binary) << std::string(4096, '\x5a'); }
    // Clears the file set aside by the first call, so the size checked below can only be that of
    // the unreadable one.
    std::filesystem::remove(dir / "prefs.sqlite.moved");
    Engine::SqliteTable::CarryOver(old, "prefs", store);
    EXPECT_EQ(store.Get("backup"), "since");
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.sqlite.moved"), 4096u);
}
