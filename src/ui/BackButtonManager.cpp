#include "ui/BackButtonManager.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"

namespace MyLib {

void BackButtonManager::Update() {
    if (!isEnable || !Engine::Input::BackKeyDown()) return;
    if (backActionStack.empty())
        genericBackAction();
    else
        PopAction(true);
}

void BackButtonManager::SetAction(Action action) {
    backActionStack.push_back([action = std::move(action)](bool) { action(); });
}

void BackButtonManager::SetAction(ActionBool action) { backActionStack.push_back(std::move(action)); }

void BackButtonManager::PopAction(bool isPressedBackButton) {
    if (backActionStack.empty()) return;
    ActionBool action = std::move(backActionStack.back());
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

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::BackButtonManager, "BackButtonManager") {
    t.Method("SetEnable", &MyLib::BackButtonManager::SetEnable);
    t.Method("SetDisable", &MyLib::BackButtonManager::SetDisable);
}
