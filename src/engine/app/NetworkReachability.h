// NetworkReachability: the platform's answer to "can the internet be reached?", without sending
// anything. Linux: some interface other than loopback is up and running with an IPv4 or a global IPv6
// address, and the kernel has a default route (IPv4 or IPv6). Elsewhere: reachable.
#pragma once

namespace Engine {

struct NetworkReachability {
    static bool PlatformReachable();
};

}  // namespace Engine
