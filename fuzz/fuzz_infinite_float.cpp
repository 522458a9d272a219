// InfiniteFloat: construction, arithmetic, comparisons and every text form from arbitrary mantissas and
// exponents, and the stored XML form from the bytes that remain. Every result must be normalised
// (finite mantissa, positive exponents a multiple of 3) and the comparisons must be consistent.
#include "engine/app/Log.h"
#include "persistence/StringExtensions.h"
#include "common/InfiniteFloat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using MyLib::InfiniteFloat;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetQuiet(true);
    return 0;
}

namespace {
struct Reader {
    const uint8_t* p;
    size_t left;
    template <class T>
    T Take() {
        T v{};
        size_t n = left < sizeof v ? left : sizeof v;
        std::memcpy(&v, p, n);
        p += n;
        left -= n;
        return v;
    }
};

void Check(const InfiniteFloat& f) {
    if (!std::isfinite(f.Value())) std::abort();
    if (f.Index() > 0 && f.Index() % 3 != 0) std::abort();
    if (f.Value() == 0 && f.Index() != 0) std::abort();
}

void Texts(const InfiniteFloat& f, uint32_t decimals, int32_t minIndex) {
    (void)f.ToString();
    (void)f.ToString(decimals, minIndex);
    (void)f.ToStringInt(decimals, minIndex);
    (void)f.ToChineseNumerals();
    (void)f.ToChineseNumeralsInt();
    (void)f.FloorToInt();
    (void)f.ToULong();
    (void)f.ToFloat();
    Check(f.Floor());
    Check(f.Sqrt());
}

void Consistent(const InfiniteFloat& a, const InfiniteFloat& b) {
    if ((a < b) && (b < a)) std::abort();
    if ((a < b) != (b > a)) std::abort();
    if ((a <= b) != (b >= a)) std::abort();
    if ((a < b) && !(a <= b)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader r{data, size};
    float v1 = r.Take<float>(), v2 = r.Take<float>(), f = r.Take<float>();
    int64_t i1 = r.Take<int64_t>(), i2 = r.Take<int64_t>();
    double d = r.Take<double>();
    uint32_t decimals = r.Take<uint8_t>() % 12;
    int32_t minIndex = r.Take<int8_t>();
    int power = r.Take<int8_t>() % 24;

    InfiniteFloat a = InfiniteFloat::CreateInstance(v1, i1), b(v2, i2);
    Check(a);
    Check(b);
    InfiniteFloat results[] = {a + b, a - b, a * b, a / b, a + f, f - a, a * f, f / a, a * d, d / a, a / d, a.Pow(power),
                               InfiniteFloat::Lerp(a, b, f)};
    for (const auto& x : results) {
        Check(x);
        Texts(x, decimals, minIndex);
        Consistent(x, a);
        (void)(x < f);
        (void)(f >= x);
    }
    Consistent(a, b);
    // The series functions take time in proportion to the exponent; keep to numbers a game would hold.
    if (std::llabs(a.Index()) <= 60) {
        Check(a.Log());
        Check(a.Exp());
    }
    std::string xml(reinterpret_cast<const char*>(r.p), r.left);
    try {
        Check(MyLib::StringExtensions::XMLToData<InfiniteFloat>(xml));
    } catch (const std::exception&) {
    }
    return 0;
}
