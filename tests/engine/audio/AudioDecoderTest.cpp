// Labels: outside-input
#include "engine/audio/AudioDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Engine::AudioDecoder;

// Lowest byte first, as WAV stores its numbers: 16 goes out as 10 00 00 00 in hex.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

// A WAV file with one fmt chunk, an unrelated chunk the reader must skip, and a data chunk.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data, uint32_t declaredDataSize = 0xFFFFFFFF) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The overall RIFF size is left at 0, so the sounds below decode only if the reader does not
    // rely on it.
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
    Put32(b, rate * channels * bits / 8);
    Put16(b, uint16_t(channels * bits / 8));
    Put16(b, bits);
    PutTag(b, "LIST");
    // The size says 3 but four bytes follow, since chunks are padded to an even length. A reader
    // that forgot the padding would look for the next tag one byte early and miss "data".
    Put32(b, 3);
    for (uint8_t c : {'a', 'b', 'c', '\0'}) b.push_back(c);  // odd length, padded
    PutTag(b, "data");
    // The default 0xFFFFFFFF stands for the true size; another value lets a test declare a size
    // that does not match the bytes.
    Put32(b, declaredDataSize == 0xFFFFFFFF ? uint32_t(data.size()) : declaredDataSize);
    for (uint8_t v : data) b.push_back(v);
    return b;
}

struct WavCase {
    const char* what;
    uint16_t format, channels, bits;
    std::vector<uint8_t> data;
    std::vector<int16_t> expected;  // decoded interleaved samples
};

TEST(AudioDecoderTest, WavSampleFormatsBecomeSixteenBit) {
    float half = 0.5f, minusOne = -1.0f;
    std::vector<uint8_t> floats(8);
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &minusOne, 4);
    // Worked by hand: the bytes 00 40 are 0x4000 = 16384. Eight-bit samples are unsigned around
    // 128, so 255 becomes 127 << 8 and 0 becomes -32768. Of the 24-bit 0x1234FF the low byte is
    // dropped. Floats are scaled by 32767 and rounded, so 0.5 gives 16384 and -1 gives -32767.
    const std::vector<WavCase> cases = {
        {"16-bit mono", 1, 1, 16, {0x00, 0x40, 0x00, 0xC0}, {16384, -16384}},
        {"8-bit stereo", 1, 2, 8, {128, 255, 0, 128}, {0, 127 << 8, -32768, 0}},
        {"24-bit mono keeps the top bits", 1, 1, 24, {0xFF, 0x34, 0x12}, {0x1234}},
        {"32-bit float", 3, 1, 32, floats, {16384, -32767}},
        {"odd trailing byte ignored", 1, 1, 16, {0x01, 0x00, 0x07}, {1}},
    };
    for (const WavCase& c : cases) {
        auto sound = AudioDecoder::Decode(Wav(c.format, c.channels, 22050, c.bits, c.data));
        ASSERT_TRUE(sound) << c.what;
        EXPECT_EQ(sound->channels, c.channels) << c.what;
        EXPECT_EQ(sound->frequency, 22050) << c.what;
        EXPECT_EQ(sound->samples, c.expected) << c.what;
    }
}

TEST(AudioDecoderTest, DataChunkLongerThanTheFileKeepsWhatIsThere) {
    // The chunk claims 1000000 bytes but 4 follow, so two 16-bit samples come out and nothing is
    // read past the end.
    auto sound = AudioDecoder::Decode(Wav(1, 1, 22050, 16, {1, 0, 2, 0}, 1000000));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples, (std::vector<int16_t>{1, 2}));
}

// Bytes that are no sound, and well-formed headers with values the decoder does not take: format 2
// with 4 bits, no channels, 10 Hz, 16-bit floats. The answer is an empty result, not a guess.
TEST(AudioDecoderTest, ForeignOrDamagedBytesGiveNothing) {
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"riff without chunks", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"compressed wav", Wav(2, 1, 22050, 4, {1, 2, 3, 4})},
        {"no channels", Wav(1, 0, 22050, 16, {1, 2})},
        {"absurd rate", Wav(1, 1, 10, 16, {1, 2})},
        {"float of 16 bits", Wav(3, 1, 22050, 16, {1, 2})},
        {"ogg magic, no stream", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0}},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(AudioDecoder::Decode(bytes)) << what;
}

