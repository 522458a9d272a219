/*
 * Recognises a sound by its leading tags and turns it into interleaved 16-bit samples of one or
 * two channels. Decode picks the path: WAV chunks are walked and converted here, while Ogg pages
 * go through libvorbisfile, which pulls its bytes from a MemoryStream over the caller's span.
 * ProbeOgg opens a stream the same way but reads only its shape. No state is kept between calls,
 * so the input bytes need to live just as long as the call. A refusal comes back as an empty
 * optional.
 */
#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include <vorbis/vorbisfile.h>

namespace Engine {
namespace {

// Little-endian, put together byte by byte, so it works at any alignment: 44 AC 00 00 gives 44100.
// The caller makes sure that four bytes are there.
uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

int16_t FromFloat(float v) {
    // NaN and infinity become silence here because lround has no defined result for them.
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -1.0f, 1.0f);
    // Scaling by 32767 keeps +1.0 inside int16_t; 0.5 becomes 16384 and -1.0 becomes -32767.
    return static_cast<int16_t>(std::lround(v * 32767.0f));
}

// Down-mixes anything wider than stereo to stereo (first two channels), which is all the game uses.
constexpr int kMaxChannels = 8;
// A clip decodes to at most this long: a small hostile file cannot ask for gigabytes of samples.
constexpr int kMaxSeconds = 600;

// The file's bytes as the stream libvorbisfile reads from.
struct MemoryStream {
    std::span<const uint8_t> bytes;
    size_t at = 0;

    static size_t Read(void* out, size_t size, size_t count, void* self) {
        auto* s = static_cast<MemoryStream*>(self);
        if (size == 0) return 0;
        // Hands out whole items, as fread does: with 10 bytes left and items of 4, two items are
        // copied and 2 bytes stay unread. This cannot wrap, since at stays within 0..size.
        const size_t items = std::min(count, (s->bytes.size() - s->at) / size);
        std::memcpy(out, s->bytes.data() + s->at, items * size);
        s->at += items * size;
        return items;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto* s = static_cast<MemoryStream*>(self);
        const auto size = static_cast<ogg_int64_t>(s->bytes.size());
        ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->at) : size;
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
        // Bounding the offset first keeps base + offset from overflowing. With 100 bytes and at =
        // 40, SEEK_CUR by -50 passes here but gives -10 and is refused below, leaving at
        // unchanged.
        if (offset > size || offset < -size) return -1;
        const ogg_int64_t to = base + offset;
        if (to < 0 || to > size) return -1;
        s->at = static_cast<size_t>(to);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<MemoryStream*>(self)->at); }
};

}  // namespace

std::optional<DecodedSound> AudioDecoder::Decode(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 12 && Tag(bytes.data(), "RIFF") && Tag(bytes.data() + 8, "WAVE")) return DecodeWav(bytes);
    if (bytes.size() >= 4 && Tag(bytes.data(), "OggS")) return DecodeOgg(bytes);
    return std::nullopt;
}

