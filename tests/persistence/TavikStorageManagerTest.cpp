/*
 * Checks how tagged values travel from memory to a JSON file on disk and back, and what happens
 * when the file, a value or the disk is bad. Most tests save through the static storage manager,
 * compare the file's exact text, then drop the shared cache with Relaunch or Reset so that the
 * next read has to come from disk. Without that step a load would only show what the cache holds.
 * Backups take another path, into the preferences store, and are checked apart from the files. The
 * last two tests use no data folder: they cover the sorting of disk-full errors and the map
 * wrapper.
 */
#include "PersistenceFixture.h"

#include "engine/app/Log.h"
#include "persistence/StorageError.h"

#include <cerrno>
#include <random>

using Tavik::StorageError;
using Tavik::TavikStorageFilename;
using Tavik::TavikStorageManager;

namespace {
// The two files differ in how they treat damage: Settings falls back to defaults, while Main
// raises the error on the first read.
constexpr auto Settings = TavikStorageFilename::Settings_Data;
constexpr auto Main = TavikStorageFilename::Main_Data;
}  // namespace

class StorageTest : public PersistenceFixture {};

// A value is wrapped as {"target":[value]}, turned into text, and that text is stored under its
// tag, which is why the inner quotes are escaped. Saving a known tag again replaces its entry in
// place, so VolumeBGM stays ahead of Vibration.
TEST_F(StorageTest, SettingsFileHasTheExactTextAndKeepsTheOrderOfFirstSaves) {
    TavikStorageManager::Save(Settings, "VolumeBGM", 0.5f);
    TavikStorageManager::Save(Settings, "Vibration", true);
    EXPECT_EQ(ReadFile(Settings),
              R"({"target":[{"tag":"VolumeBGM","data":"{\"target\":[0.5]}"},{"tag":"Vibration","data":"{\"target\":[true]}"}]})");
    EXPECT_EQ(FilePath(Settings), dir / "Settings_Data.tavik");

    TavikStorageManager::Save(Settings, "VolumeBGM", 0.25f);
    EXPECT_EQ(ReadFile(Settings),
              R"({"target":[{"tag":"VolumeBGM","data":"{\"target\":[0.25]}"},{"tag":"Vibration","data":"{\"target\":[true]}"}]})");

    Relaunch();
    EXPECT_EQ(TavikStorageManager::Load<float>(Settings, "VolumeBGM"), 0.25f);
    EXPECT_TRUE(TavikStorageManager::Load<bool>(Settings, "Vibration"));
    // Load is strict about a tag that was never saved; LoadOrDefault is the call that tolerates
    // one.
    EXPECT_THROW(TavikStorageManager::Load<float>(Settings, "VolumeSE"), std::out_of_range);
    EXPECT_FALSE(std::filesystem::exists(dir / "Settings_Data.tavik.tmp"));
}

TEST_F(StorageTest, ValuesOfEveryKindReadBackExactly) {
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> bits;
    // Random bit patterns reach tiny, huge and negative floats alike. Infinities and NaN are
    // skipped because they have no JSON number form. The fixed seed repeats the same patterns on
    // each run with the same library.
    for (int i = 0; i < 2000; ++i) {
        float f;
        uint32_t b = bits(random);
        std::memcpy(&f, &b, sizeof f);
        if (!std::isfinite(f)) continue;
        auto d = TavikStorageManager::DataSet::CreateInstance("f", f);
        ASSERT_EQ(d.Load<float>(), f) << d.data;
    }
    // The text passes through two layers of JSON, so quotes, backslashes and the control byte must
    // survive being escaped twice.
    const std::string text = "quote \" backslash \\ newline \n 日本語 \x01";
    TavikStorageManager::Save(Settings, "Text", text);
    Relaunch();
    EXPECT_EQ(TavikStorageManager::Load<std::string>(Settings, "Text"), text);
}

TEST_F(StorageTest, ReadingCreatesNoFile) {
    EXPECT_TRUE(TavikStorageManager::LoadOrDefault(Settings, "Vibration", true));
    EXPECT_FALSE(TavikStorageManager::LoadOrDefault(Settings, "EnabledBGM", false));
    // Without a tag, Exists asks about the file itself. These checks follow the two loads, so a
    // file created by a read would show here.
    EXPECT_FALSE(TavikStorageManager::Exists(Settings));
    EXPECT_FALSE(TavikStorageManager::Exists(Main, "GameData"));
    EXPECT_FALSE(TavikStorageManager::Exists(Main));
}

// One damaged file: name becomes the suffix of the test's name, so it must be unique and made of
// letters, digits or underscores; text is the whole file content.
struct BadFile {
    const char* name;
    const char* text;
};

