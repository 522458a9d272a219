// The desktop's share target: a stand-in xdg-open on PATH shows that the saved picture's path reaches
// the opener as one argument, however many spaces, quotes and ';' it holds, with no shell between
// them; the opener's exit status becomes the outcome; headless, the request is only recorded.
#include "ShareFixture.h"
#include "device/DesktopShareTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using MyLib::DesktopShareTarget;

class DesktopShareTargetTest : public ShareFixture {
protected:
    void SetUp() override {
        ShareFixture::SetUp();
        // A pictures folder whose name a shell would split, unquote and run.
        pictures = dir / "my \"pics\"; touch PWNED; it's $(touch PWNED2)";
        setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        source = dir / "data" / "ScreenShot.png";
        WriteFile(source, "\x89PNG picture bytes");
        bin = dir / "bin";
        std::filesystem::create_directories(bin);
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
        oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(dir);  // where a shell would have made PWNED
    }
    void TearDown() override {
        std::filesystem::current_path(oldCwd);
        setenv("PATH", oldPath.c_str(), 1);
        ShareFixture::TearDown();
    }
    // A stand-in opener that writes its argument count and arguments to args.txt and exits with `status`.
    void StubOpener(int status) const {
        const auto path = bin / "xdg-open";
        WriteFile(path, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > '" + (dir / "args.txt").string() +
                            "'\nexit " + std::to_string(status) + "\n");
        ::chmod(path.c_str(), 0755);
    }
    // Polls until the reply arrives (the opener runs as a process of its own).
    std::string Share(DesktopShareTarget& target, const std::string& message) {
        std::string result = "(no reply)";
        bool replied = false;
        target.postTwitterOrFacebook(true, message, "", source.string(), [&](const std::string& r) {
            result = r;
            replied = true;
        });
        EXPECT_FALSE(replied) << "outcomes come on a later frame, as on a phone";
        for (int i = 0; i < 500 && !replied; ++i) {
            target.Poll();
            if (!replied) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return result;
    }
    std::filesystem::path source, bin, oldCwd;
    std::string oldPath;
};

TEST_F(DesktopShareTargetTest, TheOpenerGetsTheSavedPictureAsOneArgumentWithoutAShell) {
    StubOpener(0);
    DesktopShareTarget target(DesktopShareTarget::Mode::Desktop);
    EXPECT_EQ(Share(target, "Look at my car"), "0");
    const auto saved = SavedPictures();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(ReadFile(saved[0]), ReadFile(source));
    EXPECT_EQ(ReadFile(dir / "args.txt"), "1\n[" + saved[0].string() + "]\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "PWNED"));
    EXPECT_FALSE(std::filesystem::exists(dir / "PWNED2"));
    const auto shares = Events("share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["target"], "twitter");
    EXPECT_EQ(shares[0]["path"], saved[0].string());
    EXPECT_EQ(shares[0]["message"], "Look at my car");
    EXPECT_EQ(shares[0]["result"], "0");
}

TEST_F(DesktopShareTargetTest, AFailingOrMissingOpenerIsTheOutcome) {
    StubOpener(3);
    DesktopShareTarget failing(DesktopShareTarget::Mode::Desktop);
    EXPECT_EQ(Share(failing, ""), "xdg-open failed with exit status 3");
    DesktopShareTarget missing(DesktopShareTarget::Mode::Desktop, "no-such-opener");
    EXPECT_EQ(Share(missing, ""), "cannot start no-such-opener: No such file or directory");
    std::filesystem::remove(source);
    DesktopShareTarget noPicture(DesktopShareTarget::Mode::Desktop);
    EXPECT_EQ(Share(noPicture, ""), "cannot read " + source.string());
    EXPECT_EQ(Events("share").size(), 3u);
}

TEST_F(DesktopShareTargetTest, HeadlessTheRequestIsOnlyRecorded) {
    StubOpener(0);
    DesktopShareTarget target(DesktopShareTarget::Mode::Record);
    std::string result;
    target.createChooser("hello", source.string(), [&](const std::string& r) { result = r; });
    EXPECT_TRUE(result.empty());
    target.Poll();
    EXPECT_EQ(result, "0");
    EXPECT_TRUE(SavedPictures().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "args.txt")) << "nothing is opened";
    const auto shares = Events("share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["target"], "chooser");
    EXPECT_EQ(shares[0]["path"], source.string());
    EXPECT_EQ(shares[0]["message"], "hello");
    EXPECT_EQ(shares[0]["result"], "0");
    EXPECT_TRUE(DesktopShareTarget::OnPath("xdg-open"));
    EXPECT_FALSE(DesktopShareTarget::OnPath("no-such-opener"));
}
