// Counter: a clamped integer amount, the model behind a counting number on screen. After every
// operation but a direct property write, Min <= Value <= Max (for Min <= Max).
#pragma once
#include <cstdint>

namespace MyLib {

class Counter {
public:
    int32_t Min() const { return min; }
    int32_t Max() const { return max; }
    int32_t Value() const { return value; }
    void SetMin(int32_t v) { min = v; }
    void SetMax(int32_t v) { max = v; }
    void SetValueDirect(int32_t v) { value = v; }

    void Init(int32_t value, int32_t min, int32_t max);
    void SetValue(int32_t value);
    // Adds in 64 bits before clamping, so a sum past the 32-bit range lands on Min or Max.
    void AddValue(int32_t value);

    // Below Min gives Min, else above Max gives Max.
    static int32_t Clamp(int64_t value, int32_t min, int32_t max);

private:
    int32_t min = 0;
    int32_t max = 0;
    int32_t value = 0;
};

}  // namespace MyLib