// WithParamInterface adds only GetParam; the testing::Test base already comes in through
// StorageTest, and a second one would make it ambiguous.
class DamagedSettingsFile : public StorageTest, public testing::WithParamInterface<BadFile> {};

TEST_P(DamagedSettingsFile, GivesDefaultsAndIsReplacedByTheNextSave) {
    WriteFile(Settings, GetParam().text);
    Engine::LogCapture log;
    EXPECT_EQ(TavikStorageManager::LoadOrDefault(Settings, "VolumeBGM", 0.8f), 0.8f);
    EXPECT_TRUE(TavikStorageManager::LoadOrDefault(Settings, "Vibration", true));
    EXPECT_FALSE(TavikStorageManager::Exists(Settings, "VolumeBGM"));
    TavikStorageManager::Save(Settings, "VolumeSE", 1.0f);
    // Only the new tag is present, so nothing of the damaged text was carried over. The float 1.0
    // is written as 1.
    EXPECT_EQ(ReadFile(Settings), R"({"target":[{"tag":"VolumeSE","data":"{\"target\":[1]}"}]})");
}

// The first read throws but leaves the file counted as empty in the cache, so the second read
// answers false instead of throwing again.
TEST_P(DamagedSettingsFile, MainFileRaisesTheErrorOnceThenCountsAsEmpty) {
    WriteFile(Main, GetParam().text);
    Engine::LogCapture log;
    EXPECT_ANY_THROW(TavikStorageManager::Exists(Main, "GameData"));
    EXPECT_FALSE(TavikStorageManager::Exists(Main, "GameData"));
    EXPECT_EQ(ReadFile(Main), GetParam().text);  // nothing was written by the reads
}

// Both tests above run for each entry. The texts range from broken JSON to valid JSON of the wrong
// shape, and the lambda replaces the default numeric suffix with the entry's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettingsFile,
    testing::Values(BadFile{"InvalidJson", "{\"target\":[{\"tag\":"}, BadFile{"Empty", ""}, BadFile{"Null", "null"},
                    BadFile{"Array", "[]"}, BadFile{"NoTarget", "{}"}, BadFile{"TargetNotList", "{\"target\":5}"},
                    BadFile{"DataSetNotObject", "{\"target\":[1]}"},
                    BadFile{"TagNotText", "{\"target\":[{\"tag\":1,\"data\":\"x\"}]}"},
                    BadFile{"NoData", "{\"target\":[{\"tag\":\"x\"}]}"},
                    BadFile{"NotUtf8", "{\"target\":[{\"tag\":\"\xff\",\"data\":\"x\"}]}"},
                    BadFile{"Deep", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["}),
    [](const testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

// The outer list is sound here, so damage stays confined to single tags: text that is not JSON, a
// wrong type, an empty list, and 1e99, which is beyond the float maximum of about 3.4e38. Each of
// the four loads logs one warning.
TEST_F(StorageTest, DamagedValueInAValidFileGivesItsDefault) {
    WriteFile(Settings, R"({"target":[{"tag":"VolumeBGM","data":"garbage"},{"tag":"Vibration","data":"{\"target\":[0.5]}"},)"
                        R"({"tag":"EnabledSE","data":"{\"target\":[]}"},{"tag":"VolumeSE","data":"{\"target\":[1e99]}"}]})");
    Engine::LogCapture log;
    EXPECT_EQ(TavikStorageManager::LoadOrDefault(Settings, "VolumeBGM", 0.8f), 0.8f);
    EXPECT_TRUE(TavikStorageManager::LoadOrDefault(Settings, "Vibration", true));  // a float where a bool belongs
    EXPECT_FALSE(TavikStorageManager::LoadOrDefault(Settings, "EnabledSE", false));
    EXPECT_EQ(TavikStorageManager::LoadOrDefault(Settings, "VolumeSE", 0.3f), 0.3f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 4);
}

// Load, Save and Remove all act on the first match only. Removing "A" therefore uncovers the
// second entry, which the next Load returns.
TEST_F(StorageTest, DuplicateTagsFromAHandEditedFile) {
    const std::string text =
        R"({"target":[{"tag":"A","data":"{\"target\":[\"first\"]}"},{"tag":"A","data":"{\"target\":[\"second\"]}"}]})";
    WriteFile(Settings, text);
    EXPECT_EQ(TavikStorageManager::Load<std::string>(Settings, "A"), "first");
    TavikStorageManager::Save<std::string>(Settings, "A", "updated");
    EXPECT_EQ(ReadFile(Settings),
              R"({"target":[{"tag":"A","data":"{\"target\":[\"updated\"]}"},{"tag":"A","data":"{\"target\":[\"second\"]}"}]})");
    TavikStorageManager::Remove(Settings, "A");
    EXPECT_EQ(ReadFile(Settings), R"({"target":[{"tag":"A","data":"{\"target\":[\"second\"]}"}]})");
    EXPECT_EQ(TavikStorageManager::Load<std::string>(Settings, "A"), "second");
}

