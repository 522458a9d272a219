/*
 * Tests the sound manager's one-shots, voices, keyed loops and single music source by stepping the
 * loopback output frame by frame. A request creates or reuses an AudioSource; a sweep after each
 * frame's work finds the sources that have stopped, runs their callbacks and drops them. The
 * volume heard is a sound's own volume times that of its channel, with mute switches and fades on
 * top, so many checks multiply the two. Pausing comes in two kinds, the application going to the
 * background and an explicit hold of the effects, and in both a silent source must not be taken
 * for a finished one.
 */
#include "feedback/SoundManager.h"

#include "FeedbackFixture.h"
#include "engine/audio/AudioMixerGroup.h"

#include <gtest/gtest.h>

namespace {

using Engine::AudioSource;
using MyLib::SoundManager;
using MyLib::SoundType;

class SoundManagerTest : public FeedbackTesting::FeedbackFixture {
protected:
    void SetUp() override {
        FeedbackFixture::SetUp();
        Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
        MakeManager();
    }
    // Also called after Restart, when both pointers still refer to the old world.
    void MakeManager() {
        object = Engine::GameObject::Create("Sound");
        manager = object->AddComponent<SoundManager>();
    }
    // Counts the components on the object itself. They outlast their entry in the manager's list
    // until the end of a frame, so the two counts can differ for a moment.
    int Sources() const { return static_cast<int>(object->GetComponents<AudioSource>().size()); }

