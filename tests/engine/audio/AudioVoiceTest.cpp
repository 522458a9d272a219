/*
 * Checks how a voice plays, loops, pauses, seeks and ends, and how loud the mix comes out. Tests
 * move time by calling Advance, which feeds AudioSystem::Update in small steps, and then ask the
 * voice for its state; loudness is measured by rendering from the loopback device. After
 * AudioSystem::Init voices get a source on that device, and without it they keep their own time.
 * The device and the mixer groups are shared by all tests, so the fixtures shut the device down
 * afterwards, and whoever changes a group's volume puts it back.
 */
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Engine::AudioClip;
using Engine::AudioOutput;
using Engine::AudioSystem;
using Engine::AudioVoice;

// A sine tone of the given length at 22050 Hz, mono.
std::shared_ptr<AudioClip> Tone(float seconds, float amplitude = 0.5f) {
    const int rate = 22050;
    // Rounded, not cut off, so a length such as 0.25 s (5512.5 samples) comes out as the nearest
    // whole sample, 5513.
    std::vector<int16_t> pcm(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(amplitude * 32767.0f * std::sin(2.0 * std::numbers::pi * 440.0 * double(i) / rate));
    return AudioClip::FromPcm("tone", std::move(pcm), 1, rate);
}

// Advances the sound clock in 60 Hz frames.
void Advance(float seconds) {
    const float frame = 1.0f / 60.0f;
    // The half frame makes the step count round to the nearest whole frame despite float error:
    // 0.45 s is 27 frames, 0.55 s is 33.
    for (float t = 0.0f; t + frame * 0.5f < seconds; t += frame) {
        AudioSystem::Update(frame);
    }
}

// Every test runs twice: mixed by OpenAL's loopback device, and with voices keeping their own time.
// "Still playing" must mean the same in both.
class AudioVoiceTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Without Init no device is opened, and the voices run on their own clock.
        if (GetParam()) {
            ASSERT_TRUE(AudioSystem::Init(true));
        }
    }
    // Runs in both variants, so Shutdown has to cope with a system that was never started.
    void TearDown() override { AudioSystem::Shutdown(); }
};

TEST_P(AudioVoiceTest, UsesTheOutputItWasGiven) {
    AudioVoice voice;
    EXPECT_EQ(voice.hasDeviceSource(), GetParam());
    EXPECT_EQ(AudioSystem::output(), GetParam() ? AudioOutput::Loopback : AudioOutput::None);
}

// A clip's length and pitch, with one moment shortly before its end and one shortly after.
struct LengthCase {
    float clipSeconds;
    float pitch;
    float stillPlayingAt;
    float stoppedAt;
};

TEST_P(AudioVoiceTest, OneShotStopsWhenTheClipEndsAtItsPitch) {
    // A clip lasts its length divided by its pitch: 0.5 s at pitch 2 ends at 0.25 s, between the
    // checks at 0.2 and 0.3; 1 s at pitch 0.5 ends at 2 s, between 1.9 and 2.1.
    for (const LengthCase& c : {LengthCase{0.5f, 1.0f, 0.45f, 0.55f}, LengthCase{0.5f, 2.0f, 0.2f, 0.3f},
                                LengthCase{1.0f, 0.5f, 1.9f, 2.1f}}) {
        AudioVoice voice;
        voice.SetClip(Tone(c.clipSeconds));
        voice.SetPitch(c.pitch);
        voice.Play();
        EXPECT_TRUE(voice.isPlaying());
        Advance(c.stillPlayingAt);
        EXPECT_TRUE(voice.isPlaying()) << c.clipSeconds << " s at pitch " << c.pitch;
        // Advances by the difference, because the clock already stands at stillPlayingAt.
        Advance(c.stoppedAt - c.stillPlayingAt);
        EXPECT_FALSE(voice.isPlaying()) << c.clipSeconds << " s at pitch " << c.pitch;
    }
}

TEST_P(AudioVoiceTest, LoopPlaysOnPastTheEnd) {
    AudioVoice voice;
    voice.SetClip(Tone(0.25f));
    voice.SetLoop(true);
    voice.Play();
    Advance(1.0f);
    EXPECT_TRUE(voice.isPlaying());
    // After four rounds the position is still one within the clip, not the total time played.
    EXPECT_LT(voice.time(), 0.25f);
}