// A missing file gives an empty vector, which the decoder would refuse like a damaged one, so
// callers that need the sound check for that first.
std::vector<uint8_t> ReadData(const std::string& name) {
    std::ifstream in(std::filesystem::path(STRETCHCAR_TEST_DATA) / "sounds" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioDecoderTest, OggVorbisDecodesWithItsLayout) {
    struct OggCase {
        const char* file;
        int channels, frequency, frames;
    };
    // 0.1 s of a 440 Hz tone at half strength.
    for (const OggCase& c : {OggCase{"tone_mono.ogg", 1, 8000, 800}, OggCase{"tone_stereo.ogg", 2, 22050, 2205}}) {
        const auto bytes = ReadData(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        auto sound = AudioDecoder::Decode(bytes);
        ASSERT_TRUE(sound) << c.file;
        EXPECT_EQ(sound->channels, c.channels) << c.file;
        EXPECT_EQ(sound->frequency, c.frequency) << c.file;
        // Samples are interleaved, so the stereo tone of 2205 frames holds 4410 of them.
        EXPECT_EQ(sound->samples.size(), size_t(c.frames * c.channels)) << c.file;
        int16_t peak = 0;
        for (int16_t v : sound->samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(v)));
        // Half strength is 16384. Vorbis is lossy, so the peak may miss it by some way.
        EXPECT_NEAR(peak, 16384, 2500) << c.file;
    }
}

TEST(AudioDecoderTest, DamagedOggGivesNothingOrWhatDecodesAndKeepsNoMemory) {
    // Files found by fuzzing that made the previous decoder leak, and free a pointer it never had
    // after a failed allocation of a size read from the file; a run under the leak checker fails on
    // any allocation left behind.
    (void)AudioDecoder::Decode(ReadData("damaged_leak.ogg"));
    // The file before this one may decode or not, so its result is dropped; this one has to be
    // refused.
    EXPECT_FALSE(AudioDecoder::Decode(ReadData("failed_allocation.ogg")));
    const auto good = ReadData("tone_mono.ogg");
    ASSERT_FALSE(good.empty());
    // Cut anywhere, the stream decodes to its whole pages or to nothing.
    for (size_t cut = 0; cut < good.size(); cut += 97) {
        // The first cut bytes, starting with none at all.
        auto sound = AudioDecoder::Decode(std::span(good.data(), cut));
        if (sound) {
            // The whole tone is 800 mono samples, so a shortened file must not give more.
            EXPECT_LE(sound->samples.size(), 800u);
        }
    }
}

TEST(AudioDecoderTest, RandomDamageNeverCrashes) {
    // A fixed seed repeats the same damage in every run, so a failure can be reproduced.
    std::mt19937 random(12345);
    for (const std::vector<uint8_t>& good : {Wav(1, 2, 22050, 16, std::vector<uint8_t>(400, 7)), ReadData("tone_stereo.ogg")}) {
        // An empty file would also make the % bytes.size() below a division by zero.
        ASSERT_FALSE(good.empty());
        for (int i = 0; i < 2000; ++i) {
            std::vector<uint8_t> bytes = good;
            // One to six bytes are overwritten, then the file is cut to a random length from
            // nothing to its full size.
            const int hits = 1 + int(random() % 6);
            for (int h = 0; h < hits; ++h) bytes[random() % bytes.size()] = uint8_t(random());
            bytes.resize(random() % (bytes.size() + 1));
            auto sound = AudioDecoder::Decode(bytes);
            if (sound) {
                // Whatever still decodes must keep the promises callers build on: one or two
                // channels, and whole frames.
                EXPECT_TRUE(sound->channels == 1 || sound->channels == 2);
                EXPECT_EQ(sound->samples.size() % size_t(sound->channels), 0u);
            }
        }
    }
}

}  // namespace