    Engine::GameObject* object = nullptr;
    SoundManager* manager = nullptr;
    // At 60 frames a second this lasts 12 frames, and the long tone below 120. Tests use the long
    // one where a sound must not end on its own.
    MyLib::AudioClipPtr beep = FeedbackTesting::Tone("beep", 0.2f);
    MyLib::AudioClipPtr longTone = FeedbackTesting::Tone("long", 2.0f);
};

TEST_F(SoundManagerTest, ThirdCopyOverTheLimitRestartsTheFirstAndDropsItsCallback) {
    std::vector<int> finished;
    manager->PlaySE(beep, [&] { finished.push_back(1); }, 2);
    Frames(3);
    manager->PlaySE(beep, [&] { finished.push_back(2); }, 2);
    AudioSource* first = manager->SeSources()[0].Source();
    const float firstPosition = first->time();
    // Three frames are about 0.05 s, far enough from zero to make the restart below visible.
    EXPECT_GT(firstPosition, 0.03f);
    // Two copies already play, so the limit of 2 allows no third source: the oldest one goes back
    // to its beginning.
    manager->PlaySE(beep, [&] { finished.push_back(3); }, 2, 0.1f);
    ASSERT_EQ(manager->SeSources().size(), 2u);
    EXPECT_EQ(manager->SeSources()[0].Source(), first);
    EXPECT_LT(first->time(), 0.001f);    // started over
    EXPECT_FLOAT_EQ(first->volume(), 1.0f);  // the third request's volume is dropped
    Seconds(0.5);
    // The second ended first in time but the sweep runs newest first within one frame only; the
    // restarted first copy ends later. The third callback never runs.
    EXPECT_EQ(finished.size(), 2u);
    EXPECT_EQ(std::count(finished.begin(), finished.end(), 3), 0);
    EXPECT_TRUE(manager->SeSources().empty());
}

TEST_F(SoundManagerTest, NoLimitAddsASourceForEveryCall) {
    for (int i = 0; i < 5; ++i) manager->PlaySE(beep, 0);
    EXPECT_EQ(manager->SeSources().size(), 5u);
    EXPECT_EQ(Sources(), 5);
    // A negative limit counts as no limit, just as 0 does.
    manager->PlaySE(beep, -3);
    EXPECT_EQ(manager->SeSources().size(), 6u);
}

TEST_F(SoundManagerTest, CallbackRunsOnceAtTheEndOfTheFrameTheSoundEndedNewestFirst) {
    std::vector<std::string> order;
    manager->PlaySE(beep, [&] { order.push_back("older"); });
    manager->PlaySE(beep, [&] { order.push_back("newer"); });
    int framesPlayed = 0;
    // The bound of 60 frames turns a callback that never comes into a failed check instead of an
    // endless loop.
    while (order.empty() && framesPlayed < 60) {
        Frames(1);
        ++framesPlayed;
    }
    // 0.2 s is twelve frames of sound (mixed at the end of each frame); the sweep after the next
    // frame's work finds it stopped.
    EXPECT_EQ(framesPlayed, 13);
    EXPECT_EQ(order, (std::vector<std::string>{"newer", "older"}));
    Frames(2);  // destroyed at the end of that frame, never called again
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(Sources(), 0);
}

TEST_F(SoundManagerTest, StoppedOneShotNeverCallsBack) {
    bool called = false;
    manager->PlaySE(beep, [&] { called = true; });
    manager->PlaySE(longTone, [&] { called = true; });
    Frames(2);
    // With a clip this stops that clip's copies and leaves the long tone; without an argument it
    // stops every one-shot.
    manager->StopSE(beep);
    EXPECT_EQ(manager->SeSources().size(), 1u);
    manager->StopSE();
    // Longer than the 2 s tone, so a callback that had survived the stop would have run by now.
    Seconds(3.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(Sources(), 0);
}

TEST_F(SoundManagerTest, CallbackMayPlayOrStopSoundsDuringTheSweep) {
    int chained = 0;
    // This callback stops and adds sources while the sweep is still going through them, so the
    // sweep must cope with its list changing between two entries.
    manager->PlaySE(beep, [&] {
        manager->StopSE();
        manager->PlaySE(beep, [&] { ++chained; });
    });
    manager->PlaySE(beep, [&] { ++chained; });
    Seconds(1.0);
    EXPECT_GE(chained, 1);
}

TEST_F(SoundManagerTest, LoopsAreKeyedByAddressOrByClipName) {
    AudioSource* byPath = manager->PlaySELoop("Sounds/Draw.wav", 0.5f);
    ASSERT_NE(byPath, nullptr);
    // A running key gives back its own source, and the new volume and pitch are ignored, as the
    // next checks show.
    EXPECT_EQ(manager->PlaySELoop("Sounds/Draw.wav", 0.9f, 2.0f), byPath);
    EXPECT_FLOAT_EQ(byPath->volume(), 0.5f);
    EXPECT_FLOAT_EQ(byPath->pitch(), 1.0f);
    EXPECT_TRUE(byPath->loop());

    AudioSource* byClip = manager->PlaySELoop(longTone);
    ASSERT_NE(byClip, nullptr);
    manager->StopSELoop("long");  // the clip's name is its key...
    EXPECT_EQ(manager->SeLoopSources().count("long"), 0u);
    byClip = manager->PlaySELoop(longTone);
    manager->StopSELoop("Sounds/long.wav");  // ...not an address
    EXPECT_EQ(manager->SeLoopSources().count("long"), 1u);
    // Three seconds exceed the 2 s tone, so it can still be playing only because it loops.
    Seconds(3.0);
    EXPECT_TRUE(byClip->isPlaying());
    EXPECT_TRUE(byPath->isPlaying());
    manager->StopSELoop();
    EXPECT_TRUE(manager->SeLoopSources().empty());
    Engine::LogCapture log;
    EXPECT_EQ(manager->PlaySELoop("Sounds/Missing.wav"), nullptr);
}

TEST_F(SoundManagerTest, BgmRequestContainedInThePlayingAddressDoesNothing) {
    Engine::LogCapture log;
    manager->PlayBGM("Sounds/Bgm.ogg", 0.5f);
    AudioSource* bgm = manager->BgmSource();
    ASSERT_NE(bgm, nullptr);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_FLOAT_EQ(bgm->volume(), 0.5f);
    // Moves the music on from its start, so that a restart by one of the requests below would show
    // as a smaller position.
    Frames(30);
    const float position = bgm->time();
    manager->PlayBGM("Sounds/Bgm", 1.0f);  // a leading part of the playing address
    manager->PlayBGM("Sounds/Bgm.ogg", 1.0f);
    EXPECT_EQ(manager->BgmFilePath(), "Sounds/Bgm.ogg");
    EXPECT_FLOAT_EQ(bgm->volume(), 0.5f);
    EXPECT_GE(bgm->time(), position);
    manager->PlayBGM(bgm->clip(), 0.2f, false);  // the very clip: volume and loop stay
    EXPECT_FLOAT_EQ(bgm->volume(), 0.5f);
    EXPECT_TRUE(bgm->loop());
    // Stopping forgets the address along with the sound, but the source stays and serves the next
    // track.
    manager->StopBGM();
    EXPECT_EQ(manager->BgmFilePath(), "");
    EXPECT_FALSE(bgm->isPlaying());
    manager->PlayBGM(longTone, 0.3f);
    EXPECT_EQ(manager->BgmSource(), bgm);  // one BGM source for the manager's lifetime
    EXPECT_FLOAT_EQ(bgm->volume(), 0.3f);
}

TEST_F(SoundManagerTest, ZeroVolumeMutesTheMusicAndRaisingItKeepsTheSwitch) {
    manager->PlayBGM(longTone);
    AudioSource* bgm = manager->BgmSource();
    // Volume 0 also sets the mute flag. Raising the volume clears it again provided the music
    // switch is on, so the switch has to be remembered apart from the flag.
    manager->ChangeVolumeBGM(0.0f);
    EXPECT_TRUE(bgm->mute());
    manager->ChangeVolumeBGM(0.5f);
    EXPECT_FALSE(bgm->mute());
    EXPECT_FLOAT_EQ(bgm->volume(), 0.5f);
    manager->SaveEnabledBGM(false);
    EXPECT_TRUE(bgm->mute());
    manager->ChangeVolumeBGM(0.8f);
    EXPECT_TRUE(bgm->mute()) << "a volume change must not switch the music back on";
    manager->ChangeVolumeUniqueBGM(0.5f);
    // The track's own factor multiplies the channel volume: 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(bgm->volume(), 0.4f);
}

TEST_F(SoundManagerTest, SeSwitchMutesOneShotsButNotAPlayingLoop) {
    manager->PlaySE(longTone);
    AudioSource* loop = manager->PlaySELoop(beep);
    // The switch reaches one-shots already playing and anything started later, new loops included,
    // but passes over a loop that is already running.
    manager->SaveEnabledSE(false);
    EXPECT_TRUE(manager->SeSources()[0].Source()->mute());
    EXPECT_FALSE(loop->mute());
    AudioSource* next = manager->PlaySELoop("Sounds/Draw.wav");
    EXPECT_TRUE(next->mute());
    manager->PlaySE(beep);
    EXPECT_TRUE(manager->SeSources()[1].Source()->mute());
    EXPECT_FALSE(manager->IsEnabled(SoundType::SE));
}

TEST_F(SoundManagerTest, SwitchesAndVolumesAreStoredForTheNextStart) {
    manager->SaveEnabledBGM(false);
    manager->SaveEnabledSE(false);
    manager->SaveVolumeBGM(0.25f);
    manager->SaveVolumeSE(0.5f);
    manager->SaveVolumeVoice(0.75f);
    manager->EnabledSound(SoundType::Voice, false);  // not stored
    Restart();
    MakeManager();
    EXPECT_FALSE(manager->IsEnabled(SoundType::BGM));
    EXPECT_FALSE(manager->IsEnabled(SoundType::SE));
    EXPECT_TRUE(manager->IsEnabled(SoundType::Voice));
    EXPECT_FLOAT_EQ(manager->GetVolume(SoundType::BGM), 0.25f);
    EXPECT_FLOAT_EQ(manager->GetVolume(SoundType::SE), 0.5f);
    EXPECT_FLOAT_EQ(manager->GetVolume(SoundType::Voice), 0.75f);
    manager->PlaySE(beep, 0, 0.5f);
    // The stored channel volume applies to new sounds from the start: 0.5 × 0.5 = 0.25.
    EXPECT_FLOAT_EQ(manager->SeSources()[0].Source()->volume(), 0.25f);
}

TEST_F(SoundManagerTest, ChannelVolumeReachesEveryPlayingSound) {
    manager->PlaySE(longTone, 0, 0.5f);
    AudioSource* loop = manager->PlaySELoop(beep, 0.8f);
    manager->PlayVoice(longTone, 0, 0.4f);
    // Each playing sound keeps its own volume and is scaled again: the one-shot to 0.5 × 0.5 =
    // 0.25 and the loop to 0.8 × 0.5 = 0.4.
    manager->ChangeVolume(SoundType::SE, 0.5f);
    EXPECT_FLOAT_EQ(manager->SeSources()[0].Source()->volume(), 0.25f);
    EXPECT_FLOAT_EQ(loop->volume(), 0.4f);
    manager->ChangeVolume(SoundType::Voice, 0.5f);
    EXPECT_FLOAT_EQ(manager->VoiceSources()[0].Source()->volume(), 0.2f);
    EXPECT_EQ(manager->SeSources()[0].Source()->outputAudioMixerGroup(), &Engine::AudioSystem::SE());
    EXPECT_EQ(manager->VoiceSources()[0].Source()->outputAudioMixerGroup(), &Engine::AudioSystem::Voice());
}

TEST_F(SoundManagerTest, MissingClipIsCachedAndPlaysNothing) {
    Engine::LogCapture log;
    bool voiceDone = false, seDone = false;
    manager->PlaySE("Sounds/Missing.wav", [&] { seDone = true; });
    // A voice that cannot play calls back at once, so a caller waiting for its end can go on; an
    // effect in the same position drops its callback.
    manager->PlayVoice("Sounds/Missing.wav", [&] { voiceDone = true; });
    manager->PlayBGM("Sounds/Missing.wav");
    EXPECT_FALSE(seDone);
    EXPECT_TRUE(voiceDone);
    EXPECT_TRUE(manager->SeSources().empty());
    EXPECT_FALSE(manager->BgmSource()->isPlaying());
    const int errors = log.Count(Engine::LogLevel::Error);
    // The failed load is remembered, so a second request must leave the error count as it was.
    manager->PlaySE("Sounds/Missing.wav");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), errors);  // not looked for again
}