TEST_P(AudioVoiceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioVoice voice;
    voice.SetClip(Tone(1.0f));
    voice.Play();
    Advance(0.5f);
    voice.Pause();
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_TRUE(voice.isPaused());
    const float held = voice.time();
    EXPECT_NEAR(held, 0.5f, 0.02f);
    Advance(1.0f);
    // A whole second goes by, as long as the clip itself, and the position must not move.
    EXPECT_FLOAT_EQ(voice.time(), held);
    voice.UnPause();
    // 0.5 s were played before the pause, so this reaches 0.95 s of 1 s, and the next step 1.05 s.
    Advance(0.45f);
    EXPECT_TRUE(voice.isPlaying());
    Advance(0.1f);
    EXPECT_FALSE(voice.isPlaying());
}

TEST_P(AudioVoiceTest, SeekMovesAPlayingVoiceAndPlayStartsOver) {
    AudioVoice voice;
    voice.SetClip(Tone(1.0f));
    voice.Play();
    voice.SetTime(0.9f);
    EXPECT_NEAR(voice.time(), 0.9f, 0.01f);
    // From 0.9 s this runs past the end at 1 s; had the seek been ignored, the voice would still
    // be at 0.15 s and playing.
    Advance(0.15f);
    EXPECT_FALSE(voice.isPlaying());
    voice.Play();
    // A voice that has run out starts again from the beginning, not from where it ended.
    EXPECT_NEAR(voice.time(), 0.0f, 0.01f);
    Advance(0.5f);
    EXPECT_TRUE(voice.isPlaying());
    voice.Stop();
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.time(), 0.0f);
}

TEST_P(AudioVoiceTest, NothingPlaysWithoutAClip) {
    AudioVoice voice;
    voice.Play();
    EXPECT_FALSE(voice.isPlaying());
    // With no clip there is no length to seek in, so the position stays 0.
    voice.SetTime(3.0f);
    EXPECT_EQ(voice.time(), 0.0f);
}

TEST_P(AudioVoiceTest, ApplicationPauseFreezesEverySound) {
    AudioVoice voice;
    voice.SetClip(Tone(0.5f));
    voice.Play();
    AudioSystem::Pause(true);
    Advance(2.0f);
    // A pause of the whole application is not a pause of the voice: it still counts as playing,
    // and the 2 s do not use up its 0.5 s clip.
    EXPECT_TRUE(voice.isPlaying());
    AudioSystem::Pause(false);
    Advance(0.6f);
    EXPECT_FALSE(voice.isPlaying());
}

TEST_P(AudioVoiceTest, BadNumbersAreClampedNotPassedOn) {
    AudioVoice voice;
    voice.SetVolume(std::nanf(""));
    EXPECT_EQ(voice.volume(), 0.0f);
    voice.SetVolume(7.0f);
    EXPECT_EQ(voice.volume(), 1.0f);
    voice.SetPitch(0.0f);
    // A pitch of 0 would make a clip last forever, so it is raised to something above it.
    EXPECT_GT(voice.pitch(), 0.0f);
    voice.SetPitch(std::numeric_limits<float>::infinity());
    EXPECT_EQ(voice.pitch(), 1.0f);
    // Nothing to compare here: a step that is no number, or runs backwards, just has to be
    // survived.
    AudioSystem::Update(std::nanf(""));
    AudioSystem::Update(-1.0f);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioVoiceTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) {
                             // Names the variants in the test output, where they would otherwise
                             // be numbered.
                             return p.param ? std::string("Loopback") : std::string("OwnClock");
                         });

// Peak of the loopback mix over `frames` frames, after letting a gain change ramp in.
float RenderPeak(int frames) {
    // Two floats a frame, since the mix is stereo.
    std::vector<float> out(size_t(frames) * 2);
    // The second call writes over the first, so the ramp is not part of the measured peak.
    AudioSystem::Render(out);
    AudioSystem::Render(out);
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
}

class LoopbackMixTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AudioSystem::Init(true)); }
    void TearDown() override {
        // The groups outlive a test, and the one below leaves SE at half volume.
        AudioSystem::SE().SetVolume(1.0f);
        AudioSystem::Master().SetVolume(1.0f);
        AudioSystem::Shutdown();
    }
};

