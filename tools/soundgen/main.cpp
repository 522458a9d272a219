// soundgen: makes the game's twenty-one sound effects and its background track from nothing but
// oscillators and noise, normalises them to one loudness, and writes them into assets/Sounds
// (16-bit mono WAV at 22050 Hz; the track as OGG Vorbis). Usage: soundgen [output folder].
#include "Synth.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using SoundGen::Synth;
using SoundGen::Wave;

namespace {

float Note(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// Loudness targets (dBFS): effects share one level so that none drowns another; short clicks sit a
// little lower; the music sits under the effects. No sound peaks above -1 dBFS.
constexpr float kEffectRms = -16.0f;
constexpr float kClickRms = -19.0f;
constexpr float kMusicRms = -23.0f;
constexpr float kPeak = -1.0f;

// A light tap: a short bright pluck with a falling pitch.
Synth ButtonTap() {
    Synth s(0.09f);
    s.Tone(Wave::Sine, 0.0f, 0.09f, 1500.0f, 900.0f, 0.8f, 0.002f, 0.025f);
    s.Tone(Wave::Triangle, 0.0f, 0.06f, 3000.0f, 1800.0f, 0.25f, 0.001f, 0.012f);
    s.Normalise(kClickRms, kPeak);
    return s;
}

// Start of play: a quick rising arpeggio, C E G C.
Synth GameStart() {
    Synth s(0.75f);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.1f * i;
        s.Tone(Wave::Triangle, at, 0.75f - at, Note(notes[i]), Note(notes[i]), 0.5f, 0.004f, i == 3 ? 0.22f : 0.09f);
        s.Tone(Wave::Sine, at, 0.75f - at, Note(notes[i] + 12), Note(notes[i] + 12), 0.15f, 0.004f, 0.06f);
    }
    s.Echo(0.11f, 0.2f, false);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// Goal: a little fanfare (G C E G) landing on a held C major chord.
Synth Goal() {
    Synth s(1.6f);
    const int run[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) s.Tone(Wave::Square, 0.11f * i, 0.2f, Note(run[i]), Note(run[i]), 0.22f, 0.004f, 0.07f);
    for (int n : {72, 76, 79, 84}) {
        s.Tone(Wave::Triangle, 0.33f, 1.27f, Note(n), Note(n), 0.32f, 0.01f, 0.45f);
        s.Tone(Wave::Sine, 0.33f, 1.27f, Note(n) * 1.003f, Note(n) * 1.003f, 0.12f, 0.01f, 0.5f);
    }
    s.Tone(Wave::Sine, 0.33f, 1.0f, Note(48), Note(48), 0.35f, 0.01f, 0.35f);
    s.Echo(0.13f, 0.22f, false);
    s.Fades(0.004f);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// Drawing: a seamless half-second loop, a soft shimmering tone over a pencil-like hiss. Every
// frequency makes a whole number of cycles in 0.5 s, so the loop has no seam.
Synth Draw() {
    Synth s(0.5f);
    s.Tone(Wave::Sine, 0.0f, 0.5f, 660.0f, 660.0f, 0.35f, 0.0f, 0.0f);
    s.Tone(Wave::Sine, 0.0f, 0.5f, 990.0f, 990.0f, 0.12f, 0.0f, 0.0f);
    Synth hiss(0.5f);
    hiss.Noise(0.0f, 0.5f, 3500.0f, 0.25f, 0.0f, 0.0f, 7);
    s.Mix(hiss, 0.0f, 1.0f);
    s.Tremolo(8.0f, 0.5f);
    s.Normalise(kEffectRms - 3.0f, kPeak);
    return s;
}

// Upgrade bought: a rising power-up sweep with a sparkle on top.
Synth Upgrade() {
    Synth s(0.6f);
    s.Tone(Wave::Triangle, 0.0f, 0.45f, 330.0f, 1320.0f, 0.5f, 0.01f, 0.3f);
    s.Tone(Wave::Sine, 0.0f, 0.45f, 660.0f, 2640.0f, 0.15f, 0.01f, 0.25f);
    for (int i = 0; i < 3; ++i) s.Tone(Wave::Sine, 0.3f + 0.07f * i, 0.25f, Note(88 + 4 * i), Note(88 + 4 * i), 0.2f, 0.002f, 0.06f);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// The car lengthening: a soft rising "boing", re-triggered every 0.286 s.
Synth StretchA() {
    Synth s(0.26f);
    s.Tone(Wave::Sine, 0.0f, 0.26f, 260.0f, 560.0f, 0.7f, 0.005f, 0.12f);
    s.Tone(Wave::Triangle, 0.0f, 0.2f, 520.0f, 1120.0f, 0.2f, 0.005f, 0.07f);
    s.Normalise(kEffectRms - 2.0f, kPeak);
    return s;
}

// The car shortening: the same voice falling, re-triggered every 0.414 s.
Synth StretchB() {
    Synth s(0.36f);
    s.Tone(Wave::Sine, 0.0f, 0.36f, 560.0f, 240.0f, 0.7f, 0.005f, 0.15f);
    s.Tone(Wave::Triangle, 0.0f, 0.25f, 1120.0f, 480.0f, 0.2f, 0.005f, 0.08f);
    s.Normalise(kEffectRms - 2.0f, kPeak);
    return s;
}

// Shortening done: a round pop.
Synth StretchEnd() {
    Synth s(0.22f);
    s.Tone(Wave::Sine, 0.0f, 0.22f, 900.0f, 300.0f, 0.8f, 0.002f, 0.06f);
    s.Noise(0.0f, 0.03f, 5000.0f, 0.2f, 0.0f, 0.008f, 11);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// Saw blade: a grinding buzz that winds down.
Synth Shredder() {
    Synth s(0.7f);
    s.Tone(Wave::Saw, 0.0f, 0.7f, 190.0f, 120.0f, 0.35f, 0.005f, 0.3f);
    s.Tone(Wave::Square, 0.0f, 0.7f, 95.0f, 60.0f, 0.2f, 0.005f, 0.3f);
    s.Tremolo(30.0f, 0.6f);
    Synth grit(0.7f);
    grit.Noise(0.0f, 0.7f, 2500.0f, 0.4f, 0.002f, 0.2f, 23);
    s.Mix(grit, 0.0f, 1.0f);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// Lava: a low sizzle with a few bubbles.
Synth LavaFall() {
    Synth s(0.9f);
    s.Noise(0.0f, 0.9f, 900.0f, 0.6f, 0.01f, 0.35f, 31);
    s.Noise(0.0f, 0.5f, 6000.0f, 0.12f, 0.005f, 0.15f, 37);
    const float bubbles[][2] = {{0.05f, 180.0f}, {0.17f, 240.0f}, {0.3f, 150.0f}, {0.46f, 210.0f}, {0.6f, 170.0f}};
    for (const auto& b : bubbles) s.Tone(Wave::Sine, b[0], 0.12f, b[1], b[1] * 1.8f, 0.35f, 0.003f, 0.04f);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// A plain fall off the stage: a whistle sliding down, then a dull thud far below.
Synth Fall() {
    Synth s(0.95f);
    s.Tone(Wave::Sine, 0.0f, 0.7f, 1400.0f, 260.0f, 0.5f, 0.01f, 0.12f);
    s.Tone(Wave::Triangle, 0.0f, 0.7f, 700.0f, 130.0f, 0.15f, 0.01f, 0.12f);
    s.Tone(Wave::Sine, 0.7f, 0.25f, 110.0f, 45.0f, 0.8f, 0.002f, 0.16f);
    s.Noise(0.7f, 0.15f, 400.0f, 0.35f, 0.002f, 0.1f, 41);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// Stuck: two dull bonks, the second lower, like a car nudging a wall that will not give.
Synth Stuck() {
    Synth s(0.5f);
    s.Tone(Wave::Triangle, 0.0f, 0.18f, 220.0f, 170.0f, 0.7f, 0.003f, 0.06f);
    s.Tone(Wave::Triangle, 0.2f, 0.3f, 165.0f, 110.0f, 0.7f, 0.003f, 0.09f);
    s.Noise(0.0f, 0.04f, 800.0f, 0.3f, 0.001f, 0.015f, 43);
    s.Noise(0.2f, 0.04f, 700.0f, 0.3f, 0.001f, 0.015f, 47);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// Broken: a clatter of loose parts, a few bright knocks over a short rattle.
Synth Broken() {
    Synth s(0.6f);
    s.Noise(0.0f, 0.35f, 3000.0f, 0.4f, 0.001f, 0.1f, 53);
    const float knocks[][2] = {{0.0f, 620.0f}, {0.07f, 880.0f}, {0.15f, 540.0f}, {0.26f, 760.0f}, {0.38f, 470.0f}};
    for (const auto& k : knocks) s.Tone(Wave::Square, k[0], 0.08f, k[1], k[1] * 0.7f, 0.25f, 0.001f, 0.02f);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// Too short: a small falling "nope", two soft notes.
Synth TooShort() {
    Synth s(0.32f);
    s.Tone(Wave::Sine, 0.0f, 0.12f, Note(76), Note(76), 0.6f, 0.003f, 0.05f);
    s.Tone(Wave::Sine, 0.12f, 0.2f, Note(71), Note(69), 0.6f, 0.003f, 0.07f);
    s.Normalise(kClickRms, kPeak);
    return s;
}

// Time's up: a clock's two ticks and a short low buzzer.
Synth TimeUp() {
    Synth s(0.65f);
    s.Noise(0.0f, 0.03f, 6000.0f, 0.5f, 0.001f, 0.008f, 59);
    s.Noise(0.14f, 0.03f, 6000.0f, 0.5f, 0.001f, 0.008f, 61);
    s.Tone(Wave::Square, 0.3f, 0.35f, 196.0f, 185.0f, 0.3f, 0.005f, 0.2f);
    s.Tone(Wave::Saw, 0.3f, 0.35f, 98.0f, 92.0f, 0.15f, 0.005f, 0.2f);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// Slow motion begins: a whoosh falling in pitch as time slows, under a bright bell that says "now".
Synth SlowStart() {
    Synth s(0.8f);
    s.Tone(Wave::Sine, 0.0f, 0.6f, 900.0f, 180.0f, 0.45f, 0.01f, 0.25f);
    s.Noise(0.0f, 0.5f, 1800.0f, 0.3f, 0.02f, 0.2f, 67);
    s.Tone(Wave::Triangle, 0.02f, 0.7f, Note(88), Note(88), 0.3f, 0.002f, 0.22f);
    s.Tone(Wave::Sine, 0.02f, 0.7f, Note(95), Note(95), 0.12f, 0.002f, 0.18f);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// Coin: the bright two-note chime (B5 then E6).
Synth GetCoin() {
    Synth s(0.38f);
    s.Tone(Wave::Square, 0.0f, 0.07f, Note(83), Note(83), 0.3f, 0.002f, 0.0f);
    s.Tone(Wave::Square, 0.07f, 0.31f, Note(88), Note(88), 0.3f, 0.002f, 0.1f);
    s.Normalise(kClickRms + 1.0f, kPeak);
    return s;
}

// Bounce pad: a springy boing, a quick upward bend with a wobble, over a soft thump.
Synth Bounce() {
    Synth s(0.5f);
    s.Tone(Wave::Sine, 0.0f, 0.45f, 180.0f, 620.0f, 0.7f, 0.003f, 0.2f);
    s.Tone(Wave::Triangle, 0.02f, 0.35f, 360.0f, 1240.0f, 0.2f, 0.003f, 0.15f);
    s.Tremolo(14.0f, 0.45f);
    s.Tone(Wave::Sine, 0.0f, 0.12f, 90.0f, 50.0f, 0.6f, 0.002f, 0.05f);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// Moving platform: a short metallic clank, two inharmonic partials over a dull knock.
Synth PlatformLand() {
    Synth s(0.32f);
    s.Tone(Wave::Sine, 0.0f, 0.3f, 523.0f, 510.0f, 0.35f, 0.001f, 0.09f);
    s.Tone(Wave::Sine, 0.0f, 0.3f, 1391.0f, 1380.0f, 0.2f, 0.001f, 0.05f);
    s.Tone(Wave::Sine, 0.0f, 0.1f, 140.0f, 70.0f, 0.6f, 0.001f, 0.04f);
    s.Noise(0.0f, 0.04f, 4000.0f, 0.2f, 0.0f, 0.01f, 53);
    s.Normalise(kClickRms + 1.0f, kPeak);
    return s;
}

// Crumbling plank: a dry crack, then splinters and a few falling bits.
Synth Crumble() {
    Synth s(0.7f);
    s.Noise(0.0f, 0.05f, 7000.0f, 0.8f, 0.0f, 0.02f, 61);
    s.Noise(0.03f, 0.4f, 1800.0f, 0.45f, 0.005f, 0.15f, 67);
    const float bits[][2] = {{0.12f, 900.0f}, {0.21f, 1300.0f}, {0.33f, 760.0f}, {0.45f, 1100.0f}};
    for (const auto& b : bits) s.Noise(b[0], 0.05f, b[1] * 4, 0.3f, 0.001f, 0.02f, uint32_t(b[1]));
    s.Tone(Wave::Sine, 0.0f, 0.2f, 160.0f, 80.0f, 0.4f, 0.001f, 0.08f);
    s.Normalise(kEffectRms, kPeak);
    return s;
}

// Wind: a gust of filtered noise swelling and dying away, with a faint whistle on top.
Synth Wind() {
    Synth s(1.1f);
    s.Noise(0.0f, 1.1f, 700.0f, 0.6f, 0.45f, 0.55f, 71);
    s.Noise(0.1f, 0.9f, 2600.0f, 0.2f, 0.35f, 0.45f, 73);
    s.Tone(Wave::Sine, 0.2f, 0.8f, 880.0f, 1040.0f, 0.05f, 0.3f, 0.4f);
    s.Tremolo(3.0f, 0.3f);
    s.Fades(0.01f);
    s.Normalise(kEffectRms - 2.0f, kPeak);
    return s;
}

// Background track: 8 bars at 120 beats per minute (16 s), C - Am - F - G twice, with bass, a soft
// pad, a plucked arpeggio and light drums; it loops without a seam.
Synth Music() {
    const float beat = 0.5f;
    const float bar = 4 * beat;
    Synth s(8 * bar);
    const int roots[] = {48, 45, 41, 43, 48, 45, 41, 43};
    const int chords[][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                             {60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int arp[] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int b = 0; b < 8; ++b) {
        const float at = b * bar;
        for (int n : chords[b]) {
            s.Tone(Wave::Sine, at, bar, Note(n), Note(n), 0.08f, 0.25f, 0.0f);
            s.Tone(Wave::Triangle, at, bar, Note(n) * 1.004f, Note(n) * 1.004f, 0.05f, 0.3f, 0.0f);
        }
        for (int q = 0; q < 4; q += 2)
            s.Tone(Wave::Triangle, at + q * beat, 0.9f, Note(roots[b] - 12), Note(roots[b] - 12), 0.45f, 0.005f, 0.35f);
        for (int e = 0; e < 8; ++e) {
            const int n = chords[b][arp[e]] + 12;
            s.Tone(Wave::Triangle, at + e * beat * 0.5f, 0.24f, Note(n), Note(n), 0.14f, 0.003f, 0.08f);
        }
        // Melody on the second half of each two-bar phrase.
        if (b % 2 == 1) {
            const int top = chords[b][2] + 12;
            s.Tone(Wave::Sine, at + beat, 0.45f, Note(top + 2), Note(top + 2), 0.14f, 0.01f, 0.25f);
            s.Tone(Wave::Sine, at + 2 * beat, 0.9f, Note(top), Note(top), 0.14f, 0.01f, 0.35f);
        }
        for (int q = 0; q < 4; ++q) {
            const float t = at + q * beat;
            if (q % 2 == 0) s.Tone(Wave::Sine, t, 0.2f, 120.0f, 45.0f, 0.6f, 0.002f, 0.07f);
            else s.Noise(t, 0.14f, 2500.0f, 0.25f, 0.001f, 0.04f, uint32_t(100 + b * 4 + q));
            s.Noise(t + beat * 0.5f, 0.05f, 9000.0f, 0.07f, 0.001f, 0.012f, uint32_t(500 + b * 4 + q));
        }
    }
    s.Echo(0.375f, 0.22f, true);
    s.Normalise(kMusicRms, -3.0f);
    return s;
}

struct Output {
    const char* file;
    Synth (*make)();
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "assets/Sounds";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const Output effects[] = {{"ButtonTap.wav", ButtonTap}, {"GameStart.wav", GameStart}, {"Goal.wav", Goal},
                              {"Draw.wav", Draw},           {"Upgrade.wav", Upgrade},     {"StretchA.wav", StretchA},
                              {"StretchB.wav", StretchB},   {"StretchEnd.wav", StretchEnd}, {"Shredder.wav", Shredder},
                              {"LavaFall.wav", LavaFall},   {"GetCoin.wav", GetCoin},
                              {"Fall.wav", Fall},           {"Bounce.wav", Bounce},       {"PlatformLand.wav", PlatformLand},
                              {"Crumble.wav", Crumble},     {"Wind.wav", Wind},
                              {"Stuck.wav", Stuck},         {"Broken.wav", Broken},
                              {"TooShort.wav", TooShort},   {"TimeUp.wav", TimeUp},       {"SlowStart.wav", SlowStart}};
    bool ok = true;
    std::printf("%-16s %8s %10s %10s\n", "file", "seconds", "peak dBFS", "rms dBFS");
    auto report = [](const char* name, const Synth& s) {
        std::printf("%-16s %8.3f %10.1f %10.1f\n", name, s.seconds(), 20.0 * std::log10(std::max(1e-9f, s.Peak())),
                    20.0 * std::log10(std::max(1e-9f, s.ActiveRms())));
    };
    for (const Output& o : effects) {
        Synth s = o.make();
        report(o.file, s);
        if (!s.WriteWav((folder / o.file).string())) {
            std::fprintf(stderr, "cannot write %s\n", (folder / o.file).string().c_str());
            ok = false;
        }
    }
    Synth music = Music();
    report("Bgm.ogg", music);
    if (!music.WriteOgg((folder / "Bgm.ogg").string(), 0.1f)) {
        std::fprintf(stderr, "cannot write %s\n", (folder / "Bgm.ogg").string().c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
