/*
 * Builds mono sounds in a float buffer whose length is fixed at construction, then writes them as
 * WAV or Ogg Vorbis. Tones, noise and other buffers are added on top of what is already there,
 * while tremolo, echo, fades and normalising rework the whole buffer as it stands at that moment.
 * The order of calls therefore shapes the result: a sound added after a fade is not faded, and one
 * added after normalising can push the level past the chosen peak. Sums may exceed 1 while mixing,
 * and are clamped only when written.
 */
#include "Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

namespace SoundGen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// One sample of a band-limited wave at phase `phase` (radians) and fundamental `hz`.
double Sample(Wave wave, double phase, double hz) {
    if (wave == Wave::Sine) return std::sin(phase);
    const double limit = Synth::kRate / 3.0;
    double v = 0.0;
    for (int k = 1; k * hz < limit; ++k) {
        switch (wave) {
            case Wave::Square:
                if (k % 2 == 1) v += std::sin(k * phase) / k * (4.0 / std::numbers::pi);
                break;
            case Wave::Saw: v += ((k % 2 == 1) ? 1.0 : -1.0) * std::sin(k * phase) / k * (2.0 / std::numbers::pi); break;
            case Wave::Triangle:
                // The sign alternates over the odd harmonics: k = 1 is positive, 3 negative, 5
                // positive. 9.8696 is pi squared.
                if (k % 2 == 1) v += (((k / 2) % 2 == 0) ? 1.0 : -1.0) * std::sin(k * phase) / (k * k) * (8.0 / 9.8696);
                break;
            case Wave::Sine: break;
        }
    }
    return v;
}

// Attack ramp, exponential decay, and a 4 ms release at the very end so no note ends in a click.
double Envelope(double t, double length, double attack, double decay) {
    // Zero attack starts at full level and zero decay holds it. `decay` is a time constant: after
    // that many seconds about 37% remains.
    double e = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    if (decay > 0.0) e *= std::exp(-t / decay);
    const double release = 0.004;
    if (length - t < release) e *= std::max(0.0, (length - t) / release);
    return e;
}

}  // namespace

// A negative length gives an empty buffer.
Synth::Synth(float seconds) : samples(static_cast<size_t>(std::lround(std::max(0.0f, seconds) * kRate)), 0.0f) {}

// Glides by equal ratios, as pitch is heard: from 440 to 880 Hz the halfway point is about 622 Hz.
// Both frequencies must be above zero and `start` not negative. Whatever runs past the buffer's
// end is dropped.
void Synth::Tone(Wave wave, float start, float length, float fromHz, float toHz, float amplitude, float attack,
                 float decay) {
    const auto first = static_cast<size_t>(std::lround(start * kRate));
    const auto count = static_cast<size_t>(std::lround(length * kRate));
    double phase = 0.0;
    const double ratio = static_cast<double>(toHz) / fromHz;
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double t = double(i) / kRate;
        const double hz = fromHz * std::pow(ratio, t / length);
        samples[first + i] += static_cast<float>(amplitude * Envelope(t, length, attack, decay) * Sample(wave, phase, hz));
        // The phase is accumulated step by step, so a changing frequency never makes the wave
        // jump. Wrapping at a full turn is harmless because harmonics are whole multiples.
        phase = std::fmod(phase + kTwoPi * hz / kRate, kTwoPi);
    }
}

// White noise through a one-pole low-pass filter. The same seed repeats the same noise, so a
// rebuilt sound does not change.
void Synth::Noise(float start, float length, float cutoffHz, float amplitude, float attack, float decay,
                  uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
    double low = 0.0;
    const auto first = static_cast<size_t>(std::lround(start * kRate));
    const auto count = static_cast<size_t>(std::lround(length * kRate));
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        // Moves a fraction of the way to each new random value; a lower cutoff means a smaller
        // fraction and a duller sound.
        low += a * (white(random) - low);
        const double t = double(i) / kRate;
        samples[first + i] += static_cast<float>(amplitude * 2.0 * Envelope(t, length, attack, decay) * low);
    }
}

void Synth::Tremolo(float hz, float depth) {
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / kRate;
        // The gain swings between 1 - depth and 1, so it never amplifies: a depth of 0.4 gives 0.6
        // to 1.
        samples[i] *= static_cast<float>(1.0 - depth * 0.5 + depth * 0.5 * std::sin(kTwoPi * hz * t));
    }
}

// With `wrap`, a tail past the end continues at the start, as a loop needs: 20 samples mixed in at
// 90 of 100 fill 90..99 and then 0..9.
void Synth::Mix(const Synth& other, float start, float gain, bool wrap) {
    const auto first = static_cast<size_t>(std::lround(start * kRate));
    for (size_t i = 0; i < other.samples.size(); ++i) {
        size_t at = first + i;
        if (at >= samples.size()) {
            if (!wrap || samples.empty()) break;
            at %= samples.size();
        }
        samples[at] += gain * other.samples[i];
    }
}