TEST_F(LoopbackMixTest, GainFollowsVolumeMuteAndOutputGroups) {
    AudioVoice voice;
    voice.SetClip(Tone(2.0f, 0.5f));
    voice.SetOutput(&AudioSystem::SE());
    // Looped, so that silence further down cannot come from the tone having ended.
    voice.SetLoop(true);
    voice.Play();
    // Later peaks are compared with this one, so the device's own scaling cancels out.
    const float full = RenderPeak(2048);
    EXPECT_GT(full, 0.2f);
    voice.SetVolume(0.5f);
    EXPECT_NEAR(RenderPeak(2048) / full, 0.5f, 0.1f);
    AudioSystem::SE().SetVolume(0.5f);
    // The voice is still at 0.5, and 0.5 x 0.5 gives a quarter of the full peak.
    EXPECT_NEAR(RenderPeak(2048) / full, 0.25f, 0.07f);
    AudioSystem::Master().SetVolume(0.0f);
    EXPECT_LT(RenderPeak(2048), 0.01f);
    // Back to full first, so that the silence below is due to the mute alone.
    AudioSystem::Master().SetVolume(1.0f);
    voice.SetMute(true);
    EXPECT_LT(RenderPeak(2048), 0.01f);
}

TEST_F(LoopbackMixTest, ShutdownLeavesLiveVoicesKeepingTime) {
    AudioVoice voice;
    voice.SetClip(Tone(1.0f));
    voice.Play();
    Advance(0.5f);
    // The position must pass from the device to the voice's own clock: 0.5 s now, and past the end
    // of the 1 s clip after 0.55 s more. TearDown then shuts down a second time, which must do no
    // harm.
    AudioSystem::Shutdown();
    EXPECT_FALSE(voice.hasDeviceSource());
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_NEAR(voice.time(), 0.5f, 0.02f);
    Advance(0.55f);
    EXPECT_FALSE(voice.isPlaying());
}

TEST(AudioMixerGroupTest, EffectiveVolumeMultipliesDownFromMaster) {
    AudioSystem::Master().SetVolume(0.5f);
    AudioSystem::BGM().SetVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioSystem::BGM().EffectiveVolume(), 0.25f);
    // Voice hangs below Master as well, but not below BGM, so just one halving reaches it.
    EXPECT_FLOAT_EQ(AudioSystem::Voice().EffectiveVolume(), 0.5f);
    AudioSystem::Master().SetVolume(1.0f);
    AudioSystem::BGM().SetVolume(1.0f);
    EXPECT_EQ(AudioSystem::Group("SE"), &AudioSystem::SE());
    // An unknown name gives null, not some default group.
    EXPECT_EQ(AudioSystem::Group("Music"), nullptr);
}

}  // namespace

// The browser opens the sound device only after the first touch: voices made before it kept their own
// time, and carry on from there on the device, each as it was.
TEST_F(LoopbackMixTest, VoicesMadeBeforeTheDeviceMoveOntoItWhereTheyWere) {
    // SetUp has already opened the device; closing it makes the voices below start out on their
    // own clocks.
    AudioSystem::Shutdown();
    AudioVoice playing, paused, stopped, looping;
    for (AudioVoice* v : {&playing, &paused, &stopped, &looping}) v->SetClip(Tone(1.0f));
    looping.SetLoop(true);
    for (AudioVoice* v : {&playing, &paused, &looping}) v->Play();
    Advance(0.4f);
    paused.Pause();
    // Moved close to the end, so that the last 0.6 s take the loop past it.
    looping.SetTime(0.9f);
    ASSERT_FALSE(playing.hasDeviceSource());

    ASSERT_TRUE(AudioSystem::Init(true));
    // Stopped and paused voices get a source as well, though the move must not start them.
    for (AudioVoice* v : {&playing, &paused, &stopped, &looping}) EXPECT_TRUE(v->hasDeviceSource());
    EXPECT_TRUE(playing.isPlaying());
    EXPECT_NEAR(playing.time(), 0.4f, 0.02f);
    EXPECT_TRUE(paused.isPaused());
    EXPECT_NEAR(paused.time(), 0.4f, 0.02f);
    EXPECT_FALSE(stopped.isPlaying());
    EXPECT_FALSE(stopped.isPaused());
    EXPECT_GT(RenderPeak(2048), 0.1f) << "mixed by the device";
    Advance(0.6f);
    EXPECT_FALSE(playing.isPlaying()) << "it ends when the clip does";
    EXPECT_TRUE(looping.isPlaying()) << "a loop goes on past the end";
    EXPECT_TRUE(paused.isPaused());
}
