/*
 * Counts a text from one number to another, with one pair of methods for whole numbers and one for
 * floats. CountUpAnimation ends the running count, starts a timer and keeps its handle; each step
 * formats a number in between, and the completion formats the target itself. On an inactive object
 * the target text is written at once and no timer starts.
 */
#include "ui/TextWithCountUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "ui/CompositeFormat.h"

namespace MyLib {

void TextWithCountUp::CountUpAnimation(const std::string& format, int32_t oldCount, int32_t count, float duration) {
    if (!gameObject()->activeInHierarchy()) {
        text = CompositeFormat::Format(format, static_cast<int64_t>(count));
        return;
    }
    // Two counts running together would overwrite each other's text.
    BehaviourTimers::SafeStopRoutine(this, timerHandle);
    timerHandle = _CountUpAnimation(format, oldCount, count, duration);
}

// Both numbers must be of one type: an int with a float matches neither overload better and does
// not compile.
void TextWithCountUp::CountUpAnimation(const std::string& format, float oldCount, float count, float duration) {
    if (!gameObject()->activeInHierarchy()) {
        text = CompositeFormat::Format(format, count);
        return;
    }
    BehaviourTimers::SafeStopRoutine(this, timerHandle);
    timerHandle = _CountUpAnimation(format, oldCount, count, duration);
}

TimerHandle TextWithCountUp::_CountUpAnimation(const std::string& format, int32_t oldCount, int32_t count,
                                               float duration) {
    // Steps go through float, which holds whole numbers exactly only up to 16777216, so a target
    // of 16777217 would end one short. The completion therefore formats the integer itself.
    return BehaviourTimers::CallLerpSmooth(
        this, duration,
        [this, format, oldCount, count](float p) {
            const float n = static_cast<float>(oldCount) +
                            (static_cast<float>(count) - static_cast<float>(oldCount)) * Engine::Mathf::Clamp01(p);
            // The cast drops the fraction: from 0 to 10 at p = 0.55, n is 5.5 and the text shows
            // 5.
            text = CompositeFormat::Format(format, static_cast<int64_t>(n));
        },
        [this, format, count] { text = CompositeFormat::Format(format, static_cast<int64_t>(count)); });
}

TimerHandle TextWithCountUp::_CountUpAnimation(const std::string& format, float oldCount, float count,
                                               float duration) {
    return BehaviourTimers::CallLerpSmooth(
        this, duration,
        [this, format, oldCount, count](float p) {
            // The fraction is kept, so the format decides the digits: 1 to 2.5 at half way passes
            // 1.75.
            text = CompositeFormat::Format(format, oldCount + (count - oldCount) * Engine::Mathf::Clamp01(p));
        },
        [this, format, count] { text = CompositeFormat::Format(format, count); });
}

}  // namespace MyLib

#include "engine/core/Registry.h"

REGISTER_COMPONENT(MyLib::TextWithCountUp, "TextWithCountUp") { t.Inherit<Engine::Text>(); }
