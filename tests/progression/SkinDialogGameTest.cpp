// The skin dialog in the real game: the HUD's skin button opens it with the game's own car borrowed as
// the model, and the back key closes it with the car handed back to the game scene as it was.
#include "driver/GameDriver.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "flow/GameContainer.h"
#include "progression/SkinButton.h"
#include "progression/SkinDialog.h"
#include "progression/SkinManager.h"
#include "progression/UiManager.h"

#include <gtest/gtest.h>

using Project::Game::GameState;

namespace {

// Every object of the car is on `layer`.
bool AllOnLayer(const Engine::GameObject* go, int layer) {
    if (go->layer != layer) return false;
    for (int i = 0; i < go->transform().childCount(); ++i)
        if (!AllOnLayer(go->transform().GetChild(i)->gameObject(), layer)) return false;
    return true;
}

Project::Game::SkinDialog* Dialog() { return Engine::World::Get().FindFirstActive<Project::Game::SkinDialog>(); }

TEST(SkinDialogGameTest, TheBorrowedCarComesBackToTheGameSceneIntact) {
    GameDriver game;
    ASSERT_GE(game.RunUntil(GameState::Title), 0);
    game.Frames(2);
    auto* container = game.Manager()->gameContainer.get();
    Project::Game::SkinManager* skins = container->Skin();
    Project::Game::Car* car = game.TheCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(skins->GetSkin(), car) << "asking for the skin again gives the same car";
    Engine::GameObject* carParent = skins->_carParent.get();
    ASSERT_NE(carParent, nullptr);
    ASSERT_EQ(car->transform().parent(), &carParent->transform());
    const Engine::Vector3 before = car->FrontPosition();
    const int carLayer = Engine::Layers::NameToLayer("Car");
    const int modelLayer = Engine::Layers::NameToLayer("RenderTexture");
    ASSERT_TRUE(AllOnLayer(car->gameObject(), carLayer));

    ASSERT_TRUE(game.TapObject(container->Ui()->_skinButton->gameObject()));
    ASSERT_GE(game.RunUntil([] { return Dialog() && !Dialog()->IsAnimating() && Dialog()->IsOpened(); }, 300), 0)
        << "the skin button opens the dialog";
    EXPECT_NE(car->transform().parent(), &carParent->transform()) << "the dialog shows the game's car as its model";
    EXPECT_TRUE(AllOnLayer(car->gameObject(), modelLayer));

    GameDriver::BackKey();
    ASSERT_GE(game.RunUntil([] { return Dialog() == nullptr; }, 300), 0) << "the back key closes the dialog";
    EXPECT_EQ(game.TheCar(), car);
    EXPECT_EQ(skins->MainCar(), car);
    EXPECT_EQ(car->transform().parent(), &carParent->transform());
    EXPECT_TRUE(AllOnLayer(car->gameObject(), carLayer));
    EXPECT_TRUE(car->gameObject()->activeInHierarchy());
    EXPECT_NEAR(car->FrontPosition().x, before.x, 0.05f) << "back at the respawn point";
    EXPECT_EQ(game.Count("save"), 0) << "the skin did not change: nothing to save";

    // And it still plays.
    ASSERT_TRUE(game.StartPlay());
    game.Frames(120);
    EXPECT_GT(game.TheCar()->FrontPosition().x, before.x + 0.5f);
}

}  // namespace
