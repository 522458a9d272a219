/*
 * Exercises saving and loading against real files, where one record is held twice: in a main file
 * and in a backup store. A record is turned into a string by GameDataToString, stored under the
 * tag "GameData", and read back by GameDataManager::GameData(), which loads on its first call and
 * then hands out the same shared object. Tests that alter a stored copy after a load therefore
 * call Relaunch before they look again. The usual pattern is to plant or damage one copy, load,
 * and see by the stage which copy was taken; some tests then save and check that both copies are
 * whole again.
 */
#include "PersistenceFixture.h"

#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "persistence/AtomicFile.h"
#include "persistence/StringExtensions.h"
#include "persistence/TextCipher.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>

using Project::Game::GameData;
using Project::Game::GameDataManager;
using Tavik::TavikStorageFilename;
using Tavik::TavikStorageManager;

namespace {
constexpr auto Main = TavikStorageFilename::Main_Data;

// Builds a valid stored string without touching the shared record. The stage decides which copy
// wins a load; the coins only mark which copy it was.
std::string SaveStringAtStage(int stage, int coin = 0) {
    GameData d = GameDataManager::CreateData();
    d.stage = stage;
    d.coin = coin;
    return GameDataManager::GameDataToString(d);
}
}  // namespace

// The two store helpers each write one copy directly, unlike SaveGameData, which writes both. That
// is how a test makes the copies differ or plants a string that is no record.
class GameDataManagerTest : public PersistenceFixture {
protected:
    void StoreMain(const std::string& str) { TavikStorageManager::Save<std::string>(Main, "GameData", str); }
    void StoreBackup(const std::string& str) { TavikStorageManager::SaveBackup(Main, "GameData", str); }
    Engine::LogCapture log;  // the fall-backs warn; keep the test output quiet
};

TEST_F(GameDataManagerTest, NoSaveAnywhereGivesANewRecordOfThisVersion) {
    // Both questions come before the first GameData() call, because that call loads and would
    // change the first answer.
    EXPECT_FALSE(GameDataManager::IsLoaded());
    EXPECT_FALSE(GameDataManager::ExistsGameData());
    GameData& d = GameDataManager::GameData();
    EXPECT_TRUE(GameDataManager::IsLoaded());
    EXPECT_EQ(d.lastPlayedVersion, Engine::Application::version());
    EXPECT_EQ(d.skinIdList, std::vector<int32_t>{1});
    EXPECT_EQ(d.stage, 1);
    EXPECT_EQ(&GameDataManager::GameData(), &d);  // loaded once, then shared
    EXPECT_FALSE(TavikStorageManager::Exists(Main));  // loading writes nothing
}

// A fresh save further on (the command line's --stage-number) is a new player's record: it owns the
// first car, in the cache and once loaded again, so the gauge's first win is the second car.
TEST_F(GameDataManagerTest, ANewGameAtAStageOwnsTheFirstCarLikeALoadedRecord) {
    // A stored record at stage 9 would beat stage 5 under the later-stage rule. Reading 5 after
    // the relaunch thus proves that StartNewGame has replaced the stored copy and not just the
    // shared record.
    StoreMain(SaveStringAtStage(9, 500));
    GameData& started = GameDataManager::StartNewGame(5);
    EXPECT_EQ(&started, &GameDataManager::GameData());
    EXPECT_EQ(started.stage, 5);
    EXPECT_EQ(started.coin, 0);
    EXPECT_EQ(started.skinIdList, std::vector<int32_t>{1});
    EXPECT_TRUE(started.newSkinIdList.empty());
    Relaunch();
    EXPECT_EQ(GameDataManager::GameData().stage, 5);
    EXPECT_EQ(GameDataManager::GameData().skinIdList, std::vector<int32_t>{1});
}

// The stage held by each copy, and the stage the load must come up with.
struct Copies {
    int mainStage, backupStage, expected;
};

