// Labels: outside-input
#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Engine::AudioClip;

class SoundAssetsTest : public testing::Test {
protected:
    // The root is shared by the whole program and one test below changes it, so it is set again
    // before each test.
    void SetUp() override { Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS); }
};

// The loudest sample in decibels below full scale: 16384 gives about -6 dB.
float PeakDb(const AudioClip& clip) {
    // Starts at 1 and not 0, so a silent clip gives about -90 dB where log10(0) would be minus
    // infinity.
    int peak = 1;
    for (int16_t v : clip.data()) peak = std::max(peak, std::abs(int(v)));
    return 20.0f * std::log10(float(peak) / 32768.0f);
}

// The shipped sounds: every one decodes, is short where it should be, and none clips.
TEST_F(SoundAssetsTest, EveryGameSoundLoadsAndLeavesHeadroom) {
    struct Case {
        const char* address;
        float maxSeconds;
    };
    for (const Case& c : {Case{"Sounds/ButtonTap.wav", 0.2f}, Case{"Sounds/GameStart.wav", 1.0f},
                          Case{"Sounds/Goal.wav", 2.0f}, Case{"Sounds/Draw.wav", 1.0f},
                          Case{"Sounds/Upgrade.wav", 1.0f}, Case{"Sounds/StretchA.wav", 0.286f},
                          Case{"Sounds/StretchB.wav", 0.414f}, Case{"Sounds/StretchEnd.wav", 0.5f},
                          Case{"Sounds/Shredder.wav", 1.0f}, Case{"Sounds/LavaFall.wav", 1.0f},
                          Case{"Sounds/GetCoin.wav", 0.5f}, Case{"Sounds/Fall.wav", 1.0f},
                          Case{"Sounds/Bounce.wav", 0.6f}, Case{"Sounds/PlatformLand.wav", 0.4f},
                          Case{"Sounds/Crumble.wav", 0.8f}, Case{"Sounds/Wind.wav", 1.2f},
                          Case{"Sounds/Stuck.wav", 1.0f}, Case{"Sounds/Broken.wav", 1.0f},
                          Case{"Sounds/TooShort.wav", 0.5f}, Case{"Sounds/TimeUp.wav", 1.0f},
                          Case{"Sounds/SlowStart.wav", 1.0f}, Case{"Sounds/Bgm.ogg", 30.0f}}) {
        // Goes through the asset folder as the game does, so a file that is missing or misnamed
        // fails here too.
        std::shared_ptr<AudioClip> clip = AudioClip::Load(c.address);
        ASSERT_TRUE(clip) << c.address;
        EXPECT_EQ(clip->frequency(), 22050) << c.address;
        EXPECT_LE(clip->length(), c.maxSeconds) << c.address;
        EXPECT_GT(clip->length(), 0.05f) << c.address;
        // In samples, the loudest must lie between about 5830 (-15 dB) and 29540 (-0.9 dB).
        EXPECT_LT(PeakDb(*clip), -0.9f) << c.address;
        EXPECT_GT(PeakDb(*clip), -15.0f) << c.address << " is too quiet";
    }
}

