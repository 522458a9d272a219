/*
 * Registers the mask without fields, as it has no settings.
 */
#include "engine/gui/RectMask2D.h"

#include "engine/core/Registry.h"

namespace Engine {

REGISTER_COMPONENT(RectMask2D, "RectMask2D") {}

}  // namespace Engine
