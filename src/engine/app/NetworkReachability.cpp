/*
 * Judges reachability on Linux from the kernel's own tables: the interface list first, then the
 * IPv4 routes, then the IPv6 ones, stopping as soon as the answer is settled. Nothing is kept
 * between calls, so each call sees the network as it is at that moment. On other platforms the
 * answer is constant.
 */
#include "engine/app/NetworkReachability.h"

#if defined(__linux__)
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#endif

namespace Engine {

#if defined(__linux__)
namespace {

bool HasUsableInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;  // cannot tell: do not claim offline
    bool found = false;
    for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // The list has an entry per address, and an entry may have no address at all, so the null
        // test must come before the family is read below.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
            continue;
        if (a->ifa_addr->sa_family == AF_INET) found = true;
        if (a->ifa_addr->sa_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            // A link-local address (fe80::1, say) exists without any router, so it proves nothing.
            // Plain assignment is enough here, since the loop only goes on while nothing was
            // found.
            found = !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
        }
    }
    freeifaddrs(list);
    return found;
}

// /proc/net/route: "Iface Destination Gateway Flags ..." in hex; a default route has destination 0.
bool HasDefaultRouteV4() {
    std::ifstream in("/proc/net/route");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        // Flags are hex text and the lowest bit means the route is up: "0003" passes, "0002" does
        // not. A file that cannot be opened yields no lines, and so no route.
        if (iface != "lo" && destination == "00000000" && (std::strtoul(flags.c_str(), nullptr, 16) & 0x1)) return true;
    }
    return false;
}

// /proc/net/ipv6_route: destination, prefix length, ..., flags, interface; the default is ::/0.
bool HasDefaultRouteV6() {
    std::ifstream in("/proc/net/ipv6_route");
    std::string line;
    // Unlike the IPv4 table this one has no header, so the first line already counts.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >> flags >> iface))
            continue;
        constexpr unsigned long kRouteUp = 0x1, kRouteReject = 0x200;
        const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        // Addresses are 32 hex digits without colons, so ::/0 reads as 32 zeros with prefix "00".
        // The kernel can also list a default route that refuses traffic: flags 00000201 are up but
        // rejecting, and do not count.
        if (iface != "lo" && prefix == "00" && destination == std::string(32, '0') && (f & kRouteUp) && !(f & kRouteReject))
            return true;
    }
    return false;
}

}  // namespace

bool NetworkReachability::PlatformReachable() {
    return HasUsableInterface() && (HasDefaultRouteV4() || HasDefaultRouteV6());
}
#else
bool NetworkReachability::PlatformReachable() { return true; }
#endif

}  // namespace Engine
