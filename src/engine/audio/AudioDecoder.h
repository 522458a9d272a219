// AudioDecoder: turns the bytes of a WAV or OGG Vorbis file into interleaved 16-bit PCM. Damaged or
// foreign data gives no result, never a crash: every length read from a file is checked against what
// is there.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

struct DecodedSound {
    std::vector<int16_t> samples;  // interleaved frames
    int channels = 0;              // 1 or 2
    int frequency = 0;             // Hz
};

// What an OGG Vorbis file holds, read from its headers (and its last page) without decoding it.
struct SoundShape {
    int channels = 0;   // as decoded: 1 or 2
    int frequency = 0;  // Hz
    int64_t frames = 0;
};

class AudioDecoder {
public:
    // The shape of a single-stream OGG Vorbis file that DecodeOgg would decode; none for anything
    // else (WAV, chained or damaged streams, one longer than the decoder takes).
    static std::optional<SoundShape> ProbeOgg(std::span<const uint8_t> bytes);
    static std::optional<DecodedSound> Decode(std::span<const uint8_t> bytes);
    static std::optional<DecodedSound> DecodeWav(std::span<const uint8_t> bytes);
    static std::optional<DecodedSound> DecodeOgg(std::span<const uint8_t> bytes);
};

}  // namespace Engine
