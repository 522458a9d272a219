// Haptics on the desktop: no vibrator of its own.
#include "engine/app/Haptics.h"

namespace Engine {

bool Haptics::Vibrate(const std::vector<uint32_t>& /*pattern*/) { return false; }

}  // namespace Engine
