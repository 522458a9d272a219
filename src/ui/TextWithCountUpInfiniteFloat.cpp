/*
 * Turns a big number into text and plays the count from the stored number to a new one. Both
 * public ways to change the number first stop the running count, then store the number and show
 * it, so the stored number and the text move together. A count cut off midway therefore goes on
 * from the number last shown.
 */
#include "ui/TextWithCountUpInfiniteFloat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "ui/CompositeFormat.h"

namespace MyLib {

std::string TextWithCountUpInfiniteFloat::NumberText(const InfiniteFloat& v) const {
    if (isFloat && isChineseNumerals) return v.ToChineseNumerals();
    if (isFloat) return v.ToString();
    if (isChineseNumerals) return v.ToChineseNumeralsInt();
    // A decimalCount of -2 is passed as 0, because the unsigned cast would otherwise make it a
    // huge count.
    return v.ToStringInt(static_cast<uint32_t>(decimalCount < 0 ? 0 : decimalCount), minUnitIndex);
}

void TextWithCountUpInfiniteFloat::Show(const std::string& format, const InfiniteFloat& v) {
    text = CompositeFormat::Format(format, NumberText(v));
}

void TextWithCountUpInfiniteFloat::ChangeValue(const std::string& format, const InfiniteFloat& v) {
    BehaviourTimers::SafeStopRoutine(this, timerHandle);
    timerHandle = {};
    value = v;
    Show(format, v);
}

void TextWithCountUpInfiniteFloat::CountUpAnimation(const std::string& format, const InfiniteFloat& toValue,
                                                    float duration) {
    // Stopped first, or two counts would write the number and text in turn.
    BehaviourTimers::SafeStopRoutine(this, timerHandle);
    timerHandle = _CountUpAnimation(format, value, toValue, duration);
}

TimerHandle TextWithCountUpInfiniteFloat::_CountUpAnimation(const std::string& format, const InfiniteFloat& oldValue,
                                                            const InfiniteFloat& toValue, float duration) {
    if (!gameObject()->activeInHierarchy()) {
        // A hidden text shows the end at once; the stored number follows what is shown.
        value = toValue;
        Show(format, toValue);
        return {};
    }
    // oldValue refers to the member that each step overwrites, so the captured copy is what keeps
    // the start of the blend fixed.
    return BehaviourTimers::CallLerpSmooth(this, duration, [this, format, oldValue, toValue](float t) {
        // The last step is the target itself: mantissa rounding in the blend must not leave it off by a hair.
        value = t >= 1.0f ? toValue : InfiniteFloat::Lerp(oldValue, toValue, t);
        Show(format, value);
    });
}

}  // namespace MyLib

#include "engine/core/Registry.h"

// The current number and its timer are run-time state and are not registered.
REGISTER_COMPONENT(MyLib::TextWithCountUpInfiniteFloat, "TextWithCountUpInfiniteFloat") {
    using T = MyLib::TextWithCountUpInfiniteFloat;
    t.Inherit<Engine::Text>();
    t.Field("isFloat", &T::isFloat);
    t.Field("isChineseNumerals", &T::isChineseNumerals);
    t.Field("decimalCount", &T::decimalCount);
    t.Field("minUnitIndex", &T::minUnitIndex);
}