// The odd spacing is a marker: a rewrite would produce the compact form. The time stamp also
// catches a rewrite. Removing the last tag leaves an empty list, not a missing file.
TEST_F(StorageTest, RemovingAMissingTagWritesNothing) {
    const std::string handWritten = "{ \"target\" : [ {\"tag\":\"A\", \"data\":\"{\\\"target\\\":[true]}\"} ] }";
    WriteFile(Settings, handWritten);
    auto before = std::filesystem::last_write_time(FilePath(Settings));
    TavikStorageManager::Remove(Settings, "B");
    EXPECT_EQ(ReadFile(Settings), handWritten);
    EXPECT_EQ(std::filesystem::last_write_time(FilePath(Settings)), before);
    TavikStorageManager::Remove(Settings, "A");
    EXPECT_EQ(ReadFile(Settings), R"({"target":[]})");
}

// A change made to the file from outside stays unseen while the cache holds it.
TEST_F(StorageTest, TheCacheIsTheTruthUntilReset) {
    TavikStorageManager::Save(Settings, "VolumeBGM", 0.5f);
    WriteFile(Settings, R"({"target":[]})");
    EXPECT_TRUE(TavikStorageManager::Exists(Settings, "VolumeBGM"));
    TavikStorageManager::Reset();
    EXPECT_FALSE(TavikStorageManager::Exists(Settings, "VolumeBGM"));
}

// Cached values must not follow the switch of folder: 0.75 belongs to the other folder, and going
// back must give 0.25 again.
TEST_F(StorageTest, AnotherDataFolderIsReadFromItsOwnFiles) {
    TavikStorageManager::Save(Settings, "VolumeBGM", 0.25f);
    Engine::Application::SetPersistentDataPath(dir / "other");
    EXPECT_FALSE(TavikStorageManager::Exists(Settings, "VolumeBGM"));
    TavikStorageManager::Save(Settings, "VolumeBGM", 0.75f);
    Engine::Application::SetPersistentDataPath(dir);
    EXPECT_EQ(TavikStorageManager::Load<float>(Settings, "VolumeBGM"), 0.25f);
}

TEST_F(StorageTest, AFailedWriteReachesTheCallerAndLeavesTheOldFile) {
    TavikStorageManager::Save(Settings, "VolumeBGM", 0.5f);
    const std::string before = ReadFile(Settings);
    // A directory holding the temporary file's name makes opening it for writing fail, whatever
    // the user's permissions.
    std::filesystem::create_directory(dir / "Settings_Data.tavik.tmp");  // the temporary file cannot be made
    EXPECT_THROW(TavikStorageManager::Save(Settings, "VolumeBGM", 0.75f), StorageError);
    EXPECT_EQ(ReadFile(Settings), before);
    // Memory and disk now disagree, 0.75 against 0.5, because the cache is updated before the file
    // is written.
    EXPECT_EQ(TavikStorageManager::Load<float>(Settings, "VolumeBGM"), 0.75f);  // the cache has the new value

    Engine::LogCapture log;
    TavikStorageManager::SaveAndBackup(Settings, "Text", "kept");  // the file error is swallowed
    EXPECT_EQ(TavikStorageManager::LoadBackup(Settings, "Text"), "kept");
}

// Unlike a failed write, a refused value must leave the cache untouched too. The loads before
// Relaunch check the cache, the one after it checks the file. The byte 0xff can never occur in
// UTF-8.
TEST_F(StorageTest, ValuesThatCannotBeStoredAreRefusedBeforeAnythingChanges) {
    TavikStorageManager::Save(Settings, "VolumeBGM", 0.5f);
    EXPECT_THROW(TavikStorageManager::Save(Settings, "VolumeBGM", std::nanf("")), std::domain_error);
    EXPECT_THROW(TavikStorageManager::Save<std::string>(Settings, "Name", "\xff\xfe"), std::exception);
    EXPECT_EQ(TavikStorageManager::Load<float>(Settings, "VolumeBGM"), 0.5f);
    EXPECT_FALSE(TavikStorageManager::Exists(Settings, "Name"));
    Relaunch();
    EXPECT_EQ(TavikStorageManager::Load<float>(Settings, "VolumeBGM"), 0.5f);
}

