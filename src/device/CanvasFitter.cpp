#include "device/CanvasFitter.h"

#include "device/ScreenExtensions.h"
#include "engine/core/Registry.h"

namespace MyLib {

void CanvasFitter::Awake() {
    if (ScreenExtensions::IsNarrowScreen() && canvasScaler) canvasScaler->matchWidthOrHeight = 0;
}

}  // namespace MyLib

using MyLib::CanvasFitter;

REGISTER_COMPONENT(CanvasFitter, "CanvasFitter") { t.Field("canvasScaler", &CanvasFitter::canvasScaler); }
