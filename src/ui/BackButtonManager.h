// BackButtonManager: routes the device's back key (Escape on the desktop) to the newest open screen.
// Screens push their close action when they open; the key pops and runs the newest one, or runs the
// generic action when nothing is open. One per scene, reached through Instance().
#pragma once
#include "common/ActionExtensions.h"
#include "common/SingletonBehaviour.h"

#include <vector>

namespace MyLib {

class BackButtonManager : public SingletonBehaviour<BackButtonManager> {
public:
    static constexpr const char* kFullTypeName = "MyLib.BackButtonManager";

    void Update() override;

    void SetEnable() { isEnable = true; }
    void SetDisable() { isEnable = false; }
    void SetGenericAction(Action action) { genericBackAction = std::move(action); }
    // A close action that does not care whether the back key or the program asked for it.
    void SetAction(Action action);
    // A close action told whether the back key (true) or the program (false) asked for it.
    void SetAction(ActionBool action);
    // The same, owned by `owner` (a screen), which can later take its own action off the stack
    // wherever it is, even under newer ones.
    void SetAction(ActionBool action, const void* owner);
    void PopAction() { PopAction(false); }
    // Pops the newest action and runs it; an empty stack and a failure inside the action are swallowed.
    void PopAction(bool isPressedBackButton);
    // Pops the newest action without running it (nothing when empty).
    void DestroyOneAction();
    // Takes `owner`'s newest action off the stack without running it; false when it has none there.
    bool RemoveAction(const void* owner);
    void DestroyAllAction() { backActionStack.clear(); }

    size_t ActionCount() const { return backActionStack.size(); }
    bool IsEnable() const { return isEnable; }

private:
    struct Entry {
        ActionBool action;
        const void* owner = nullptr;
    };
    std::vector<Entry> backActionStack;
    bool isEnable = true;
    Action genericBackAction = ActionExtensions::EmptyAction;
};

}  // namespace MyLib
