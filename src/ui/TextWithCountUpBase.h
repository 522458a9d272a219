// TextWithCountUpBase: the shared body of the count-up texts. A text element (the TextBase it derives
// from) that shows a number through a caller-given format ("+{0}", "{0:N0}") and counts from the
// number it showed last to a new one with the smoothed progress timer, on the scaled game clock.
// Starting a count, or setting a number, ends the running count first; a count ends silently when
// the text's object is deactivated or destroyed (the shown number stays where it was).
#pragma once
#include "common/BehaviourTimers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "ui/CompositeFormat.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace MyLib {

template <class TextBase, class Number>
class TextWithCountUpBase : public TextBase {
public:
    static_assert(std::is_same_v<Number, int32_t> || std::is_same_v<Number, float>);

    Number value{};  // the number shown last: the start of the next count
    TimerHandle timerHandle;

    void ChangeValue(const std::string& format, Number v) {
        BehaviourTimers::SafeStopRoutine(this, timerHandle);
        timerHandle = {};
        value = v;
        Show(format, v);
    }

    void CountUpAnimation(const std::string& format, Number toValue, float duration,
                          Action callback = ActionExtensions::EmptyAction) {
        BehaviourTimers::SafeStopRoutine(this, timerHandle);
        timerHandle = _CountUpAnimation(format, value, toValue, duration, std::move(callback));
    }

    TimerHandle _CountUpAnimation(const std::string& format, Number oldValue, Number toValue, float duration,
                                  Action callback) {
        if (!this->gameObject()->activeInHierarchy()) {
            // Nothing can count on a hidden text: show the end at once. The stored number follows the
            // shown one, so the next count starts from what the player will see.
            value = toValue;
            Show(format, toValue);
            if (callback) callback();
            return {};
        }
        return BehaviourTimers::CallLerpSmooth(
            this, duration,
            [this, format, oldValue, toValue](float p) {
                const float t = Engine::Mathf::Clamp01(p);
                const float n = static_cast<float>(oldValue) +
                                (static_cast<float>(toValue) - static_cast<float>(oldValue)) * t;
                value = Convert(n);
                Show(format, value);
            },
            callback ? std::move(callback) : ActionExtensions::EmptyAction);
    }

    // The text the format gives for `v`.
    static std::string Text(const std::string& format, Number v) {
        if constexpr (std::is_same_v<Number, int32_t>)
            return CompositeFormat::Format(format, static_cast<int64_t>(v));
        else
            return CompositeFormat::Format(format, v);
    }

protected:
    void Show(const std::string& format, Number v) { this->text = Text(format, v); }

    static Number Convert(float n) {
        if constexpr (std::is_same_v<Number, int32_t>) {
            // Truncated toward zero; the float nearest a 32-bit end may lie just past it.
            if (!(n > -2147483648.0f)) return std::numeric_limits<int32_t>::min();
            if (n >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
            return static_cast<int32_t>(n);
        } else {
            return n;
        }
    }
};

}  // namespace MyLib
