/*
 * Keeps the stack of close actions and chooses what a back key press runs. Update sends the press
 * to PopAction, the same path the program takes, so an action learns who asked only through its
 * bool.
 */
#include "ui/BackButtonManager.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"

#include <iterator>

namespace MyLib {

void BackButtonManager::Update() {
    if (!isEnable || !Engine::Input::BackKeyDown()) return;
    if (backActionStack.empty())
        genericBackAction();
    else
        PopAction(true);
}

void BackButtonManager::SetAction(Action action) {
    backActionStack.push_back({[action = std::move(action)](bool) { action(); }, nullptr});
}

void BackButtonManager::SetAction(ActionBool action) { backActionStack.push_back({std::move(action), nullptr}); }

void BackButtonManager::SetAction(ActionBool action, const void* owner) {
    backActionStack.push_back({std::move(action), owner});
}

void BackButtonManager::PopAction(bool isPressedBackButton) {
    if (backActionStack.empty()) return;
    // The action is moved out and its entry removed before the call, so an action that pushes or
    // pops others finds the stack settled.
    ActionBool action = std::move(backActionStack.back().action);
    backActionStack.pop_back();
    // A screen that fails while closing must not take the back key down with it.
    try {
        if (action) action(isPressedBackButton);
    } catch (...) {
    }
}

void BackButtonManager::DestroyOneAction() {
    if (!backActionStack.empty()) backActionStack.pop_back();
}

// The search starts at the newest entry; a null owner matches entries pushed without one.
bool BackButtonManager::RemoveAction(const void* owner) {
    for (auto it = backActionStack.rbegin(); it != backActionStack.rend(); ++it) {
        if (it->owner != owner) continue;
        // base() points one past the reverse iterator's element, so stepping on first makes erase
        // hit the match itself.
        backActionStack.erase(std::next(it).base());
        return true;
    }
    return false;
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::BackButtonManager, "BackButtonManager") {
    t.Method("SetEnable", &MyLib::BackButtonManager::SetEnable);
    t.Method("SetDisable", &MyLib::BackButtonManager::SetDisable);
}