// The fixture already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add that base a second time.
class MainAgainstBackup : public GameDataManagerTest, public testing::WithParamInterface<Copies> {};

TEST_P(MainAgainstBackup, TheLaterStageWinsAndTheMainOnATie) {
    // Coin 1 marks the main copy and coin 2 the backup. At 15 against 15 the stage cannot tell
    // them apart, and only the coins show that the main copy was taken.
    StoreMain(SaveStringAtStage(GetParam().mainStage, 1));
    StoreBackup(SaveStringAtStage(GetParam().backupStage, 2));
    Relaunch();
    GameData& d = GameDataManager::GameData();
    EXPECT_EQ(d.stage, GetParam().expected);
    EXPECT_EQ(d.coin, GetParam().mainStage >= GetParam().backupStage ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainAgainstBackup,
                         testing::Values(Copies{12, 15, 15}, Copies{15, 12, 15}, Copies{15, 15, 15}));

TEST_F(GameDataManagerTest, MainWithoutBackupIsComparedWithANewRecord) {
    // A new record starts at stage 1, so the stored stage 4 is the later one and wins.
    StoreMain(SaveStringAtStage(4));
    Relaunch();
    EXPECT_EQ(GameDataManager::GameData().stage, 4);
}

TEST_F(GameDataManagerTest, UnreadableMainRecordFallsBackToTheBackup) {
    StoreBackup(SaveStringAtStage(9));
    // The backup is stored once for all rounds: loading does not write, so it is still there after
    // each relaunch.
    for (const std::string bad : {"not base64 at all!", "QUJD", ""}) {
        StoreMain(bad);
        Relaunch();
        EXPECT_EQ(GameDataManager::GameData().stage, 9) << bad;
    }
    // This one decrypts properly and fails only afterwards, when the XML inside turns out to be
    // cut off.
    StoreMain(MyLib::TextCipher::Encrypt("<GameData><broken"));
    Relaunch();
    EXPECT_EQ(GameDataManager::GameData().stage, 9);
}

TEST_F(GameDataManagerTest, BrokenMainFileFallsBackAndTheNextSaveRewritesItWhole) {
    // The JSON breaks off after a complete entry with another tag. Nothing has been loaded yet in
    // this test, so no Relaunch is needed before the first read.
    WriteFile(Main, R"({"target":[{"tag":"Other","data":"x"},)");
    StoreBackup(SaveStringAtStage(6));
    GameData& d = GameDataManager::GameData();
    EXPECT_EQ(d.stage, 6);
    d.stage = 7;
    GameDataManager::SaveGameData();
    auto list = TavikStorageManager::ParseList(ReadFile(Main));
    // One entry only: the rewritten file holds the game's record, and "Other" from the broken list
    // is not carried over.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].tag, "GameData");
    Relaunch();
    EXPECT_EQ(GameDataManager::GameData().stage, 7);
}

TEST_F(GameDataManagerTest, BothCopiesDamagedGiveANewRecordAndKeepTheBackupUntilTheNextSave) {
    StoreMain("garbage");
    StoreBackup("also garbage");
    // Existence is about something being stored, not about it being readable, so two damaged
    // copies still count.
    EXPECT_TRUE(GameDataManager::ExistsGameData());
    EXPECT_EQ(GameDataManager::GameData().stage, 1);
    // The load gave a new record at stage 1 but left both stored strings as they were; only a save
    // replaces them.
    EXPECT_EQ(TavikStorageManager::LoadBackup(Main, "GameData"), "also garbage");
    EXPECT_EQ(TavikStorageManager::Load<std::string>(Main, "GameData"), "garbage");
}

TEST_F(GameDataManagerTest, SaveWritesTheSameStringToBothCopies) {
    std::vector<nlohmann::ordered_json> events;
    // The listener writes into a local vector by reference, so the previous one is put back before
    // the vector goes out of scope.
    auto previous = Engine::EventLog::SetListener([&](const nlohmann::ordered_json& e) { events.push_back(e); });
    GameData& d = GameDataManager::GameData();
    d.coin = 120;
    d.AddSkin(4);
    GameDataManager::SaveGameData();
    Engine::EventLog::SetListener(previous);

    std::string mainCopy = TavikStorageManager::Load<std::string>(Main, "GameData");
    EXPECT_EQ(mainCopy, TavikStorageManager::LoadBackup(Main, "GameData"));
    Relaunch();
    GameData& back = GameDataManager::GameData();
    EXPECT_EQ(back.coin, 120);
    EXPECT_EQ(back.skinIdList, (std::vector<int32_t>{1, 4}));
    // AddSkin enters the car in both lists; car 1, owned from the start, is not among the new
    // ones.
    EXPECT_EQ(back.newSkinIdList, std::vector<int32_t>{4});
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "save");
    EXPECT_EQ(events.back()["main"], true);
    EXPECT_EQ(events.back()["backup"], true);
}

