// The time-server datagram: what our request carries, which replies may set the time, and how a
// transmit timestamp reads as a UTC date-time (including after the 32-bit seconds wrap in 2036).
// Labels: outside-input
#include "device/NtpPacket.h"
#include "device/NtpServer.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <vector>

using namespace MyLib;
using namespace std::chrono;

namespace {

// Covers the exchange with a time server from both ends, then the choice of servers. The nonce
// goes out in the request's transmit field and must come back in the reply's originate field,
// which is what ties a reply to its request. Replies are tested by damaging a good one in one way
// at a time, and timestamps by reading them against different device clocks. The last tests turn
// server texts into hosts and ports and put them in force. The nonce's eight bytes all differ, so
// a wrong byte order would show.
constexpr uint64_t kNonce = 0x0123456789ABCDEFULL;

// A well-formed server reply to the request carrying kNonce.
std::vector<uint8_t> GoodReply() {
    // 48 bytes is the size of the packet without extensions, and the shortest that Parse accepts.
    std::vector<uint8_t> d(48, 0);
    d[0] = (0 << 6) | (4 << 3) | 4;  // leap 0, version 4, mode 4
    d[1] = 2;                        // stratum
    // The highest byte goes first, as on the network: byte 24 gets 0x01 and byte 31 gets 0xEF.
    for (int i = 0; i < 8; ++i) d[24 + i] = static_cast<uint8_t>(kNonce >> (56 - 8 * i));  // originate
    const uint8_t transmit[8] = {0xE9, 0x3C, 0x3A, 0x00, 0x80, 0x00, 0x00, 0x00};         // 3913056000 + 1/2
    for (int i = 0; i < 8; ++i) d[40 + i] = transmit[i];
    return d;
}

// The time parts are added as durations, so 90 minutes would carry into the next hour instead of
// being refused.
NtpDateTime Utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0, int ms = 0) {
    return NtpDateTime(sys_days(year(y) / month(m) / day(d)).time_since_epoch() + hours(hh) + minutes(mm) + seconds(ss) +
                       milliseconds(ms));
}

}  // namespace

TEST(NtpPacketTest, TheRequestIsAVersion3ClientPacketCarryingOurNonceAsItsTransmitTime) {
    const auto request = NtpPacket::BuildRequest(kNonce);
    // 0x1B is 00 011 011 in bits: leap 0, version 3, mode 3 (client).
    EXPECT_EQ(request[0], 0x1B);
    for (size_t i = 1; i < 40; ++i) EXPECT_EQ(request[i], 0) << "byte " << i;
    const std::array<uint8_t, 8> nonce = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(request[40 + i], nonce[i]);
}

