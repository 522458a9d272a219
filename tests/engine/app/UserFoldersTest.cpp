// The pictures folder: lines of user-dirs.dirs as xdg-user-dirs writes them (and ones it does not),
// and the order of $XDG_PICTURES_DIR, the file, and ~/Pictures.
// Labels: outside-input
#include "engine/app/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using Engine::UserFolders;

// Runs single lines through the parser with a made-up home folder; nothing here touches the disk
// or the environment.
TEST(UserFoldersTest, UserDirsLines) {
    const std::filesystem::path home = "/home/ann";
    struct Case {
        const char* line;
        const char* expected;  // null: the line names no pictures folder
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"", "/home/ann/Pictures"},
        {"  XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/home/ann/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME\"", "/home/ann"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\\\ here\"", "/home/ann/My \"Pics\" \\ here"},
        {"# XDG_PICTURES_DIR=\"$HOME/old\"", nullptr},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"", nullptr},
        {"XDG_PICTURES_DIR=\"Pictures\"", nullptr},
        {"XDG_PICTURES_DIR=\"$HOMEPAGE\"", nullptr},
        {"XDG_PICTURES_DIR=\"$HOME/unterminated", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto got = UserFolders::ParseUserDirsLine(c.line, "PICTURES", home);
        if (c.expected) {
            ASSERT_TRUE(got.has_value()) << c.line;
            EXPECT_EQ(got->string(), c.expected) << c.line;
        } else {
            // got->string() is reached only when the check fails, and then got holds a value.
            EXPECT_FALSE(got.has_value()) << c.line << " gave " << got->string();
        }
    }
}

TEST(UserFoldersTest, EnvironmentThenUserDirsFileThenHomePictures) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/stretchcar-userdirs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path home = pattern;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "cfg").c_str(), 1);
    // The variable outranks the file, so one inherited from the user's session would hide both
    // fallbacks.
    unsetenv("XDG_PICTURES_DIR");
    // The cfg folder does not exist yet, so this is the last fallback.
    EXPECT_EQ(UserFolders::Pictures(), home / "Pictures");

    std::filesystem::create_directories(home / "cfg");
    std::ofstream(home / "cfg" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                      "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    // The file is looked up again at each call; a remembered answer would still say Pictures here.
    EXPECT_EQ(UserFolders::Pictures(), home / "Fotos");

    // The file still names Fotos, so this shows that the variable wins.
    setenv("XDG_PICTURES_DIR", "/elsewhere/shots", 1);
    EXPECT_EQ(UserFolders::Pictures(), "/elsewhere/shots");
    unsetenv("XDG_PICTURES_DIR");
    std::filesystem::remove_all(home);
}