TEST_F(GameDataManagerTest, AMainFileThatCannotBeWrittenStillGetsTheNewestBackup) {
    GameData& d = GameDataManager::GameData();
    d.stage = 3;
    GameDataManager::SaveGameData();
    // A folder under the temporary file's name makes writing the main file fail. The main copy
    // stays at stage 3 while the backup still receives stage 4.
    std::filesystem::create_directory(dir / "Main_Data.tavik.tmp");
    d.stage = 4;
    EXPECT_NO_THROW(GameDataManager::SaveGameData());
    Relaunch();
    EXPECT_EQ(GameDataManager::GameData().stage, 4);  // from the backup: it reached the later stage
}

TEST_F(GameDataManagerTest, ADamagedBackupStoreIsKeptAsideAndTheNextSaveWritesBothCopies) {
    GameData& d = GameDataManager::GameData();
    d.stage = 3;
    GameDataManager::SaveGameData();
    // The backup database is overwritten with rubbish while the game is not running.
    Engine::Application::SetPersistentDataPath(dir / "elsewhere");
    const std::string store = Engine::Preferences::FileName();
    // SQLite keeps recent changes in the -wal file and could bring pages back from it, so both
    // side files go before the database is overwritten. The data path points elsewhere meanwhile
    // and returns before the relaunch.
    std::filesystem::remove(dir / (store + "-wal"));
    std::filesystem::remove(dir / (store + "-shm"));
    { std::ofstream(dir / store, std::ios::binary | std::ios::trunc) << std::string(8192, '\x5a'); }
    Engine::Application::SetPersistentDataPath(dir);
    Relaunch();

    std::vector<nlohmann::ordered_json> events;
    auto previous = Engine::EventLog::SetListener([&](const nlohmann::ordered_json& e) { events.push_back(e); });
    EXPECT_EQ(GameDataManager::GameData().stage, 3) << "the main copy still holds the record";
    GameDataManager::GameData().stage = 4;
    GameDataManager::SaveGameData();
    Engine::EventLog::SetListener(previous);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["backup"], true) << "the save after the damage writes the backup again";

    std::vector<std::filesystem::path> kept;
    // A match at position 0 means the name starts with the store's name and ".damaged-"; the rest
    // of the name is left open.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(store + ".damaged-", 0) == 0) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u) << "the damaged store is kept, named with the date";
    // 8192 is the number of rubbish bytes written above, so the file was set aside whole.
    EXPECT_EQ(std::filesystem::file_size(kept[0]), 8192u);

    Relaunch();
    EXPECT_EQ(TavikStorageManager::LoadBackup(Main, "GameData"), TavikStorageManager::Load<std::string>(Main, "GameData"));
    // With the main copy spoilt, stage 4 can only come from the new backup store, which shows that
    // it can be read and not merely that the save reported success.
    WriteFile(Main, "garbage");  // the backup alone now carries the record
    Relaunch();
    EXPECT_EQ(GameDataManager::GameData().stage, 4);
}