std::optional<DecodedSound> AudioDecoder::DecodeWav(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) return std::nullopt;
    const uint8_t* base = bytes.data();
    const size_t size = bytes.size();
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmSize = 0;
    size_t at = 12;
    // Each chunk is a 4-byte tag, a 4-byte length and the body. The loop condition guarantees the
    // 8 header bytes, so available cannot wrap below zero.
    while (at + 8 <= size) {
        const uint8_t* chunk = base + at;
        size_t length = Read32(chunk + 4);
        size_t body = at + 8;
        size_t available = size - body;
        if (Tag(chunk, "fmt ")) {
            // The fields read below reach up to byte 16 of the body, so a shorter chunk is
            // refused.
            if (length < 16 || length > available) return std::nullopt;
            format = Read16(chunk + 8);
            channels = Read16(chunk + 10);
            rate = Read32(chunk + 12);
            bits = Read16(chunk + 22);
            // Bytes 24 and 25 of the body hold the start of the sub-format, hence the minimum
            // length of 26.
            if (format == 0xFFFE && length >= 26) format = Read16(chunk + 32);  // extensible: sub-format
        } else if (Tag(chunk, "data")) {
            // Only noted here and converted after the loop, so the format chunk may also come
            // later. If there are several data chunks, the last one counts.
            pcm = base + body;
            pcmSize = std::min(length, available);  // a truncated file keeps what it has
        }
        // Must come before the step to the next chunk, which relies on length fitting in the file.
        if (length > available) break;
        // Chunks are padded to an even size: a body of 5 bytes is followed by one filler byte, so
        // the next header is 6 bytes on.
        at = body + length + (length & 1);
    }
    if (!pcm || channels < 1 || channels > kMaxChannels || rate < 1000 || rate > 384000) return std::nullopt;
    const bool isFloat = format == 3;
    if (!(format == 1 || isFloat)) return std::nullopt;
    // Besides choosing the supported widths, this keeps frameBytes from being zero in the division
    // below.
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return std::nullopt;

    const size_t frameBytes = size_t(bits / 8) * channels;
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2
    // frames. An empty data chunk gives a result without samples.
    const size_t frames = pcmSize / frameBytes;
    const int outChannels = std::min<int>(channels, 2);
    DecodedSound out;
    out.channels = outChannels;
    out.frequency = static_cast<int>(rate);
    out.samples.resize(frames * static_cast<size_t>(outChannels));
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < outChannels; ++c) {
            // The step is the full source frame, even when only its first two channels are taken.
            const uint8_t* s = pcm + f * frameBytes + size_t(c) * (bits / 8);
            int16_t v = 0;
            if (isFloat) {
                float x;
                std::memcpy(&x, s, 4);
                v = FromFloat(x);
            } else if (bits == 8) {
                // 8-bit WAV samples are unsigned with 128 as silence: 128 gives 0, 255 gives 32512
                // and 0 gives -32768.
                v = static_cast<int16_t>((int(s[0]) - 128) << 8);
            } else if (bits == 16) {
                v = static_cast<int16_t>(Read16(s));
            } else if (bits == 24) {
                // Keeps the two high bytes and drops the lowest: 56 34 12 becomes 0x1234. The
                // 32-bit case does the same with its upper two bytes.
                v = static_cast<int16_t>(s[1] | (s[2] << 8));
            } else {
                v = static_cast<int16_t>(s[2] | (s[3] << 8));
            }
            out.samples[f * size_t(outChannels) + size_t(c)] = v;
        }
    }
    return out;
}

std::optional<DecodedSound> AudioDecoder::DecodeOgg(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4 || !Tag(bytes.data(), "OggS")) return std::nullopt;
    MemoryStream stream{bytes, 0};
    // The close callback is null because the stream is a local that owns nothing. Seek and Tell
    // let the library treat the stream as seekable.
    const ov_callbacks callbacks{&MemoryStream::Read, &MemoryStream::Seek, nullptr, &MemoryStream::Tell};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return std::nullopt;  // frees nothing it kept
    // Covers every return after a successful open. As the last declared of the three, closer is
    // destroyed first, while file and stream still exist.
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&file};

    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > kMaxChannels || info->rate < 1000 || info->rate > 384000)
        return std::nullopt;
    const int outChannels = std::min(info->channels, 2);
    DecodedSound out;
    out.channels = outChannels;
    out.frequency = static_cast<int>(info->rate);
    const size_t maxSamples = size_t(kMaxSeconds) * size_t(info->rate) * size_t(outChannels);
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames == OV_HOLE) continue;  // a gap in the stream: the rest still plays
        if (frames < 0) break;            // damaged from here on: keep what was decoded
        if (frames == 0) break;
        // A chained stream may change its layout; the game's clips never do, so stop there.
        const vorbis_info* now = ov_info(&file, section);
        if (!now || now->channels != info->channels || now->rate != info->rate) break;
        // A block that would pass the limit is dropped whole. At 44100 Hz stereo the limit is 600
        // * 44100 * 2 = 52,920,000 samples.
        if (out.samples.size() + size_t(frames) * size_t(outChannels) > maxSamples) break;
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < outChannels; ++c) out.samples.push_back(FromFloat(pcm[c][f]));
    }
    if (out.samples.empty()) return std::nullopt;
    return out;
}

std::optional<SoundShape> AudioDecoder::ProbeOgg(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4 || !Tag(bytes.data(), "OggS")) return std::nullopt;
    MemoryStream stream{bytes, 0};
    const ov_callbacks callbacks{&MemoryStream::Read, &MemoryStream::Seek, nullptr, &MemoryStream::Tell};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return std::nullopt;
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&file};
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > kMaxChannels || info->rate < 1000 || info->rate > 384000)
        return std::nullopt;
    // The shape describes one layout, whereas a chained file may change it midway, where DecodeOgg
    // would stop short of the total counted below.
    if (ov_streams(&file) != 1) return std::nullopt;
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    // The total is negative when the library cannot tell it. The upper bound counts frames, not
    // samples: 26,460,000 at 44100 Hz.
    if (frames <= 0 || frames > ogg_int64_t(kMaxSeconds) * info->rate) return std::nullopt;
    return SoundShape{std::min(info->channels, 2), static_cast<int>(info->rate), static_cast<int64_t>(frames)};
}

}  // namespace Engine