TEST_F(SoundAssetsTest, ClipIsNamedAfterItsFile) {
    std::shared_ptr<AudioClip> clip = AudioClip::Load("Sounds/GetCoin.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "GetCoin");
}

TEST_F(SoundAssetsTest, AFileIsDecodedOnceForTheRunUntilItChanges) {
    // A folder of its own as the asset root, with one sound copied in.
    char pattern[] = "/tmp/stretchcar-clips-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "Sounds");
    const auto shipped = std::filesystem::path(STRETCHCAR_TEST_ASSETS) / "Sounds";
    std::filesystem::copy_file(shipped / "GetCoin.wav", root / "Sounds" / "Clip.wav");
    // From here on Load looks in the temporary folder, which the test can change without touching
    // the shipped sounds.
    Engine::AssetPath::SetRoot(root);
    std::shared_ptr<AudioClip> first = AudioClip::Load("Sounds/Clip.wav");
    ASSERT_TRUE(first);
    // Compares the pointers, so an equal clip decoded a second time would fail.
    EXPECT_EQ(AudioClip::Load("Sounds/Clip.wav"), first) << "the same clip, not decoded again";
    // Another sound in its place (another size): decoded afresh.
    std::filesystem::copy_file(shipped / "Goal.wav", root / "Sounds" / "Clip.wav",
                               std::filesystem::copy_options::overwrite_existing);
    std::shared_ptr<AudioClip> second = AudioClip::Load("Sounds/Clip.wav");
    ASSERT_TRUE(second);
    // The first clip is still held here, so the new one cannot have got the same address by
    // chance.
    EXPECT_NE(second, first);
    EXPECT_NE(second->samples(), first->samples());
    std::filesystem::remove_all(root);
}

TEST_F(SoundAssetsTest, MissingOrRefusedAddressGivesNoClip) {
    // Collects what is logged from here on, so that the failures below can be counted.
    Engine::LogCapture log;
    EXPECT_FALSE(AudioClip::Load("Sounds/Nothing.wav"));
    EXPECT_FALSE(AudioClip::Load("../CMakeLists.txt"));
    EXPECT_FALSE(AudioClip::Load("fonts/DejaVuSans.ttf"));  // exists, but is no sound
    // Three failed loads and three errors in all: a missing file, an address outside the folder,
    // and a file that is no sound.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3);
}

}  // namespace

// Music (a long OGG) is decoded only when a device first needs its samples, to the very samples and
// length an eager decode gives; a short sound is decoded at once; damage found late plays silent.
TEST(LongSoundTest, MusicIsDecodedWhenFirstNeeded) {
    // Reads files by their full path, so this test does not depend on the asset root that other
    // tests set.
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const std::vector<uint8_t> music = read(std::filesystem::path(STRETCHCAR_TEST_ASSETS) / "Sounds" / "Bgm.ogg");
    ASSERT_FALSE(music.empty());
    const auto eager = AudioClip::Decode("Bgm", music);
    ASSERT_TRUE(eager);
    // Music no longer than the limit might be decoded at once, and the checks on a late decode
    // would then prove nothing.
    ASSERT_GT(eager->length(), AudioClip::kDecodeLaterSeconds);
    const auto later = AudioClip::DecodeWhenNeeded("Bgm", music);
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->isDecoded());
    // Length and layout must already match the eager clip, since callers may ask for them before
    // playing.
    EXPECT_EQ(later->samples(), eager->samples());
    EXPECT_EQ(later->channels(), eager->channels());
    EXPECT_EQ(later->frequency(), eager->frequency());
    // Asking for the data is what sets off the decoding; the order matters, as isDecoded is false
    // above and true below.
    EXPECT_TRUE(later->data() == eager->data());
    EXPECT_TRUE(later->isDecoded());

    const auto tone = read(std::filesystem::path(STRETCHCAR_TEST_DATA) / "sounds" / "tone_mono.ogg");
    const auto shortClip = AudioClip::DecodeWhenNeeded("tone", tone);
    ASSERT_TRUE(shortClip);
    EXPECT_TRUE(shortClip->isDecoded());

    // Damage past the headers: read as long, decoded to what there is (or nothing), never a crash.
    std::vector<uint8_t> damaged = music;
    // Overwrites the stretch from a third to half of the file. The start, with the headers, stays
    // whole, so the clip is still taken for long music and the damage shows up only at the decode.
    std::fill(damaged.begin() + static_cast<long>(damaged.size() / 3), damaged.begin() + static_cast<long>(damaged.size() / 2),
              uint8_t{0xa5});
    const auto hurt = AudioClip::DecodeWhenNeeded("Bgm", damaged);
    ASSERT_TRUE(hurt);
    // data() decodes here, and damage may cost samples but must not add to them.
    EXPECT_LE(hurt->data().size(), eager->data().size());
    // Once decoded, the sample count must agree with what data() holds, or a player would read
    // past its end.
    EXPECT_EQ(size_t(hurt->samples()) * size_t(hurt->channels()), hurt->data().size());
    // Bytes that are no sound are refused at once, not put off until the samples are needed.
    EXPECT_FALSE(AudioClip::DecodeWhenNeeded("nothing", std::vector<uint8_t>(64, 0)));
}