TEST_F(GameDataManagerTest, ExportAndImport) {
    GameData& d = GameDataManager::GameData();
    d.coin = 77;
    d.AddSkin(6);
    std::string exported = GameDataManager::GetGameDataString();
    // A copy by value. d refers to the shared record, so setting its coins to 0 below must not
    // change what the import is compared with.
    GameData copy = d;

    d.coin = 0;
    EXPECT_TRUE(GameDataManager::OverWriteGameData(exported));
    EXPECT_EQ(GameDataManager::GameData(), copy);

    GameDataManager::GameData().coin = 5;
    EXPECT_FALSE(GameDataManager::OverWriteGameData("a random string"));
    // The first string is no encrypted text; this one decrypts but holds another root element.
    // Both are refused, and the 5 coins show that a refused import leaves the record alone.
    EXPECT_FALSE(GameDataManager::OverWriteGameData(MyLib::TextCipher::Encrypt("<Other/>")));
    EXPECT_EQ(GameDataManager::GameData().coin, 5);
}

TEST_F(GameDataManagerTest, TheLastPlayedVersionFollowsTheRunningBuild) {
    struct Case {
        std::optional<std::string> stored;
    };
    // An unusable version must not cost the player the record: with letters, an empty piece, a
    // number too big for an int or no version at all, stage 5 is still loaded and the version
    // becomes the running one.
    for (Case c : {Case{"0.9.0"}, Case{Engine::Application::version()}, Case{"not a version"}, Case{"1..2"},
                   Case{"99999999999.0.0"}, Case{std::nullopt}, Case{""}}) {
        GameData d = GameDataManager::CreateData();
        d.stage = 5;
        d.lastPlayedVersion = c.stored;
        StoreMain(GameDataManager::GameDataToString(d));
        Relaunch();
        GameData& loaded = GameDataManager::GameData();
        EXPECT_EQ(loaded.stage, 5) << c.stored.value_or("(absent)");
        EXPECT_EQ(loaded.lastPlayedVersion, Engine::Application::version());
    }
}

