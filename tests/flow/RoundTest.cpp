// After the last catalogue stage the stages come round again: the stage number keeps counting, the
// template is picked from the start of the catalogue, the HUD says which round it is, and slow motion
// runs a little faster in a later round.
#include "driver/GameDriver.h"
#include "engine/gui/Text.h"
#include "engine/time/Time.h"
#include "flow/GameManager.h"

#include <gtest/gtest.h>

using Project::Game::GameManager;

namespace {

TEST(RoundTest, RoundsCountPassesThroughTheCatalogue) {
    struct Case {
        int stage, count, round, index;
    };
    for (const Case& c : {Case{1, 36, 1, 0}, Case{36, 36, 1, 35}, Case{37, 36, 2, 0}, Case{72, 36, 2, 35},
                          Case{73, 36, 3, 0}, Case{0, 36, 1, 0}, Case{5, 0, 1, 0}}) {
        EXPECT_EQ(GameManager::StageRound(c.stage, c.count), c.round) << c.stage;
        EXPECT_EQ(GameManager::StageTemplateIndex(c.stage, c.count), c.index) << c.stage;
    }
    EXPECT_FLOAT_EQ(GameManager::RoundSlowMotionFactor(1), 1.0f);
    EXPECT_GT(GameManager::RoundSlowMotionFactor(2), 1.0f);
    EXPECT_GT(GameManager::RoundSlowMotionFactor(3), GameManager::RoundSlowMotionFactor(2));
    EXPECT_EQ(GameManager::RoundSlowMotionFactor(9), GameManager::RoundSlowMotionFactor(3));
}

TEST(RoundTest, TheSecondRoundSaysSoAndLeavesLessTimeToDraw) {
    struct Case {
        int stage;
        const char* templateName;
        int round;
        bool roundShown;
    };
    for (const Case& c : {Case{13, "Stage13", 1, false}, Case{37, "Stage01", 2, true}, Case{75, "Stage03", 3, true}}) {
        GameDriver game({.stageNumber = c.stage});
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(game.StartPlay());
        const auto* started = game.Last("stage");
        ASSERT_NE(started, nullptr) << c.stage;
        EXPECT_EQ((*started)["number"], c.stage);
        EXPECT_EQ((*started)["template"], c.templateName);
        EXPECT_EQ((*started)["round"], c.round);
        EXPECT_EQ(game.Manager()->Round(), c.round);
        EXPECT_EQ(game.Manager()->roundText->gameObject()->activeSelf(), c.roundShown) << c.stage;
        if (c.roundShown) {
            EXPECT_EQ(game.Manager()->roundText->text, "ROUND " + std::to_string(c.round));
        }
        // The first slow area slows time by the round's factor less than the first round does.
        ASSERT_GE(game.RunUntil([] { return Engine::Time::timeScale() < 0.5f; }, 3000), 0) << c.stage;
        game.Frames(2);
        EXPECT_NEAR(Engine::Time::timeScale(), (c.stage == 1 ? 0.0f : 0.1f) * GameManager::RoundSlowMotionFactor(c.round),
                    1e-4f)
            << c.stage;
    }
}

}  // namespace
