/*
 * Init, SetValue and AddValue store through Clamp, which takes 64 bits and narrows only a value
 * already found between its two 32-bit bounds.
 */
#include "ui/Counter.h"

namespace MyLib {

int32_t Counter::Clamp(int64_t v, int32_t lo, int32_t hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return static_cast<int32_t>(v);
}

void Counter::Init(int32_t v, int32_t lo, int32_t hi) {
    min = lo;
    max = hi;
    value = Clamp(v, lo, hi);
}

void Counter::SetValue(int32_t v) { value = Clamp(v, min, max); }

void Counter::AddValue(int32_t v) { value = Clamp(int64_t{value} + v, min, max); }

}  // namespace MyLib
