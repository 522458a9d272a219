// NtpRequest: one network time query. A worker thread per attempt resolves the server's name, sends
// the request over UDP and waits for a reply that passes NtpPacket's checks; on the main thread a
// routine on the owner component polls each frame for the answer, enforces the time-out and falls
// back to the next configured server. Replies thrown away are logged ("ntp_reply_rejected").
//
// Threads: the worker shares only `threadRunning`, the 64-bit answer and the socket with the main
// thread (all atomic) plus the list of rejected replies (under a mutex). The worker is always joined:
// CloseRequest wakes it at once (it polls in short steps, and the socket is shut down) and a worker
// woken that way stores no time. The waiting routine keeps the request alive until it finishes.
#pragma once
#include "device/NtpPacket.h"
#include "device/NtpServer.h"
#include "engine/routine/Scheduler.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace MyLib {

class NtpRequest : public std::enable_shared_from_this<NtpRequest> {
public:
    using SucceededCallback = std::function<void(NtpDateTime)>;
    using FailedCallback = std::function<void()>;

    // A request that asks the configured servers (NtpServer::Configured()), or these.
    static std::shared_ptr<NtpRequest> Create();
    static std::shared_ptr<NtpRequest> Create(std::vector<NtpServer> servers);
    ~NtpRequest();
    NtpRequest(const NtpRequest&) = delete;
    NtpRequest& operator=(const NtpRequest&) = delete;

    // Asks the servers in turn, each for `timeout` milliseconds, from a routine on `owner`; empty (and
    // nothing changed) while an attempt is under way. `succeededCallback` gets the network time;
    // `failedCallback` runs when no server answered.
    Engine::RoutineHandle GetNetworkTime(Engine::Component* owner, SucceededCallback succeededCallback,
                                         FailedCallback failedCallback, int32_t timeout);
    // Stops the worker of the current attempt (joined before returning) and closes its socket.
    void CloseRequest();

    // The server being asked (after success: the one that answered).
    const NtpServer* CurrentServer() const;
    bool IsThreadRunning() const { return threadRunning.load(); }

    // Attempts launched, and attempts that have sent their request (or given up before sending), by all
    // requests since start-up: a test that drives the tick source lets no time-out pass before every
    // launched attempt has sent.
    static int64_t AttemptsLaunched();
    static int64_t RequestsSent();

private:
    explicit NtpRequest(std::vector<NtpServer> servers);
    void LaunchAttempt();
    void WorkerStep(NtpServer server, uint64_t nonce);
    void ReportRejectedReplies();

    std::atomic<uint64_t> ntpDateTime{0};  // the server's raw transmit timestamp; 0: no answer yet
    std::thread thread;
    std::atomic<int> socket{-1};
    std::atomic<bool> threadRunning{false};
    int32_t timeout = 3000;  // milliseconds per server
    int32_t retryCount = 0;  // index in NTP_SERVER of the server being asked
    std::vector<NtpServer> NTP_SERVER;

    int64_t waitStart = 0;  // tick count (ms) when the current server was asked
    std::atomic<bool> closing{false};  // set by CloseRequest: the worker must stop, storing nothing
    std::mutex rejectedMutex;
    std::vector<NtpRejectReason> rejected;  // replies the worker threw away, not yet logged
};

}  // namespace MyLib