// Versions 3 and 4 are taken and 2 and 5 refused; stratum 15 is the last one taken. Each refusal
// has its own reason, so a reply turned down by the wrong check also fails the test.
TEST(NtpPacketTest, OnlyAGenuineSynchronisedServerReplyToOurRequestIsAccepted) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
        NtpRejectReason expected;
    };
    const Case cases[] = {
        {"well formed", [](std::vector<uint8_t>&) {}, NtpRejectReason::None},
        {"version 3", [](std::vector<uint8_t>& d) { d[0] = (3 << 3) | 4; }, NtpRejectReason::None},
        {"longer than 48 bytes (extension fields)", [](std::vector<uint8_t>& d) { d.resize(68, 0xAA); }, NtpRejectReason::None},
        {"stratum 15", [](std::vector<uint8_t>& d) { d[1] = 15; }, NtpRejectReason::None},
        {"47 bytes", [](std::vector<uint8_t>& d) { d.resize(47); }, NtpRejectReason::TooShort},
        {"empty", [](std::vector<uint8_t>& d) { d.clear(); }, NtpRejectReason::TooShort},
        {"mode 3 (our own request reflected)", [](std::vector<uint8_t>& d) { d[0] = 0x1B; }, NtpRejectReason::NotServerMode},
        {"mode 5 (broadcast)", [](std::vector<uint8_t>& d) { d[0] = (4 << 3) | 5; }, NtpRejectReason::NotServerMode},
        {"version 2", [](std::vector<uint8_t>& d) { d[0] = (2 << 3) | 4; }, NtpRejectReason::BadVersion},
        {"version 5", [](std::vector<uint8_t>& d) { d[0] = (5 << 3) | 4; }, NtpRejectReason::BadVersion},
        {"leap 3 (unsynchronised)", [](std::vector<uint8_t>& d) { d[0] |= 3 << 6; }, NtpRejectReason::Unsynchronised},
        {"stratum 0 (kiss-of-death)", [](std::vector<uint8_t>& d) { d[1] = 0; }, NtpRejectReason::KissOfDeath},
        {"stratum 16", [](std::vector<uint8_t>& d) { d[1] = 16; }, NtpRejectReason::BadStratum},
        {"zero transmit time", [](std::vector<uint8_t>& d) { std::fill(d.begin() + 40, d.end(), 0); }, NtpRejectReason::ZeroTransmitTime},
        {"another request's originate", [](std::vector<uint8_t>& d) { d[31] ^= 1; }, NtpRejectReason::WrongOriginate},
        {"no originate", [](std::vector<uint8_t>& d) { std::fill(d.begin() + 24, d.begin() + 32, 0); }, NtpRejectReason::WrongOriginate},
    };
    for (const Case& c : cases) {
        // A fresh good reply for each case keeps one damage from hiding another.
        auto d = GoodReply();
        c.damage(d);
        const NtpReply reply = NtpPacket::Parse(d.data(), d.size(), kNonce);
        EXPECT_EQ(reply.reject, c.expected) << c.what << ": " << NtpRejectReasonName(reply.reject);
    }
    // A null buffer is refused even though the length given with it would be enough.
    EXPECT_EQ(NtpPacket::Parse(nullptr, 48, kNonce).reject, NtpRejectReason::TooShort);
}

// The seconds field counts from 1900 in 32 bits and starts again from 0 on 7 February 2036 at
// 06:28:16. The field alone does not say which round it belongs to, so the device clock picks the
// nearest one and may itself be years off.
TEST(NtpPacketTest, TransmitTimestampsReadInTheEraNearestTheDeviceClock) {
    struct Case {
        const char* what;
        uint32_t seconds, fraction;
        NtpDateTime device, expected;
    };
    // Across the wrap: 600 seconds with a device at 06:20 is read as ten minutes after 06:28:16,
    // so 06:38:16. 0xFFFFFF00 is 256 seconds before the wrap, so 06:24:00, although the device
    // already shows 06:40.
    const Case cases[] = {
        {"the check value", 3913056000u, 2147483648u, Utc(2024, 1, 1, 0, 3), Utc(2024, 1, 1, 0, 0, 0, 500)},
        {"the fraction truncates to milliseconds", 3913056000u, 0xFFFFFFFFu, Utc(2024, 1, 1), Utc(2024, 1, 1, 0, 0, 0, 999)},
        {"a device clock ten years off still picks the right era", 3913056000u, 0, Utc(2014, 1, 1), Utc(2024, 1, 1)},
        {"the last second before the wrap", 0xFFFFFFFFu, 0, Utc(2036, 2, 7, 6, 28, 15), Utc(2036, 2, 7, 6, 28, 15)},
        {"after 7 February 2036 the seconds start again from 0", 0u, 0, Utc(2036, 2, 7, 6, 30), Utc(2036, 2, 7, 6, 28, 16)},
        {"a fast device clock across the wrap", 0xFFFFFF00u, 0, Utc(2036, 2, 7, 6, 40), Utc(2036, 2, 7, 6, 24, 0)},
        {"a slow device clock across the wrap", 600u, 0, Utc(2036, 2, 7, 6, 20), Utc(2036, 2, 7, 6, 38, 16)},
    };
    for (const Case& c : cases) {
        const NtpDateTime got = NtpPacket::ToDateTime(c.seconds, c.fraction, c.device);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.time_since_epoch().count() << " ms since 1970";
    }
}

