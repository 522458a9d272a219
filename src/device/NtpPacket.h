// NtpPacket: the 48-byte time-server datagram of RFC 5905 as the time check uses it. It builds the
// client request (carrying a random 64-bit value in its transmit field) and checks every received
// datagram the way careful clients do before its transmit timestamp may set anything: length, mode,
// version, leap indicator, stratum, a non-zero transmit time, and our own random value echoed in the
// originate field (so that a stale or forged datagram is thrown away). Pure functions, no sockets,
// safe on any bytes of any length (a libFuzzer target runs them).
#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace MyLib {

// A date-time on the UTC clock, in milliseconds.
using NtpDateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// Why a received datagram was thrown away (kNone: it was accepted).
enum class NtpRejectReason : int32_t {
    None,
    TooShort,          // fewer than 48 bytes
    NotServerMode,     // mode is not 4 (server)
    BadVersion,        // version is not 3 or 4
    Unsynchronised,    // leap indicator 3: the server's clock is not set
    KissOfDeath,       // stratum 0: the server tells us to go away
    BadStratum,        // stratum above 15
    ZeroTransmitTime,  // the server gave no time
    WrongOriginate,    // not the answer to our request (stale, or forged)
};

// The reason's name as the event log writes it ("too_short", ...).
std::string_view NtpRejectReasonName(NtpRejectReason reason);

struct NtpReply {
    NtpRejectReason reject = NtpRejectReason::TooShort;
    uint8_t stratum = 0;
    // The server's transmit timestamp: seconds since 1900 (modulo 2^32) and a binary fraction.
    uint32_t transmitSeconds = 0;
    uint32_t transmitFraction = 0;

    bool accepted() const { return reject == NtpRejectReason::None; }
    // Both halves in one 64-bit value (seconds high), never 0 for an accepted reply.
    uint64_t transmitTimestamp() const { return (uint64_t{transmitSeconds} << 32) | transmitFraction; }
};

class NtpPacket {
public:
    static constexpr size_t kSize = 48;
    static constexpr uint16_t kDefaultPort = 123;
    // Seconds from 1900-01-01 (the time servers' epoch) to 1970-01-01 (the UTC clock's).
    static constexpr int64_t kSecondsFrom1900To1970 = 2208988800LL;

    // The client request: leap 0, version 3, mode 3 (0x1B), everything else zero but the transmit
    // timestamp (bytes 40-47), which carries `nonce` big-endian; a server echoes it as the originate
    // timestamp of its reply.
    static std::array<uint8_t, kSize> BuildRequest(uint64_t nonce);

    // Checks a received datagram of `length` bytes against the nonce of our request.
    static NtpReply Parse(const uint8_t* data, size_t length, uint64_t nonce);

    // The time a transmit timestamp stands for, read in the era nearest to `deviceNow`: the 32-bit
    // seconds field wraps every 136 years (next on 7 February 2036), so the device clock, which is
    // never that far off, picks the era. Milliseconds are the fraction × 1000, shifted right by 32.
    static NtpDateTime ToDateTime(uint32_t seconds, uint32_t fraction, NtpDateTime deviceNow);
};

}  // namespace MyLib
