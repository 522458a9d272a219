/*
 * Keeps a removal action that the first Remove() uses up, plus a helper for handles that may be
 * absent.
 */
#include "device/TimeValidateHandle.h"

#include "common/ActionExtensions.h"

namespace MyLib {

TimeValidateHandle::TimeValidateHandle(std::function<void()> action) : removeAction(std::move(action)) {}

void TimeValidateHandle::Remove() {
    // Taken out and replaced before it runs, so a Remove() made from inside the action does
    // nothing more.
    auto action = std::move(removeAction);
    removeAction = ActionExtensions::EmptyAction;
    if (action) action();
}

void TimeValidateHandleExtensions::StopRoutine(std::optional<TimeValidateHandle>& handle) {
    if (handle) handle->Remove();
}

}  // namespace MyLib