TEST_F(StorageTest, BackupCopiesLiveInThePreferencesStore) {
    EXPECT_EQ(TavikStorageManager::BackupKey(Main, "GameData"), "Main_Data?tag=GameData");
    EXPECT_FALSE(TavikStorageManager::ExistsBackup(Main, "GameData"));
    // A missing backup reads as empty text, so only ExistsBackup can tell it from a stored empty
    // one.
    EXPECT_EQ(TavikStorageManager::LoadBackup(Main, "GameData"), "");
    TavikStorageManager::SaveBackup(Main, "GameData", "abc");
    EXPECT_EQ(Engine::Application::PlayerPrefs().GetString("Main_Data?tag=GameData", ""), "abc");
    Engine::Application::SetPersistentDataPath(dir);  // reopen the store
    EXPECT_TRUE(TavikStorageManager::ExistsBackup(Main, "GameData"));
    EXPECT_EQ(TavikStorageManager::LoadBackup(Main, "GameData"), "abc");
    EXPECT_FALSE(TavikStorageManager::Exists(Main));  // the backup is not a file
}

TEST_F(StorageTest, RawStringsReplaceTheWholeFile) {
    TavikStorageManager::SaveRawString(Main, "raw 日本");
    EXPECT_EQ(TavikStorageManager::LoadRawString(Main), "raw 日本");
    // The second text is shorter, so leftover bytes would show if the old content were not cut
    // off.
    TavikStorageManager::SaveRawString(Main, "x");
    EXPECT_EQ(TavikStorageManager::LoadRawString(Main), "x");
    EXPECT_THROW(TavikStorageManager::LoadRawString(Settings), StorageError);
}

// IsDiskFull either logs the message and returns, or rethrows the exception it was given. The
// message is built only when it is logged, which the asked counter proves.
TEST(StorageDiskFullTest, OnlyDiskFullErrorsAreSwallowed) {
    struct Case {
        int code;
        bool swallowed;
    };
    // The code 65536 + 112 = 65648 has 112 in its low 16 bits and must count like plain 112.
    for (Case c : {Case{112, true}, Case{39, true}, Case{65536 + 112, true}, Case{ENOSPC, true}, Case{EDQUOT, true},
                   Case{EACCES, false}, Case{EIO, false}, Case{0, false}}) {
        Engine::LogCapture log;
        int asked = 0;
        auto ex = std::make_exception_ptr(StorageError("write failed", c.code));
        auto message = [&] {
            ++asked;
            return std::string("disk full");
        };
        if (c.swallowed) {
            EXPECT_NO_THROW(TavikStorageManager::IsDiskFull(ex, message)) << c.code;
            EXPECT_EQ(asked, 1);
            EXPECT_TRUE(log.Contains("disk full"));
        } else {
            EXPECT_THROW(TavikStorageManager::IsDiskFull(ex, message), StorageError) << c.code;
            EXPECT_EQ(asked, 0);
        }
    }
    // Other exception types are handled too: a runtime_error carries no code and comes back with
    // its own type, while a system_error is judged by its ENOSPC code.
    EXPECT_THROW(TavikStorageManager::IsDiskFull(std::make_exception_ptr(std::runtime_error("x")), [] { return ""; }),
                 std::runtime_error);
    EXPECT_NO_THROW(TavikStorageManager::IsDiskFull(
        std::make_exception_ptr(std::system_error(std::error_code(ENOSPC, std::generic_category()))), [] { return ""; }));
}

TEST(SerializationTest, MapWrapperKeepsTheFirstPairsOnly) {
    using Map = Tavik::Serialization<std::string, int32_t>;
    Map map(std::map<std::string, int32_t>{{"a", 1}, {"b", 2}});
    std::string json = map.ToJson();
    EXPECT_EQ(json, R"({"keys":["a","b"],"values":[1,2]})");
    EXPECT_EQ(Map::FromJson(nlohmann::json::parse(json)).target, map.target);
    // Keys and values are parallel lists paired by position: with three keys and two values, "c"
    // has no partner and is dropped. A repeated key is an error instead of overwriting the earlier
    // pair.
    auto shorter = Map::FromJson(nlohmann::json::parse(R"({"keys":["a","b","c"],"values":[1,2]})"));
    EXPECT_EQ(shorter.target.size(), 2u);
    EXPECT_THROW(Map::FromJson(nlohmann::json::parse(R"({"keys":["a","a"],"values":[1,2]})")), std::invalid_argument);
}
