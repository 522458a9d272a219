// FileRead on what can stand where a file is expected: the whole text of a file, however its size
// compares with what it holds (a file under /proc reports 0 bytes and holds more), and the refusals
// with their reasons.
// Labels: outside-input native-only
#include "engine/assets/FileRead.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FileReadTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("stretchcar-fileread-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    fs::path dir;
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(FileReadTest, ReadsTheWholeFile) {
    const std::string big(100000, 'x');  // more than one read's worth for the part past the size
    for (const std::string& text : {std::string(), std::string("{\"stage\":3}\n"), big}) {
        const auto got = Engine::FileRead::Read(Write("f.json", text), 1 << 20);
        ASSERT_TRUE(got.text) << got.error;
        EXPECT_EQ(*got.text, text);
        EXPECT_EQ(got.code, 0);
    }
}

// A file that holds more than its size says (here one of the kernel's: size 0): read on to its end,
// within the cap, and refused past it.
TEST_F(FileReadTest, AFileLongerThanItsSizeIsReadToTheEndWithinTheCap) {
    const fs::path proc = "/proc/self/cmdline";
    ASSERT_EQ(fs::file_size(proc), 0u);
    const std::string expected = Slurp(proc);
    ASSERT_FALSE(expected.empty());
    const auto whole = Engine::FileRead::Read(proc, 1 << 20);
    ASSERT_TRUE(whole.text) << whole.error;
    EXPECT_EQ(*whole.text, expected);

    const auto capped = Engine::FileRead::Read(proc, 3);
    EXPECT_FALSE(capped.text);
    EXPECT_EQ(capped.code, EFBIG);
    EXPECT_EQ(capped.error, "/proc/self/cmdline is larger than 3 bytes");
}

TEST_F(FileReadTest, RefusesWhatCannotBeReadAndSaysWhy) {
    const fs::path big = Write("big.json", std::string(10, 'x'));
    fs::create_directories(dir / "folder");
    struct Case {
        fs::path path;
        int code;
        std::string error;
    };
    for (const Case& c : {Case{big, EFBIG, big.string() + " is larger than 9 bytes"},
                          Case{dir / "folder", EINVAL, (dir / "folder").string() + " is a folder, not a regular file"},
                          Case{dir / "missing.json", ENOENT, "cannot open " + (dir / "missing.json").string() + ": No such file or directory"}}) {
        const auto got = Engine::FileRead::Read(c.path, 9);
        EXPECT_FALSE(got.text) << c.path;
        EXPECT_EQ(got.code, c.code) << c.path;
        EXPECT_EQ(got.error, c.error);
    }
}

}  // namespace
