// Buying an upgrade in the real game: a tap on the title's power button pays, saves, and plays the
// upgrade effect at the car's front with the upgrade sound; the buttons press with their animation.
#include "driver/GameDriver.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "flow/GameContainer.h"
#include "persistence/GameDataManager.h"
#include "progression/UiManager.h"
#include "progression/UpgradeButton.h"
#include "progression/UpgradeManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using Project::Game::GameState;

namespace {

// The shown effects named `name` (objects of that name with particles on them or below them).
std::vector<Engine::GameObject*> ActiveNamed(const std::string& name) {
    std::vector<Engine::GameObject*> out;
    for (auto* particles : Engine::World::Get().FindAllActive<Engine::ParticleSystem>())
        for (Engine::Transform* t = &particles->transform(); t; t = t->parent())
            if (t->gameObject()->name == name) {
                if (std::find(out.begin(), out.end(), t->gameObject()) == out.end()) out.push_back(t->gameObject());
                break;
            }
    return out;
}

TEST(UpgradeGameTest, APurchasePaysSavesAndPlaysTheUpgradeEffectAndSound) {
    GameDriver game({.stageNumber = 2, .coins = 5000});
    ASSERT_GE(game.RunUntil(GameState::Title), 0);
    game.Frames(30);  // the panel has slid up
    auto* upgrade = game.Manager()->gameContainer->Ui()->_upgrade.get();
    ASSERT_NE(upgrade, nullptr);
    Project::Game::UpgradeButton* power = upgrade->_powerButton.get();
    ASSERT_NE(power, nullptr);
    const int cost = power->Cost();
    ASSERT_GT(cost, 0);
    ASSERT_TRUE(ActiveNamed("Upgrade").empty());
    game.ClearEvents();

    ASSERT_TRUE(game.TapObject(power->gameObject()));
    game.Frames(5);
    ASSERT_NE(game.Last("purchase"), nullptr);
    EXPECT_EQ((*game.Last("purchase"))["kind"], "power");
    EXPECT_EQ((*game.Last("purchase"))["level"], 2);
    EXPECT_EQ((*game.Last("purchase"))["cost"], cost);
    EXPECT_EQ(Project::Game::GameDataManager::GameData().coin, 5000 - cost);
    EXPECT_EQ(game.Count("save"), 1);
    EXPECT_EQ(game.Count("sound", "se", "Upgrade"), 1);
    EXPECT_EQ(game.Count("sound", "se", "ButtonTap"), 0) << "a purchase plays its own sound, not the tap";
    const auto effects = ActiveNamed("Upgrade");
    ASSERT_EQ(effects.size(), 1u) << "the upgrade effect plays once";
    const Engine::Vector3 front = game.TheCar()->FrontPosition();
    EXPECT_NEAR(effects[0]->transform().position().x, front.x, 0.01f);
    EXPECT_NEAR(effects[0]->transform().position().y, front.y, 0.01f);
}

}  // namespace