// Without a port the standard 123 is used. A bare IPv6 address is full of colons and is taken
// whole as the host, so it needs brackets before a port can follow. Ports run from 1 to 65535,
// with nothing after the digits.
TEST(NtpServerTest, ServerTextsParseAsHostAndPort) {
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        uint16_t port;
    };
    const Case cases[] = {
        {"pool.ntp.org", true, "pool.ntp.org", 123},
        {"127.0.0.1:40123", true, "127.0.0.1", 40123},
        {"[::1]:40123", true, "::1", 40123},
        {"[::1]", true, "::1", 123},
        {"fe80::1", true, "fe80::1", 123},
        {"time.example:65535", true, "time.example", 65535},
        {"", false, "", 0},
        {":123", false, "", 0},
        {"host:", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:12ab", false, "", 0},
        {"[::1", false, "", 0},
        {"[::1]123", false, "", 0},
        {"bad host", false, "", 0},
    };
    for (const Case& c : cases) {
        auto server = NtpServer::Parse(c.text);
        // Stops the test when the outcome is not the expected one, so the skip below only passes
        // over texts that should be refused.
        ASSERT_EQ(server.has_value(), c.valid) << c.text;
        if (!server) continue;
        EXPECT_EQ(server->host, c.host) << c.text;
        EXPECT_EQ(server->port, c.port) << c.text;
    }
    // The brackets come back in the text form; without them the port could not be told from the
    // address.
    EXPECT_EQ(NtpServer::Parse("[::1]:9")->ToString(), "[::1]:9");
    EXPECT_TRUE(NtpServer::Parse("127.0.0.2")->IsLocal());
    EXPECT_TRUE(NtpServer::Parse("[::1]")->IsLocal());
    // The neighbour just outside the 127 block shows that the first number is compared.
    EXPECT_FALSE(NtpServer::Parse("128.0.0.1")->IsLocal());
    EXPECT_FALSE(NtpServer::Parse("pool.ntp.org")->IsLocal());
}

TEST(NtpServerTest, TheCommandLineReplacesTheServersAndHeadlessRunsAskNoneUnlessTold) {
    // The server list is shared by the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const auto saved = NtpServer::Configured();
    std::string error;
    // With no servers named, a headless run (the true) asks none, while a normal run gets the two
    // defaults.
    ASSERT_TRUE(NtpServer::ConfigureFromCommandLine({}, true, error));
    EXPECT_TRUE(NtpServer::Configured().empty());
    ASSERT_TRUE(NtpServer::ConfigureFromCommandLine({}, false, error));
    EXPECT_EQ(NtpServer::Configured(), NtpServer::Defaults());
    EXPECT_EQ(NtpServer::Defaults().size(), 2u);
    // Servers named on the command line replace the defaults and are used even in a headless run.
    ASSERT_TRUE(NtpServer::ConfigureFromCommandLine({"127.0.0.1:5000", "localhost:6000"}, true, error));
    EXPECT_EQ(NtpServer::Configured(), (std::vector<NtpServer>{{"127.0.0.1", 5000}, {"localhost", 6000}}));
    EXPECT_FALSE(NtpServer::ConfigureFromCommandLine({"a", "b", "c"}, false, error));
    EXPECT_NE(error.find("at most twice"), std::string::npos);
    EXPECT_FALSE(NtpServer::ConfigureFromCommandLine({"a:0"}, false, error));
    // The message quotes the refused text, so the user can see which argument was wrong.
    EXPECT_NE(error.find("\"a:0\""), std::string::npos);
    NtpServer::Configure(saved);
}
