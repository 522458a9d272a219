// LoopbackNtpServer: a small time server on 127.0.0.1 (a free port) for tests. It answers each request
// in the way it is told: with a good reply carrying the time it is given, with one kind of bad reply,
// or not at all. It counts the requests it received. Runs on its own thread; stopped when destroyed.
#pragma once
#include "device/NtpPacket.h"
#include "device/NtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

class LoopbackNtpServer {
public:
    enum class Answer { Good, Silent, Short, WrongOriginate, Stratum0, Mode3, Leap3 };

    explicit LoopbackNtpServer(Answer answer, MyLib::NtpDateTime time = {}) : answer(answer), time(time) {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot open a loopback UDP socket");
        port = ntohs(a.sin_port);
        worker = std::thread([this] { Serve(); });
    }
    ~LoopbackNtpServer() {
        stop = true;
        worker.join();
        close(fd);
    }

    MyLib::NtpServer Address() const { return {"127.0.0.1", port}; }
    int Requests() const { return requests.load(); }
    // Requests received by all loopback servers since start-up.
    static int64_t TotalRequests() { return allRequests.load(); }
    void SetTime(MyLib::NtpDateTime t) {
        std::lock_guard lock(m);
        time = t;
    }

private:
    void Serve() {
        uint8_t buffer[512];
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0) continue;
            sockaddr_storage from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n < 48) continue;
            ++requests;
            ++allRequests;
            if (answer == Answer::Silent) continue;
            uint8_t reply[48] = {};
            reply[0] = (4 << 3) | 4;  // leap 0, version 4, server
            reply[1] = 2;
            std::memcpy(reply + 24, buffer + 40, 8);  // originate = the request's transmit field
            NtpDateTime t;
            {
                std::lock_guard lock(m);
                t = time;
            }
            const int64_t ms = t.time_since_epoch().count();
            const uint64_t seconds = static_cast<uint64_t>(ms / 1000 + MyLib::NtpPacket::kSecondsFrom1900To1970);
            const uint64_t fraction = (static_cast<uint64_t>(ms % 1000) << 32) / 1000;
            const uint64_t stamp = (seconds << 32) | fraction;
            for (int i = 0; i < 8; ++i) reply[40 + i] = static_cast<uint8_t>(stamp >> (56 - 8 * i));
            size_t length = sizeof reply;
            switch (answer) {
                case Answer::Short: length = 47; break;
                case Answer::WrongOriginate: reply[31] ^= 0x5A; break;
                case Answer::Stratum0: reply[1] = 0; break;
                case Answer::Mode3: reply[0] = 0x1B; break;
                case Answer::Leap3: reply[0] |= 3 << 6; break;
                default: break;
            }
            sendto(fd, reply, length, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        }
    }
    using NtpDateTime = MyLib::NtpDateTime;

    Answer answer;
    std::mutex m;
    NtpDateTime time;
    int fd = -1;
    uint16_t port = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> requests{0};
    static inline std::atomic<int64_t> allRequests{0};
    std::thread worker;
};
