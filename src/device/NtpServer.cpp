/*
 * Reads time-server addresses from text, writes them back as text, and holds the one process-wide
 * list of servers to ask. Command-line entries go through Parse into a local list, which replaces
 * the shared one only when every entry is valid.
 */
#include "device/NtpServer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

namespace MyLib {
namespace {

std::vector<NtpServer>& ConfiguredList() {
    static std::vector<NtpServer> servers;  // none until main() configures them: tests ask nobody by accident
    return servers;
}

// The whole text must be a decimal number from 1 to 65535: an empty text, a sign, a space or a
// trailing letter fails, and so does 70000.
std::optional<uint16_t> ParsePort(const std::string& text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    auto [p, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || p != end || value < 1 || value > 65535) return std::nullopt;
    return static_cast<uint16_t>(value);
}

}  // namespace

// The bracket form is tested first because the address inside has colons of its own. Without a
// port in the text, the port keeps its initial value.
std::optional<NtpServer> NtpServer::Parse(const std::string& text) {
    NtpServer server;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) return std::nullopt;
        server.host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            auto port = ParsePort(rest.substr(1));
            if (!port) return std::nullopt;
            server.port = *port;
        }
    } else if (std::count(text.begin(), text.end(), ':') > 1) {
        server.host = text;  // a bare IPv6 address: the port needs the bracket form
    } else if (const size_t colon = text.find(':'); colon != std::string::npos) {
        server.host = text.substr(0, colon);
        auto port = ParsePort(text.substr(colon + 1));
        if (!port) return std::nullopt;
        server.port = *port;
    } else {
        server.host = text;
    }
    const bool hasBadCharacter = std::any_of(server.host.begin(), server.host.end(), [](char c) {
        // The cast matters where char is signed: a byte such as 0xC3 would be negative there and
        // count as a control character.
        return c == '[' || c == ']' || c == '/' || static_cast<unsigned char>(c) <= ' ';
    });
    if (server.host.empty() || hasBadCharacter) return std::nullopt;
    return server;
}

std::string NtpServer::ToString() const {
    // Brackets keep the address's own colons apart from the port's, so Parse can read the result
    // back.
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool NtpServer::IsLocal() const {
    if (host == "localhost") return true;
    in_addr v4{};
    // Covers the whole 127 block: 0x7F000001 shifted right by 24 is 127. Names other than
    // localhost are not resolved and count as not local.
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

const std::vector<NtpServer>& NtpServer::Configured() { return ConfiguredList(); }
void NtpServer::Configure(std::vector<NtpServer> servers) { ConfiguredList() = std::move(servers); }

bool NtpServer::ConfigureFromCommandLine(const std::vector<std::string>& given, bool headless, std::string& error) {
    if (given.size() > 2) {
        error = "--ntp-server may be given at most twice";
        return false;
    }
    std::vector<NtpServer> servers;
    for (const std::string& text : given) {
        auto server = Parse(text);
        if (!server) {
            error = "--ntp-server expects HOST or HOST:PORT (an IPv6 address as [ADDRESS]:PORT), not \"" + text + "\"";
            return false;
        }
        servers.push_back(*server);
    }
    // A headless run without entries gets an empty list, so it has no server to ask.
    if (servers.empty() && !headless) servers = Defaults();
    Configure(std::move(servers));
    return true;
}

std::vector<NtpServer> NtpServer::Defaults() { return {{"0.pool.ntp.org", 123}, {"1.pool.ntp.org", 123}}; }

}  // namespace MyLib
