// PackedDateTime: the 64-bit date-time of the player record. The low 62 bits count 100-nanosecond ticks
// since 00:00:00 on 1 January of year 1 (proleptic Gregorian calendar); the top two bits hold the kind
// of time, 01 for UTC.
#pragma once
#include <chrono>
#include <cstdint>

namespace Project::Game {

class PackedDateTime {
public:
    static constexpr uint64_t KindUtc = uint64_t{1} << 62;
    static constexpr uint64_t TicksMask = (uint64_t{1} << 62) - 1;
    // Ticks from 0001-01-01 to the Unix epoch 1970-01-01.
    static constexpr int64_t UnixEpochTicks = 621355968000000000;

    // The current UTC time.
    static int64_t UtcNow();
    static int64_t FromUtc(std::chrono::system_clock::time_point t);
    // The tick count of a packed value (the kind bits removed).
    static int64_t Ticks(int64_t packed) { return static_cast<int64_t>(static_cast<uint64_t>(packed) & TicksMask); }
    static bool IsUtc(int64_t packed) { return (static_cast<uint64_t>(packed) >> 62) == 1; }
};

}  // namespace Project::Game
