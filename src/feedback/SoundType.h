// SoundType: the sound manager's three channels.
#pragma once
#include <cstdint>

namespace MyLib {

enum class SoundType : int32_t { BGM = 0, SE = 1, Voice = 2 };

}  // namespace MyLib
