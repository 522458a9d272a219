// TextWithCountUp: a toolkit text that counts between two numbers given by the caller each time; it
// keeps no number of its own, and a finished count always shows the exact target.
#pragma once
#include "common/BehaviourTimers.h"
#include "engine/gui/Text.h"

#include <cstdint>
#include <string>

namespace MyLib {

class TextWithCountUp : public Engine::Text {
public:
    TimerHandle timerHandle;

    void CountUpAnimation(const std::string& format, int32_t oldCount, int32_t count, float duration);
    void CountUpAnimation(const std::string& format, float oldCount, float count, float duration);
    TimerHandle _CountUpAnimation(const std::string& format, int32_t oldCount, int32_t count, float duration);
    TimerHandle _CountUpAnimation(const std::string& format, float oldCount, float count, float duration);
};

}  // namespace MyLib
