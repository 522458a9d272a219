// TimeValidateHandle: one caller waiting for the result of the running time check. Remove() withdraws
// the caller (once: a second Remove() does nothing). StopRoutine() does the same for a handle that may
// be absent (TimeValidation answers at once, and gives no handle, when a result is already known).
#pragma once
#include <functional>
#include <optional>

namespace MyLib {

class TimeValidateHandle {
public:
    explicit TimeValidateHandle(std::function<void()> removeAction);
    void Remove();

private:
    std::function<void()> removeAction;
};

struct TimeValidateHandleExtensions {
    static void StopRoutine(std::optional<TimeValidateHandle>& handle);
};

}  // namespace MyLib
