// In the browser the page is seldom closed: a slow measurement lowers the resolution at once.
#include "device/ResolutionAdjustment.h"

namespace MyLib {
bool ResolutionAdjustment::PlatformLowersWithinRun() { return true; }
}  // namespace MyLib