TEST_F(SoundManagerTest, BackgroundSilencesAndReturnRefusesOneShotsForTwentyFramesThenFadesIn) {
    manager->PlayBGM(longTone, 1.0f);
    AudioSource* bgm = manager->BgmSource();
    bgm->SetLoop(true);
    Frames(5);
    Engine::World::Get().SendApplicationPause(true);
    EXPECT_TRUE(manager->IsPause());
    EXPECT_FALSE(bgm->isPlaying());
    EXPECT_FLOAT_EQ(bgm->volume(), 0.0f);
    Engine::World::Get().SendApplicationPause(false);
    bool voiceDone = false;
    // Stops one frame short of the return, so each request in the loop falls in the time when
    // one-shots are refused.
    for (int i = 0; i < SoundManager::kReturnFrames - 1; ++i) {
        Frames(1);
        manager->PlaySE(beep);
        EXPECT_TRUE(manager->SeSources().empty()) << "frame " << i;
    }
    // A voice refused during the return still runs its callback before PlayVoice comes back.
    manager->PlayVoice(beep, [&] { voiceDone = true; });
    EXPECT_TRUE(voiceDone);
    // The last frame of the countdown: the music starts again and one-shots are accepted, with the
    // volume still near zero.
    Frames(1);
    EXPECT_FALSE(manager->IsPausing());
    EXPECT_TRUE(bgm->isPlaying());
    manager->PlaySE(beep);
    EXPECT_EQ(manager->SeSources().size(), 1u);
    EXPECT_LT(bgm->volume(), 0.05f);
    Seconds(0.5);
    // Half-way the volume is 0.5² = 0.25. The upper bound of 0.4 rules out a linear fade, which
    // would stand at about 0.5.
    EXPECT_GT(bgm->volume(), 0.15f);
    EXPECT_LT(bgm->volume(), 0.4f);  // quadratic: about a quarter half-way
    Seconds(0.6);
    EXPECT_FLOAT_EQ(bgm->volume(), 1.0f);
}

