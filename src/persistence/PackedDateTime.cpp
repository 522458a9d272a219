/*
 * Builds packed UTC date-times from system clock times, with UtcNow going through FromUtc.
 */
#include "persistence/PackedDateTime.h"

namespace Project::Game {

int64_t PackedDateTime::FromUtc(std::chrono::system_clock::time_point t) {
    auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(t.time_since_epoch())
                     .count();
    // One second after the Unix epoch gives 621355968000000000 + 10000000 ticks, with bit 62 set.
    return static_cast<int64_t>((static_cast<uint64_t>(ticks + UnixEpochTicks) & TicksMask) | KindUtc);
}

int64_t PackedDateTime::UtcNow() { return FromUtc(std::chrono::system_clock::now()); }

}  // namespace Project::Game
