/*
 * Builds time requests, checks the replies and converts an accepted timestamp to a UTC date-time.
 * The nonce ties the steps together: BuildRequest writes it into the transmit field and Parse
 * looks for it in the originate field. The seconds and fraction that Parse reads can then go to
 * ToDateTime, which settles the era with the device clock.
 */
#include "device/NtpPacket.h"

namespace MyLib {
namespace {

// Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does not reach
// a sign bit. Bytes 12 34 56 78 (hex) give 0x12345678.
uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint64_t ReadBigEndian64(const uint8_t* p) { return (uint64_t{ReadBigEndian32(p)} << 32) | ReadBigEndian32(p + 4); }

// Byte offsets in the datagram.
constexpr size_t kStratumOffset = 1;
constexpr size_t kOriginateOffset = 24;
constexpr size_t kTransmitOffset = 40;

}  // namespace

std::string_view NtpRejectReasonName(NtpRejectReason reason) {
    switch (reason) {
        case NtpRejectReason::None: return "none";
        case NtpRejectReason::TooShort: return "too_short";
        case NtpRejectReason::NotServerMode: return "not_server_mode";
        case NtpRejectReason::BadVersion: return "bad_version";
        case NtpRejectReason::Unsynchronised: return "unsynchronised";
        case NtpRejectReason::KissOfDeath: return "kiss_of_death";
        case NtpRejectReason::BadStratum: return "bad_stratum";
        case NtpRejectReason::ZeroTransmitTime: return "zero_transmit_time";
        case NtpRejectReason::WrongOriginate: return "wrong_originate";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}

std::array<uint8_t, NtpPacket::kSize> NtpPacket::BuildRequest(uint64_t nonce) {
    std::array<uint8_t, kSize> request{};
    request[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
    // The highest byte goes first: i = 0 shifts by 56 and fills byte 40, i = 7 shifts by 0 and
    // fills byte 47.
    for (int i = 0; i < 8; ++i) request[kTransmitOffset + static_cast<size_t>(i)] = static_cast<uint8_t>(nonce >> (56 - 8 * i));
    return request;
}

NtpReply NtpPacket::Parse(const uint8_t* data, size_t length, uint64_t nonce) {
    NtpReply reply;
    if (!data || length < kSize) return reply;  // TooShort
    // The first byte packs leap (2 bits), version (3) and mode (3): 0x24 reads as leap 0, version
    // 4, mode 4.
    const uint8_t leap = data[0] >> 6;
    const uint8_t version = (data[0] >> 3) & 0x7;
    const uint8_t mode = data[0] & 0x7;
    reply.stratum = data[kStratumOffset];
    reply.transmitSeconds = ReadBigEndian32(data + kTransmitOffset);
    reply.transmitFraction = ReadBigEndian32(data + kTransmitOffset + 4);
    // The first failing test names the reason, so the order matters. The originate check precedes
    // the stratum checks, so a kiss of death counts only when it echoes our nonce. The timestamp
    // fields are already filled in, even for a rejected reply.
    if (mode != 4) reply.reject = NtpRejectReason::NotServerMode;
    else if (version != 3 && version != 4) reply.reject = NtpRejectReason::BadVersion;
    else if (ReadBigEndian64(data + kOriginateOffset) != nonce) reply.reject = NtpRejectReason::WrongOriginate;
    else if (reply.stratum == 0) reply.reject = NtpRejectReason::KissOfDeath;
    else if (reply.stratum > 15) reply.reject = NtpRejectReason::BadStratum;
    else if (leap == 3) reply.reject = NtpRejectReason::Unsynchronised;
    else if (reply.transmitTimestamp() == 0) reply.reject = NtpRejectReason::ZeroTransmitTime;
    else reply.reject = NtpRejectReason::None;
    return reply;
}

NtpDateTime NtpPacket::ToDateTime(uint32_t seconds, uint32_t fraction, NtpDateTime deviceNow) {
    constexpr int64_t kEra = int64_t{1} << 32;
    // Widened to 64 bits before multiplying; a fraction of 0x80000000 gives 500, and the result
    // stays below 1000.
    const uint64_t milliseconds = (uint64_t{fraction} * 1000) >> 32;
    // The era whose reading of `seconds` lies nearest to the device clock's seconds since 1900.
    const int64_t deviceSeconds =
        std::chrono::floor<std::chrono::seconds>(deviceNow).time_since_epoch().count() + kSecondsFrom1900To1970;
    // Adding half an era turns the floor division below into rounding to the nearest era. With the
    // device at 2^32 + 50 and seconds = 100, the era is 1 and the result lies 50 seconds ahead of
    // the device.
    const int64_t offset = deviceSeconds - static_cast<int64_t>(seconds) + kEra / 2;
    // C++ division truncates toward zero, so negative offsets need their own formula to round
    // down: -1 must give era -1, not 0.
    const int64_t era = offset >= 0 ? offset / kEra : -((-offset + kEra - 1) / kEra);
    const int64_t secondsSince1970 = era * kEra + static_cast<int64_t>(seconds) - kSecondsFrom1900To1970;
    return NtpDateTime(std::chrono::milliseconds(secondsSince1970 * 1000 + static_cast<int64_t>(milliseconds)));
}

}  // namespace MyLib