TEST_F(SoundManagerTest, GoingAwayAgainDuringTheReturnKeepsTheMusicPaused) {
    manager->PlayBGM(longTone);
    Engine::World::Get().SendApplicationPause(true);
    Engine::World::Get().SendApplicationPause(false);
    Frames(10);
    // The second pause comes half-way through the twenty frames and must cancel the countdown;
    // otherwise the 30 frames below would complete it and start the music.
    Engine::World::Get().SendApplicationPause(true);
    Frames(30);
    EXPECT_FALSE(manager->BgmSource()->isPlaying());
    EXPECT_TRUE(manager->IsPausing());
}

TEST_F(SoundManagerTest, WithoutMusicTheBackgroundChangesNothing) {
    Engine::World::Get().SendApplicationPause(true);
    Engine::World::Get().SendApplicationPause(false);
    EXPECT_FALSE(manager->IsPause());
    // With no music there was nothing to pause, so no countdown began and the effect is accepted
    // at once.
    manager->PlaySE(beep);
    EXPECT_EQ(manager->SeSources().size(), 1u);
}

TEST_F(SoundManagerTest, FadeOutSilencesEveryChannelAndRunsOnRealTime) {
    manager->PlayBGM(longTone);
    manager->PlaySE(longTone);
    AudioSource* loop = manager->PlaySELoop(beep);
    bool faded = false;
    Engine::Time::setTimeScale(0.0f);  // game time frozen (the tutorial waiting for a stroke)
    manager->FadeOut(0.5f, [&] { faded = true; });
    Seconds(0.6);
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(manager->BgmSource()->volume(), 0.0f);
    EXPECT_FLOAT_EQ(manager->SeSources()[0].Source()->volume(), 0.0f);
    EXPECT_FLOAT_EQ(loop->volume(), 0.0f);
    EXPECT_FLOAT_EQ(manager->GetVolume(SoundType::SE), 1.0f);  // channel volumes unchanged
    // The fade lowers the sources that were playing, not the channel, so a sound started
    // afterwards has its full volume.
    manager->PlaySE(beep);
    EXPECT_FLOAT_EQ(manager->SeSources()[1].Source()->volume(), 1.0f);
    Engine::Time::setTimeScale(1.0f);
}

