// What a player hears and sees around play: music on the title and in play (as the music switch
// says), a plain fall that sounds and vibrates, and confetti at the goal.
#include "driver/GameDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "feedback/SoundManager.h"
#include "stage/EffectManager.h"

#include <gtest/gtest.h>

namespace {

using Project::Game::GameState;

TEST(PlayFeedback, MusicPlaysOnTheTitleAndGoesOnIntoPlay) {
    GameDriver game({.stageFile = "ShortGoal.json"});
    ASSERT_GE(game.RunUntil(GameState::Title), 0);
    auto* sound = MyLib::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->BgmFilePath(), "Sounds/Bgm.ogg");
    ASSERT_NE(sound->BgmSource(), nullptr);
    EXPECT_TRUE(sound->BgmSource()->isPlaying());
    EXPECT_FALSE(sound->BgmSource()->mute());
    // Taken before play begins, so that the comparison after StartPlay shows whether another
    // source has replaced it.
    auto* source = sound->BgmSource();
    ASSERT_TRUE(game.StartPlay());
    EXPECT_EQ(sound->BgmSource(), source) << "the same track goes on, it does not start again";
    EXPECT_TRUE(source->isPlaying());
}

TEST(PlayFeedback, TheMusicSwitchKeepsTheMusicSilent) {
    std::filesystem::path kept;
    {
        // The inner block ends the first game before the second one starts. KeepData lets the save
        // folder outlive its driver, so the second game can read the switch from it.
        GameDriver first({.stageFile = "ShortGoal.json"});
        ASSERT_GE(first.RunUntil(GameState::Title), 0);
        MyLib::SoundManager::Instance()->SaveEnabledBGM(false);
        first.KeepData();
        kept = first.DataDir();
    }
    GameDriver game({.stageFile = "ShortGoal.json", .dataDir = kept});
    ASSERT_GE(game.RunUntil(GameState::Title), 0);
    auto* sound = MyLib::SoundManager::Instance();
    ASSERT_NE(sound->BgmSource(), nullptr);
    // The source exists even with the music off; the switch mutes it and does not leave it out.
    EXPECT_TRUE(sound->BgmSource()->mute());
    std::filesystem::remove_all(kept);
}

TEST(PlayFeedback, APlainFallSoundsAndVibratesOnce) {
    GameDriver game({.stageFile = "Pit.json"});
    ASSERT_TRUE(game.StartPlay());
    ASSERT_GE(game.RunUntil(GameState::Fail, 1200), 0) << "the car drives off the ledge";
    // The extra arguments count only events whose field has that value, so other sounds of the run
    // do not matter. Exactly one means that the failure does not repeat its feedback on later
    // frames.
    EXPECT_EQ(game.Count("sound", "se", "Fall"), 1);
    EXPECT_EQ(game.Count("vibration", "type", "OnceStrong"), 1);
}

TEST(PlayFeedback, TheGoalThrowsConfetti) {
    GameDriver game({.stageFile = "ShortGoal.json"});
    ASSERT_TRUE(game.StartPlay());
    ASSERT_GE(game.RunUntil(GameState::Goal, 1200), 0);
    EXPECT_EQ(game.Count("sound", "se", "Goal"), 1);
    bool confetti = false;
    // Several particle systems may be active, so one match is enough. The name is searched for a
    // part, which also accepts an object name with something added to it.
    for (auto* p : Engine::World::Get().FindAllActive<Engine::ParticleSystem>())
        confetti |= p->gameObject()->name.find("Confetti") != std::string::npos;
    EXPECT_TRUE(confetti) << "a confetti effect is shown";
}

}  // namespace