TEST(CompareVersionTest, PiecesCompareAsNumbers) {
    using MyLib::StringExtensions;
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Compared as text, "1.10.0" would come before "1.9.0"; as numbers 10 is greater than 9.
    // Leading zeros do not count either, so "1.02.0" equals "1.2.0".
    for (Case c : {Case{"1.2.3", "1.2.3", 0}, Case{"1.3.0", "1.2.9", 1}, Case{"1.10.0", "1.9.0", 1},
                   Case{"1.2.0", "1.10.0", -1}, Case{"1.02.0", "1.2.0", 0}, Case{"2", "10", -1}}) {
        int r = StringExtensions::CompareVersion(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because its size varies with the pieces compared.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    // When the shared pieces are equal, the version with fewer pieces ranks higher, by 1.
    EXPECT_EQ(StringExtensions::CompareVersion("1.2", "1.2.0"), 1);
    EXPECT_EQ(StringExtensions::CompareVersion("1.2.0", "1.2"), -1);
    // The result is the difference of the first pieces that differ, here 5 - 2 = 3.
    EXPECT_EQ(StringExtensions::CompareVersion("1.5.0", "1.2.0"), 3);
    EXPECT_GT(StringExtensions::CompareVersion("2147483647.0", "-2147483648.0"), 0);  // no overflow
    // A letter, an empty piece, an empty version and a number beyond the int range each throw
    // instead of counting as 0.
    for (auto [a, b] : {std::pair{"1.x.0", "1.2.0"}, std::pair{"1..0", "1.2.0"}, std::pair{"1.2.0", ""},
                        std::pair{"1.99999999999.0", "1.2.0"}})
        EXPECT_THROW(StringExtensions::CompareVersion(a, b), std::invalid_argument) << a << " " << b;
}

// Something that is not a regular file, or far too large to be a save, stands in the main file's place:
// the load neither blocks nor reads without end; it falls back to the backup and says why, and the next
// save puts a regular file back.
TEST_F(GameDataManagerTest, AMainFileThatIsNoRegularFileOrTooLargeFallsBackToTheBackup) {
#ifdef __EMSCRIPTEN__
    // In the browser the saves live in IndexedDB, where no FIFO, device or link can stand in a file's
    // place (and node's raw file system under the web build's tests does not make them as Linux does).
    GTEST_SKIP() << "no FIFOs or devices among a browser's files";
#endif
    // Each case has a name for the failure text, a function that puts the odd thing at the main
    // file's path, and the words the load must log about it.
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* warning;
    } cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a FIFO, not a regular file"},
        {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is a device, not a regular file"},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "is a folder"},
        {"a save followed by megabytes of NUL bytes",
         [](const std::filesystem::path& p) {
             std::ofstream out(p, std::ios::binary);
             // The file starts with a valid record at stage 30, which would beat the backup's 9 if
             // it were read. The limit's worth of NUL bytes after it pushes the size over the
             // limit, so the whole file is refused.
             out << TavikStorageManager::SerializeList({{"GameData", SaveStringAtStage(30)}});
             out << std::string(Tavik::AtomicFile::kMaxReadBytes, '\0');
         },
         "is larger than 4194304 bytes"},
    };
    for (const auto& c : cases) {
        StoreBackup(SaveStringAtStage(9));
        const std::filesystem::path main = FilePath(Main);
        // Clears away the regular file that the previous round saved, since a FIFO, link or folder
        // cannot be made under a name in use.
        std::filesystem::remove_all(main);
        c.make(main);
        // Emptied before the load, so that a warning from an earlier case cannot satisfy the check
        // below.
        log.Clear();
        Relaunch();
        EXPECT_EQ(GameDataManager::GameData().stage, 9) << c.name;
        EXPECT_TRUE(log.Contains(c.warning)) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines().back().text);
        if (std::filesystem::is_directory(main)) std::filesystem::remove(main);  // a folder cannot be replaced by a rename
        GameDataManager::SaveGameData();
        // symlink_status looks at the entry itself and not at its target, so a link still standing
        // there would fail the check.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(main))) << c.name;
        Relaunch();
        EXPECT_EQ(GameDataManager::GameData().stage, 9) << c.name << ": read back from the main file";
    }
}

// The backup store (the preferences database) replaced by a FIFO: start-up does not hang on it, the
// main copy holds the record, and the next save sets up a fresh store beside the one put aside.
TEST_F(GameDataManagerTest, ABackupStoreThatIsAFifoCountsAsDamaged) {
#ifdef __EMSCRIPTEN__
    // In the browser the saves live in IndexedDB, where no FIFO, device or link can stand in a file's
    // place (and node's raw file system under the web build's tests does not make them as Linux does).
    GTEST_SKIP() << "no FIFOs or devices among a browser's files";
#endif
    GameDataManager::GameData().stage = 5;
    GameDataManager::SaveGameData();
    Engine::Application::SetPersistentDataPath(dir / "elsewhere");
    // The database goes together with its two side files, and its name must be free before mkfifo
    // can use it.
    for (const char* f : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"}) std::filesystem::remove(dir / f);
    ASSERT_EQ(::mkfifo((dir / "prefs.sqlite").c_str(), 0644), 0);
    Engine::Application::SetPersistentDataPath(dir);
    log.Clear();
    Relaunch();
    EXPECT_EQ(GameDataManager::GameData().stage, 5);
    EXPECT_TRUE(log.Contains("prefs.sqlite is not a regular file"));
    GameDataManager::SaveGameData();
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "prefs.sqlite"));
    // Equal strings show that the fresh store was not only created but also received the record.
    EXPECT_EQ(TavikStorageManager::LoadBackup(Main, "GameData"), TavikStorageManager::Load<std::string>(Main, "GameData"));
}
