/*
 * Defines the shared callbacks as empty lambdas, since invoking an empty std::function throws
 * std::bad_function_call.
 */
#include "common/ActionExtensions.h"

namespace MyLib {

const Action ActionExtensions::EmptyAction = [] {};
const ActionInt ActionExtensions::EmptyActionInt = [](int) {};
const ActionFloat ActionExtensions::EmptyActionFloat = [](float) {};
const ActionBool ActionExtensions::EmptyActionBool = [](bool) {};

}  // namespace MyLib