// Each repeat is the one before times `feedback`: 0.5 gives echoes at 0.5, 0.25, 0.125 and so on.
// With `wrap`, the delay must be no longer than the buffer, since the index counts back from its
// end.
void Synth::Echo(float delaySeconds, float feedback, bool wrap) {
    const auto delay = static_cast<size_t>(std::lround(delaySeconds * kRate));
    if (delay == 0 || samples.empty()) return;
    const std::vector<float> dry = samples;
    // Three passes around a loop let the tail from the end reach the start and settle.
    const int passes = wrap ? 3 : 1;
    std::vector<float> wet(samples.size(), 0.0f);
    for (int p = 0; p < passes; ++p) {
        for (size_t i = 0; i < samples.size(); ++i) {
            float back = 0.0f;
            // This part of `wet` was already filled in this pass, which is how echoes of echoes
            // arise. The wrapped case below reads the end as the previous pass left it, or zeros
            // in the first.
            if (i >= delay) back = wet[i - delay] + dry[i - delay];
            else if (wrap) back = wet[samples.size() - delay + i] + dry[samples.size() - delay + i];
            wet[i] = feedback * back;
        }
    }
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = dry[i] + wet[i];
}

void Synth::Fades(float seconds) {
    // At most half the buffer, so the two fades never overlap. When it is 0 the loop, and its
    // division, is skipped.
    const auto n = std::min(samples.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const float g = float(i) / float(n);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

float Synth::Peak() const {
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Leaving out quiet windows keeps pauses from lowering the result: a tone followed by equal
// silence measures like the tone alone. A last partial window is ignored, so a buffer under 10 ms
// returns 0.
float Synth::ActiveRms() const {
    // 10 ms windows; windows quieter than -50 dBFS are left out.
    const size_t window = kRate / 100;
    double sum = 0.0;
    size_t counted = 0;
    for (size_t at = 0; at + window <= samples.size(); at += window) {
        double w = 0.0;
        for (size_t i = at; i < at + window; ++i) w += double(samples[i]) * samples[i];
        if (std::sqrt(w / window) < DbToGain(-50.0)) continue;
        sum += w;
        counted += window;
    }
    return counted ? static_cast<float>(std::sqrt(sum / counted)) : 0.0f;
}

// Aims for the loudness, but the peak limit wins. With an RMS of 0.05, a peak of 0.6 and targets
// of -20 and -6 dB, the gain is first 2, then falls to about 0.84 to keep the peak at 0.5. A
// buffer with no active window is left alone.
void Synth::Normalise(float rmsDb, float peakDb) {
    const float rms = ActiveRms();
    if (rms <= 0.0f) return;
    double gain = DbToGain(rmsDb) / rms;
    const double peak = Peak() * gain;
    if (peak > DbToGain(peakDb)) gain *= DbToGain(peakDb) / peak;
    for (float& v : samples) v = static_cast<float>(v * gain);
}

bool Synth::WriteWav(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Values go out in the machine's own byte order, which matches WAV's on little-endian
    // machines.
    auto put32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto put16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36.
    put32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // A 16-byte format block follows: PCM, one channel, the rate, bytes per second, 2 bytes per
    // frame, 16 bits.
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    std::fwrite("data", 1, 4, f);
    put32(bytes);
    for (float v : samples) {
        const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        std::fwrite(&s, 2, 1, f);
    }
    return std::fclose(f) == 0;
}

bool Synth::WriteOgg(const std::string& path, float quality) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 20240601);  // fixed serial: the file is the same every run
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces the headers out, so that audio starts on a fresh page as Ogg Vorbis
    // requires.
    while (ogg_stream_flush(&os, &page) != 0) {
        std::fwrite(page.header, 1, size_t(page.header_len), f);
        std::fwrite(page.body, 1, size_t(page.body_len), f);
    }
    const size_t chunk = 1024;
    bool ended = false;
    for (size_t at = 0; !ended;) {
        const size_t n = std::min(chunk, samples.size() - at);
        if (n == 0) {
            // Zero samples tells the encoder that the input is over; it then marks the last
            // packet, whose page ends the outer loop.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        // Drains every block that is ready before more input is given; a chunk may yield none or
        // several.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    std::fwrite(page.header, 1, size_t(page.header_len), f);
                    std::fwrite(page.body, 1, size_t(page.body_len), f);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    // Torn down in reverse order of setup; `vi` goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0;
}

}  // namespace SoundGen