TEST_F(SoundManagerTest, ChangeFadeBgmSwapsTheTrackBetweenTheFades) {
    manager->ChangeFadeBGM("Sounds/GetCoin.wav", 1.0f);  // nothing playing: at once
    EXPECT_EQ(manager->BgmFilePath(), "Sounds/GetCoin.wav");
    // The second is split into 0.5 s of fading out and 0.5 s of fading in. At 0.3 s the old track
    // still plays, at 0.6 s the new one has taken over, and at 1.2 s it is at full volume.
    manager->ChangeFadeBGM("Sounds/Bgm.ogg", 1.0f);
    Seconds(0.3);
    EXPECT_EQ(manager->BgmFilePath(), "Sounds/GetCoin.wav");
    Seconds(0.3);
    EXPECT_EQ(manager->BgmFilePath(), "Sounds/Bgm.ogg");
    Seconds(0.6);
    EXPECT_FLOAT_EQ(manager->BgmSource()->volume(), 1.0f);
}

TEST_F(SoundManagerTest, StopAllFadeStopsEverythingAfterTheFade) {
    manager->PlayBGM(longTone);
    manager->PlaySE(longTone);
    manager->PlaySELoop(beep);
    manager->PlayVoice(longTone);
    manager->StopAllFade(0.2f);
    // Nothing is removed yet: the sounds stay until the fade of 0.2 s is over.
    EXPECT_EQ(manager->SeSources().size(), 1u);
    Seconds(0.3);
    EXPECT_TRUE(manager->SeSources().empty());
    EXPECT_TRUE(manager->SeLoopSources().empty());
    EXPECT_TRUE(manager->VoiceSources().empty());
    EXPECT_FALSE(manager->BgmSource()->isPlaying());
}

