/*
 * Checks the stack of back actions: the key runs and removes the newest one, and a generic action
 * answers when the stack is empty. Code can also pop an action, which runs it, or destroy it,
 * which does not.
 */
#include "EngineFixture.h"
#include "ui/BackButtonManager.h"

#include <stdexcept>
#include <string>
#include <vector>

using MyLib::BackButtonManager;

class BackButtonManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        manager = Engine::GameObject::Create("BackButton")->AddComponent<BackButtonManager>();
        Frames(1);
    }
    void PressBack() {
        Engine::Input::Inject({Engine::InputEventType::BackKey, {0, 0}});
        // The injected key is handled during this frame, so results can be checked right after the
        // call.
        Frames(1);
    }
    BackButtonManager* manager = nullptr;
    std::vector<std::string> calls;
};

TEST_F(BackButtonManagerTest, TheKeyRunsTheNewestActionWithTrueAndLeavesTheOlderOnes) {
    // The flag tells the action who asked: true for the key, false for a PopAction without an
    // argument.
    manager->SetAction([this](bool pressed) { calls.push_back(std::string("dialog ") + (pressed ? "key" : "code")); });
    manager->SetAction([this](bool pressed) { calls.push_back(std::string("popup ") + (pressed ? "key" : "code")); });
    PressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"popup key"}));
    EXPECT_EQ(manager->ActionCount(), 1u);
    manager->PopAction();  // a program request
    EXPECT_EQ(calls, (std::vector<std::string>{"popup key", "dialog code"}));
}

TEST_F(BackButtonManagerTest, WithNothingOpenTheKeyRunsTheGenericActionEveryTime) {
    int generic = 0;
    manager->SetGenericAction([&] { ++generic; });
    PressBack();
    PressBack();
    EXPECT_EQ(generic, 2);
    // This overload takes an action without the flag. While it is on the stack the generic action
    // is passed over, so its count stays at 2.
    manager->SetAction([&] { calls.push_back("plain"); });
    PressBack();
    EXPECT_EQ(generic, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));
}

TEST_F(BackButtonManagerTest, DisabledManagerIgnoresTheKeyUntilEnabledAgain) {
    manager->SetAction([&] { calls.push_back("close"); });
    manager->SetDisable();
    PressBack();
    EXPECT_TRUE(calls.empty());
    manager->SetEnable();
    PressBack();
    // One call means the action outlived the disabled time and the ignored key was not replayed.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(BackButtonManagerTest, FailingActionsAndEmptyPopsAreSwallowed) {
    manager->SetAction([&] { calls.push_back("below"); });
    manager->SetAction([](bool) { throw std::runtime_error("screen already gone"); });
    EXPECT_NO_THROW(PressBack());
    // The throwing action is removed all the same, and the one below it has not run.
    EXPECT_EQ(manager->ActionCount(), 1u);
    manager->DestroyOneAction();  // dropped without running
    EXPECT_TRUE(calls.empty());
    EXPECT_NO_THROW(manager->PopAction(true));
    EXPECT_NO_THROW(manager->DestroyOneAction());
    manager->SetAction([&] { calls.push_back("a"); });
    manager->SetAction([&] { calls.push_back("b"); });
    manager->DestroyAllAction();
    // The stack is empty and no generic action is set, so the key has nothing to run.
    PressBack();
    EXPECT_TRUE(calls.empty());
}
