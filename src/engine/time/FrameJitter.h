// FrameJitter: the frame lengths of a headless run that plays an uneven device: each virtual frame
// lasts a length drawn uniformly from [shortest, longest] seconds by a seeded generator of its own, so
// the same seed gives the same run on every machine (--frame-jitter MIN:MAX[:SEED]).
#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace Engine {

class FrameJitter {
public:
    static constexpr double kShortest = 0.001;  // seconds; the range --frame-time accepts too
    static constexpr double kLongest = 1.0;

    FrameJitter(double shortest, double longest, uint64_t seed);

    // "MIN:MAX" or "MIN:MAX:SEED" (seconds; a whole-number seed, 1 when left out); nullopt with
    // `error` saying what is wrong.
    static std::optional<FrameJitter> Parse(const std::string& text, std::string& error);

    // The next frame's length in seconds.
    double Next();

    double shortest() const { return lo; }
    double longest() const { return hi; }
    uint64_t seed() const { return seedValue; }

private:
    double lo, hi;
    uint64_t seedValue;
    std::mt19937_64 random;  // the standard fixes its sequence, so runs agree across libraries
};

}  // namespace Engine