TEST_F(SoundManagerTest, PauseTimeRemembersThePosition) {
    manager->PlayBGM(longTone);
    Seconds(0.5);
    // Stores the position, about 0.5 s. The plain pause further down leaves that value alone, so
    // UnPauseTimeBGM returns to it however far the replay went.
    manager->PauseTimeBGM();
    EXPECT_NEAR(manager->PauseTime(), 0.5f, 0.03f);
    manager->ReplayBGM();
    Seconds(0.2);
    manager->PauseBGM();
    manager->UnPauseTimeBGM();
    EXPECT_NEAR(manager->BgmSource()->time(), manager->PauseTime(), 0.01f);
}

TEST_F(SoundManagerTest, DuplicateManagerRemovesItself) {
    auto* second = Engine::GameObject::Create("Second")->AddComponent<SoundManager>();
    Frames(1);
    EXPECT_EQ(SoundManager::Instance(), manager);
    // The duplicate may be gone after the frame, so its address is compared and nothing is read
    // through it.
    EXPECT_NE(second, manager);
}

}  // namespace

TEST_F(SoundManagerTest, PausedEffectsHoldWhereTheyAreWhileNewOnesPlayAndGoOnWhenResumed) {
    int ended = 0, tapEnded = 0;
    manager->PlaySE(longTone, [&] { ++ended; });
    AudioSource* loop = manager->PlaySELoop(beep);
    manager->PlayVoice(longTone);
    Seconds(0.5);
    AudioSource* effect = manager->SeSources()[0].Source();
    AudioSource* voice = manager->VoiceSources()[0].Source();
    // Holds the effect, the loop and the voice that are playing now; sounds started later are not
    // part of the hold.
    manager->PauseSE();
    manager->PauseSE();  // twice: still one hold
    EXPECT_TRUE(manager->IsSEPaused());
    const float effectAt = effect->time(), loopAt = loop->time(), voiceAt = voice->time();
    manager->PlaySE(beep, [&] { ++tapEnded; });  // a tap in the pause dialog
    Seconds(3.0);  // longer than the held tone has left
    EXPECT_EQ(tapEnded, 1) << "a sound started during the pause plays and ends";
    EXPECT_EQ(ended, 0) << "a held one-shot has not ended";
    // The tap has ended and been swept away, leaving the held tone as the one entry.
    ASSERT_EQ(manager->SeSources().size(), 1u);
    EXPECT_FLOAT_EQ(effect->time(), effectAt);
    EXPECT_FLOAT_EQ(loop->time(), loopAt);
    EXPECT_FLOAT_EQ(voice->time(), voiceAt);
    // A held source reports that it is not playing, just like one that has ended. The sweep has to
    // tell the two apart, or it would call back and remove the effect during the hold.
    EXPECT_FALSE(effect->isPlaying());

    manager->UnPauseSE();
    EXPECT_FALSE(manager->IsSEPaused());
    Seconds(0.5);
    EXPECT_GT(effect->time(), effectAt + 0.3f) << "goes on from where it was held";
    EXPECT_TRUE(loop->isPlaying());
    // The tone had 1.5 s left when it was held. With the 0.5 s above this makes 2 s since it
    // resumed, enough for it to end and be swept.
    Seconds(1.5);
    EXPECT_EQ(ended, 1) << "and ends, calling back, once its rest has played";
    manager->UnPauseSE();  // nothing held: nothing happens
}
