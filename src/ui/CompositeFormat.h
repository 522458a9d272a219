// CompositeFormat: fills the placeholder "{0}" of a caller-given format string ("+{0}", "Lv {0}",
// "{0:N0} coins") with one number or text. Numbers take the usual standard forms after the colon:
// N<d> (thousands groups, d decimals), F<d> (d decimals), D<d> (at least d digits), #,0 (groups);
// without a form an integer is written in plain digits and a float in its shortest exact digits.
// Any other brace pair is copied as it stands; "{{" and "}}" are literal braces.
#pragma once
#include <cstdint>
#include <string>

namespace MyLib {

class CompositeFormat {
public:
    static std::string Format(const std::string& format, int64_t value);
    static std::string Format(const std::string& format, float value);
    // The text goes in as it stands; a form after the colon is ignored.
    static std::string Format(const std::string& format, const std::string& text);

    // Single pieces, also used on their own.
    static std::string Integer(int64_t value, const std::string& form);
    static std::string Float(float value, const std::string& form);
};

}  // namespace MyLib
