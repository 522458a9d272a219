/*
 * Turns a MIN:MAX[:SEED] text into a checked range of frame lengths and then draws lengths from
 * it. Parse is where the limits are enforced; the constructor takes its values as given. Each Next
 * advances the generator by one draw, so a sequence depends on the seed and the number of calls.
 */
#include "engine/time/FrameJitter.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Engine {

FrameJitter::FrameJitter(double shortest, double longest, uint64_t seed)
    : lo(shortest), hi(longest), seedValue(seed), random(seed) {}

namespace {
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "0.01s" is refused, and so are "inf" and "nan".
    return end == text.c_str() + text.size() && std::isfinite(out);
}
bool ParseSeed(const std::string& text, uint64_t& out) {
    // Nineteen digits always fit in 64 bits, so the conversion cannot overflow.
    if (text.empty() || text.size() > 19) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}
}  // namespace

std::optional<FrameJitter> FrameJitter::Parse(const std::string& text, std::string& error) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
    // getline gives no empty last part, so without this "0.01:0.02:" would pass as having no seed.
    if (!text.empty() && text.back() == ':') parts.emplace_back();
    double shortest = 0, longest = 0;
    uint64_t seed = 1;
    if (parts.size() < 2 || parts.size() > 3 || !ParseSeconds(parts[0], shortest) || !ParseSeconds(parts[1], longest) ||
        (parts.size() == 3 && !ParseSeed(parts[2], seed))) {
        error = "expects MIN:MAX or MIN:MAX:SEED (seconds per frame, a whole-number seed), got \"" + text + "\"";
        return std::nullopt;
    }
    if (shortest < kShortest || longest > kLongest || shortest > longest) {
        error = "expects 0.001 <= MIN <= MAX <= 1 seconds per frame, got \"" + text + "\"";
        return std::nullopt;
    }
    return FrameJitter(shortest, longest, seed);
}

double FrameJitter::Next() {
    // 53 random bits as a fraction in [0, 1): the same on every machine (the library's own uniform
    // distribution may differ between standard libraries).
    const double u = static_cast<double>(random() >> 11) * 0x1.0p-53;
    // Equal bounds give a constant length; 0.01 to 0.03 with u = 0.5 gives 0.02.
    return lo + (hi - lo) * u;
}

}  // namespace Engine
