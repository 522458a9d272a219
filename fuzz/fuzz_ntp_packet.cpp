// Time-server datagrams: any bytes of any length go through the reply checks (the first 8 bytes are
// the nonce our request carried, the rest is the datagram, copied to a buffer of exactly its length so
// that a read past its end is caught), then an accepted reply's time is read against a device clock
// taken from the input. The same bytes, as text, go through the --ntp-server parser.
#include "device/NtpPacket.h"
#include "device/NtpServer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace MyLib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint64_t nonce = 0;
    const size_t nonceBytes = size < sizeof nonce ? size : sizeof nonce;
    std::memcpy(&nonce, data, nonceBytes);
    const size_t length = size - nonceBytes;
    auto datagram = std::make_unique<uint8_t[]>(length ? length : 1);
    if (length) std::memcpy(datagram.get(), data + nonceBytes, length);

    const NtpReply reply = NtpPacket::Parse(length ? datagram.get() : nullptr, length, nonce);
    if (reply.accepted()) {
        if (length < NtpPacket::kSize || reply.transmitTimestamp() == 0 || reply.stratum == 0 || reply.stratum > 15) std::abort();
        // Any device clock within ±2^31 s of 1970 reads the time within half an era of itself.
        const int64_t deviceSeconds = static_cast<int32_t>(nonce);
        const NtpDateTime device{std::chrono::seconds(deviceSeconds)};
        const NtpDateTime t = NtpPacket::ToDateTime(reply.transmitSeconds, reply.transmitFraction, device);
        const int64_t apart = std::chrono::floor<std::chrono::seconds>(t - device).count();
        if (apart > (int64_t{1} << 31) || apart < -(int64_t{1} << 31) - 1) std::abort();
    }
    const auto request = NtpPacket::BuildRequest(nonce);
    if (request[0] != 0x1B) std::abort();

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto server = NtpServer::Parse(text)) {
        if (server->host.empty() || server->port == 0) std::abort();
        auto again = NtpServer::Parse(server->ToString());
        if (!again || !(*again == *server)) std::abort();
    }
    return 0;
}
