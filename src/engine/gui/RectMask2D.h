// RectMask2D: clips the graphics below it (not its own) to its rectangle on screen, and keeps the
// pointer from hitting them outside it. The scroll area's viewport carries one.
#pragma once
#include "engine/core/Component.h"

namespace Engine {

class RectMask2D : public Component {};

}  // namespace Engine
