// TextWithCountUpInfiniteFloat: a toolkit text that shows a big number (InfiniteFloat) through a
// format and counts it from the number shown last to a new one. The number is written in the
// Western short form ("1.2K", "25.0Q", "1.5e18") or with the myriad units ("1234.5万"), with or
// without fractions, as configured.
#pragma once
#include "common/BehaviourTimers.h"
#include "engine/gui/Text.h"
#include "common/InfiniteFloat.h"

#include <cstdint>
#include <string>

namespace MyLib {

class TextWithCountUpInfiniteFloat : public Engine::Text {
public:
    // --- configured ---
    bool isFloat = true;
    bool isChineseNumerals = false;
    int32_t decimalCount = 1;   // decimals of the Western whole-number form (below 0 counts as 0)
    int32_t minUnitIndex = 3;   // decimal exponent from which the Western whole-number form uses units

    InfiniteFloat value;  // the number shown last: the start of the next count
    TimerHandle timerHandle;

    void ChangeValue(const std::string& format, const InfiniteFloat& v);
    void CountUpAnimation(const std::string& format, const InfiniteFloat& toValue, float duration);
    TimerHandle _CountUpAnimation(const std::string& format, const InfiniteFloat& oldValue,
                                  const InfiniteFloat& toValue, float duration);

    // The number's text by the configured form.
    std::string NumberText(const InfiniteFloat& v) const;

private:
    void Show(const std::string& format, const InfiniteFloat& v);
};

}  // namespace MyLib
