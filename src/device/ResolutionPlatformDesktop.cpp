// On the desktop a run ends when the window is closed: a slow measurement lowers the resolution then,
// for the next run.
#include "device/ResolutionAdjustment.h"

namespace MyLib {
bool ResolutionAdjustment::PlatformLowersWithinRun() { return false; }
}  // namespace MyLib
