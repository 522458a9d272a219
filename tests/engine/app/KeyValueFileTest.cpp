// The browser's preferences file: what it keeps across reloads, and how it takes a damaged file.
// Labels: outside-input web
#include "engine/app/KeyValueFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <sstream>

using Engine::KeyValueFile;

namespace {
// Runs a KeyValueFile against a real file in a scratch folder, checking both what the store
// answers and what is left on disk. The fixture gives each test an empty folder and a path to a
// store that does not exist yet. Tests reach the disk around the store: they write raw bytes
// before opening it, look for files moved aside after a write, and open a second store on the same
// path to see what was really saved.
class KeyValueFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("stretchcar-kv-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left, since the folder name
        // depends only on the test's name and comes back on the next run.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "prefs.store";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Content() const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary, so it is flushed and closed by the end of the statement and a
    // store opened next sees all the bytes.
    void Overwrite(const std::string& content) const { std::ofstream(file, std::ios::binary | std::ios::trunc) << content; }
    std::vector<std::filesystem::path> Aside() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.store.damaged-", 0) == 0) out.push_back(e.path());
        return out;
    }
    std::filesystem::path dir, file;
};

// A file whose first line is right for `body` (its size and checksum), saying it holds `count` entries.
std::string Store(const std::string& count, const std::string& body) {
    // Eight hex digits and the terminating null.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08lx", crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.data()),
                                                 static_cast<uInt>(body.size())));
    return "stretchcar-prefs 1 " + count + " " + crc + " " + std::to_string(body.size()) + "\n" + body;
}
}  // namespace

TEST_F(KeyValueFileTest, WritesOutliveTheStoreAndAnyBytesRoundTrip) {
    // The length is given because the text holds a null byte, where a plain C string would end.
    // The newline and the digits resemble the lines that separate entries, so only reading by
    // length gets them back.
    const std::string binary("a\0b\nc 12 34\n", 12);
    {
        KeyValueFile store(file);
        EXPECT_FALSE(store.Get("x"));
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing written before the first write";
        ASSERT_TRUE(store.Set("Main_Data?tag=GameData", std::string(50000, 'q')));
        ASSERT_TRUE(store.Set(binary, binary));
        ASSERT_TRUE(store.Set("", ""));
        ASSERT_TRUE(store.Set("gone", "soon"));
        ASSERT_TRUE(store.Delete("gone"));
        ASSERT_TRUE(store.Delete("never there"));
        // Replaces 50000 bytes with five; none of the longer value may remain.
        ASSERT_TRUE(store.Set("Main_Data?tag=GameData", "newer"));
    }
    KeyValueFile again(file);
    EXPECT_FALSE(again.IsDamaged());
    EXPECT_EQ(again.Get("Main_Data?tag=GameData"), "newer");
    EXPECT_EQ(again.Get(binary), binary);
    // An empty value under an empty key is still an entry, unlike the deleted key below, which
    // yields nothing.
    EXPECT_EQ(again.Get(""), "");
    EXPECT_FALSE(again.Get("gone"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.store.tmp"));
    ASSERT_TRUE(again.Clear());
    EXPECT_FALSE(KeyValueFile(file).Get(binary));
}

TEST_F(KeyValueFileTest, ADamagedFileReadsEmptyAndTheNextWriteKeepsItAside) {
    const std::string whole = KeyValueFile::Encode({{"key", "value"}, {"other", "text"}});
    ASSERT_TRUE(KeyValueFile::Decode(whole));
    std::string flipped = whole;
    // One bit changes but the length does not, so the size alone cannot give it away.
    flipped[flipped.size() - 2] ^= 0x01;
    // Shows that Store's first line is accepted when the body is right: k holds v and l holds w.
    // The cases below built with Store are therefore refused for their count or entries, not for a
    // wrong size or checksum.
    ASSERT_TRUE(KeyValueFile::Decode(Store("2", "1 1\nkv1 1\nlw")));
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"cut short", whole.substr(0, whole.size() - 3)},
        {"a byte changed", flipped},
        {"bytes added", whole + "x"},
        {"not a store", std::string(8192, '\x5a')},
        {"an SQLite database", std::string("SQLite format 3\0", 16) + std::string(4080, '\0')},
        {"a negative count", Store("-1", "")},
        {"more entries than it holds", Store("2", "1 1\nkv")},
        {"fewer entries than it holds", Store("1", "1 1\nkv1 1\nlw")},
        {"a key longer than the file", Store("1", "9 1\nkv")},
        {"a value longer than the file", Store("1", "1 9\nkv")},
        {"the same key twice", Store("2", "1 1\nkv1 1\nkw")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(KeyValueFile::Decode(c.content));
    }

    Overwrite(std::string(8192, '\x5a'));
    {
        KeyValueFile store(file);
        EXPECT_TRUE(store.IsDamaged());
        EXPECT_FALSE(store.Get("key"));
        EXPECT_TRUE(Aside().empty()) << "reading moves nothing";
        ASSERT_TRUE(store.Set("key", "fresh"));
        EXPECT_FALSE(store.IsDamaged());
    }
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    // The size of the damaged content, so the file set aside is the old one and not the fresh
    // store.
    EXPECT_EQ(std::filesystem::file_size(aside[0]), 8192u);
    EXPECT_EQ(KeyValueFile(file).Get("key"), "fresh");
}

TEST_F(KeyValueFileTest, AFailedWriteLeavesTheStoreAsItWas) {
    KeyValueFile store(file);
    ASSERT_TRUE(store.Set("key", "old"));
    // A folder where the temporary file must go: the write cannot happen.
    std::filesystem::create_directory(dir / "prefs.store.tmp");
    EXPECT_FALSE(store.Set("key", "new"));
    // The failed write must not show in memory either; the last check reads the disk through a new
    // store.
    EXPECT_EQ(store.Get("key"), "old");
    EXPECT_FALSE(store.Clear());
    EXPECT_EQ(KeyValueFile(file).Get("key"), "old");
}
