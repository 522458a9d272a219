// Synth: a mono sample buffer at a fixed rate with the few operations the game's sounds are made of:
// oscillators with a pitch glide, noise, envelopes, a one-pole filter, mixing at an offset, loudness
// measurement and normalisation, and writers for 16-bit WAV and OGG Vorbis. Everything is
// deterministic (seeded noise), so the committed files can be made again bit for bit.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace SoundGen {

enum class Wave { Sine, Triangle, Square, Saw };

class Synth {
public:
    static constexpr int kRate = 22050;  // Hz

    explicit Synth(float seconds);
    size_t size() const { return samples.size(); }
    float seconds() const { return static_cast<float>(samples.size()) / kRate; }
    std::vector<float>& data() { return samples; }

    // Adds a tone from `start` for `length` seconds whose frequency glides exponentially from
    // `fromHz` to `toHz`, shaped by an attack (s) and an exponential decay (time constant, s).
    // Square and saw waves are band-limited by summing harmonics below a third of the rate.
    void Tone(Wave wave, float start, float length, float fromHz, float toHz, float amplitude, float attack,
              float decay);
    // Adds white noise through a one-pole low-pass of cutoff `cutoffHz`, with attack and decay as above.
    void Noise(float start, float length, float cutoffHz, float amplitude, float attack, float decay, uint32_t seed);
    // Multiplies the whole buffer by 1 - depth/2 + depth/2·sin(2π·hz·t) (a tremolo).
    void Tremolo(float hz, float depth);
    // Mixes another buffer in at `start` seconds; what runs past the end wraps to the start when
    // `wrap` is set (a seamless loop keeps its tails).
    void Mix(const Synth& other, float start, float gain, bool wrap = false);
    // A short feedback echo (a small room), wrapping for loops.
    void Echo(float delaySeconds, float feedback, bool wrap);
    // Fades the first and last `seconds` linearly (no click at either end).
    void Fades(float seconds);

    float Peak() const;
    // Root mean square over the part of the sound louder than -50 dBFS (silence does not count).
    float ActiveRms() const;
    // Scales to the target RMS (dBFS), then lowers the whole sound if its peak would pass `peakDb`.
    void Normalise(float rmsDb, float peakDb);

    bool WriteWav(const std::string& path) const;
    bool WriteOgg(const std::string& path, float quality) const;

private:
    std::vector<float> samples;
};

}  // namespace SoundGen
