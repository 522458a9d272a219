// ActionExtensions: the shared do-nothing callbacks. Every optional callback in the game defaults to
// one of these instead of an empty value, so callers invoke callbacks without testing them.
#pragma once
#include <functional>

namespace MyLib {

using Action = std::function<void()>;
using ActionInt = std::function<void(int)>;
using ActionFloat = std::function<void(float)>;
using ActionBool = std::function<void(bool)>;

struct ActionExtensions {
    static const Action EmptyAction;
    static const ActionInt EmptyActionInt;
    static const ActionFloat EmptyActionFloat;
    static const ActionBool EmptyActionBool;
};

}  // namespace MyLib
