// NtpServer: one configured time server, a host name or address and a UDP port. The game asks two
// public pool servers by default; `--ntp-server HOST[:PORT]` (once or twice) replaces them, and headless
// runs ask none unless told, so that they stay deterministic. The list is configuration set by main()
// before the first scene loads and read on the main thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace MyLib {

struct NtpServer {
    std::string host;
    uint16_t port = 123;

    // "host", "host:port", "1.2.3.4:port", "[::1]:port" or a bare IPv6 address; empty when it is none
    // of these (no host, a port outside 1-65535, stray brackets).
    static std::optional<NtpServer> Parse(const std::string& text);
    // "host:port" ("[v6]:port"), as the event log names the server.
    std::string ToString() const;
    // A loopback address or "localhost": a server on this machine, reachable without a network.
    bool IsLocal() const;

    // The servers the time check asks, in order; empty (nothing is asked) until configured.
    static const std::vector<NtpServer>& Configured();
    static void Configure(std::vector<NtpServer> servers);
    // Sets the list from the command line's --ntp-server values (at most two, order kept): none given
    // keeps the defaults in a window and asks nobody headless. False, with `error` set, on a bad value.
    static bool ConfigureFromCommandLine(const std::vector<std::string>& given, bool headless, std::string& error);
    // The two public servers a windowed game asks when none is given.
    static std::vector<NtpServer> Defaults();

    bool operator==(const NtpServer&) const = default;
};

}  // namespace MyLib
