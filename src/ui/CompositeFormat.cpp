/*
 * Turns a number or text and a format string into display text. Fill scans the format and passes
 * what follows the colon of each "{0}" to a callback; the Format overloads differ only in that
 * callback. Integer works on decimal text throughout, while Float leaves fixed decimals to
 * InfiniteFloat.
 */
#include "ui/CompositeFormat.h"

#include "common/InfiniteFloat.h"
#include "engine/core/FloatText.h"

#include <charconv>
#include <functional>

namespace MyLib {

namespace {

// Reads the number after the form's letter: "N2" gives 2, while a bare "N" or "Nx" gives the
// fallback.
int Digits(const std::string& form, int fallback) {
    if (form.size() < 2) return fallback;
    int d = 0;
    for (size_t i = 1; i < form.size(); ++i) {
        if (form[i] < '0' || form[i] > '9') return fallback;
        d = d * 10 + (form[i] - '0');
        if (d > 30) return 30;  // keeps a silly format from asking for a huge string
    }
    return d;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    const size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    out.append(digits, 0, start);
    const size_t n = digits.size() - start;
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in when the digits left are a multiple of three: "-1234567" has n = 7, so
        // commas fall at i = 1 and i = 4, giving "-1,234,567". The sign stays out of the count.
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[start + i]);
    }
    return out;
}

std::string Fill(const std::string& format, const std::function<std::string(const std::string&)>& piece) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and is not
        // filled.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out.push_back('}');
            ++i;
            continue;
        }
        if (c == '{') {
            // With no closing brace, or an index other than "0", control falls through and copies
            // just this brace; the rest is then scanned as ordinary text.
            const size_t close = format.find('}', i);
            if (close != std::string::npos) {
                const std::string inside = format.substr(i + 1, close - i - 1);
                const size_t colon = inside.find(':');
                const std::string index = inside.substr(0, colon);
                if (index == "0") {
                    out += piece(colon == std::string::npos ? std::string() : inside.substr(colon + 1));
                    // The loop's own step then passes the closing brace. The inserted piece is
                    // never scanned, so braces inside it stay as they are.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::string CompositeFormat::Integer(int64_t value, const std::string& form) {
    const std::string plain = std::to_string(value);
    if (form.empty()) return plain;
    const char kind = form[0];
    if (form == "#,0" || ((kind == 'N' || kind == 'n') && Digits(form, 2) == 0)) return Grouped(plain);
    // Integers keep every digit (a float on the way would round amounts above 2^24).
    if (kind == 'N' || kind == 'n') return Grouped(plain) + "." + std::string(Digits(form, 2), '0');
    if (kind == 'F' || kind == 'f') {
        const int d = Digits(form, 2);
        return d == 0 ? plain : plain + "." + std::string(d, '0');
    }
    if (kind == 'D' || kind == 'd') {
        const int width = Digits(form, 0);
        // The sign is set aside so that the width counts digits alone: -5 with "D3" gives "-005".
        // Cutting it from the text also avoids negating the smallest int64_t, which would
        // overflow.
        std::string digits = value < 0 ? plain.substr(1) : plain;
        if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
        return value < 0 ? "-" + digits : digits;
    }
    return plain;
}

std::string CompositeFormat::Float(float value, const std::string& form) {
    if (form.empty()) {
        return Engine::FloatText::Shortest(value);
    }
    const char kind = form[0];
    if (kind == 'N' || kind == 'n') return InfiniteFloat::FormatFixed(value, Digits(form, 2), true);
    if (kind == 'F' || kind == 'f') return InfiniteFloat::FormatFixed(value, Digits(form, 2), false);
    if (form == "#,0") return InfiniteFloat::FormatFixed(value, 0, true);
    // An unknown form is treated as none; the empty form returns at the top, so this recursion is
    // one call deep.
    return Float(value, "");
}

std::string CompositeFormat::Format(const std::string& format, int64_t value) {
    return Fill(format, [value](const std::string& form) { return Integer(value, form); });
}

std::string CompositeFormat::Format(const std::string& format, float value) {
    return Fill(format, [value](const std::string& form) { return Float(value, form); });
}

std::string CompositeFormat::Format(const std::string& format, const std::string& text) {
    return Fill(format, [&text](const std::string&) { return text; });
}

}  // namespace MyLib
