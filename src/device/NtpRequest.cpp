/*
 * Asks a list of time servers one after another without blocking the main thread. For each attempt
 * a worker thread resolves the name, sends one datagram and polls for a reply, while a scheduled
 * routine looks once per frame for an answer or a time-out. The two share atomics for the answer,
 * the socket and the stop flag, and a mutex-guarded list of rejected replies. CloseRequest must
 * join the worker before another attempt starts or the object goes away.
 */
#include "device/NtpRequest.h"

#include "device/DeviceClock.h"
#include "engine/app/EventLog.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

namespace MyLib {
namespace {

// How long the worker blocks at most before it looks whether it was told to stop.
constexpr int kPollStepMilliseconds = 20;

struct ResolvedAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = AF_INET;
};

// The first IPv4 address of the answer, else its first IPv6 address.
std::optional<ResolvedAddress> PickAddress(const addrinfo* list) {
    // Two passes, so an IPv4 address wins even when an IPv6 address stands before it in the list.
    const addrinfo* chosen = nullptr;
    for (const addrinfo* a = list; a; a = a->ai_next)
        if (a->ai_family == AF_INET) {
            chosen = a;
            break;
        }
    if (!chosen)
        for (const addrinfo* a = list; a; a = a->ai_next)
            if (a->ai_family == AF_INET6) {
                chosen = a;
                break;
            }
    // Covers an empty list or one with neither family, and keeps the copy below within
    // sockaddr_storage.
    if (!chosen || chosen->ai_addrlen > sizeof(sockaddr_storage)) return std::nullopt;
    ResolvedAddress out;
    std::memcpy(&out.address, chosen->ai_addr, chosen->ai_addrlen);
    out.length = chosen->ai_addrlen;
    out.family = chosen->ai_family;
    return out;
}

#if defined(__GLIBC__)
// A name lookup in flight through the system resolver (getaddrinfo_a), so that a worker told to stop
// need not wait for the resolver's own time-outs. A lookup that cannot be cancelled any more is handed
// to the list below and freed once it has finished.
struct Lookup {
    // The request holds raw pointers into these strings and hints, so the whole Lookup must stay
    // at one heap address until the resolver is done. Moving the unique_ptr into the list keeps
    // that address.
    std::string host, service;
    addrinfo hints{};
    gaicb request{};
};

std::mutex& AbandonedMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::unique_ptr<Lookup>>& Abandoned() {
    static std::vector<std::unique_ptr<Lookup>> list;
    return list;
}

// Runs at the start of each Resolve, so an abandoned lookup is freed by a later one, not by a
// thread of its own.
void FreeFinishedLookups() {
    std::lock_guard lock(AbandonedMutex());
    auto& list = Abandoned();
    std::erase_if(list, [](const std::unique_ptr<Lookup>& l) {
        // The resolver may still write to this entry, so it stays in the list for the next round.
        if (gai_error(&l->request) == EAI_INPROGRESS) return false;
        if (l->request.ar_result) freeaddrinfo(l->request.ar_result);
        return true;
    });
}

std::optional<ResolvedAddress> Resolve(const NtpServer& server, const std::atomic<bool>& closing) {
    FreeFinishedLookups();
    auto lookup = std::make_unique<Lookup>();
    lookup->host = server.host;
    lookup->service = std::to_string(server.port);
    lookup->hints.ai_family = AF_UNSPEC;
    lookup->hints.ai_socktype = SOCK_DGRAM;
    lookup->request.ar_name = lookup->host.c_str();
    lookup->request.ar_service = lookup->service.c_str();
    lookup->request.ar_request = &lookup->hints;
    // GAI_NOWAIT returns at once; from here on the resolver's threads use the Lookup until
    // gai_error stops reporting EAI_INPROGRESS.
    gaicb* list[] = {&lookup->request};
    if (getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0) return std::nullopt;
    while (gai_error(&lookup->request) == EAI_INPROGRESS) {
        if (closing.load()) {
            // Only EAI_CANCELED means the resolver has let go of the request, and then the Lookup
            // may be freed on return. In the other cases it is handed over, with any result it
            // gets.
            if (gai_cancel(&lookup->request) != EAI_CANCELED) {
                std::lock_guard lock(AbandonedMutex());
                Abandoned().push_back(std::move(lookup));
            }
            return std::nullopt;
        }
        const timespec step{0, kPollStepMilliseconds * 1000000L};
        // Wakes early when the lookup finishes and otherwise after 20 ms. The return value can be
        // ignored because the loop condition reads the state again.
        gai_suspend(list, 1, &step);
    }
    std::optional<ResolvedAddress> out;
    if (gai_error(&lookup->request) == 0) out = PickAddress(lookup->request.ar_result);
    // PickAddress has copied the address out, so the list can go.
    if (lookup->request.ar_result) freeaddrinfo(lookup->request.ar_result);
    return out;
}
#else
// Without an asynchronous resolver a lookup runs to its end; numeric addresses return at once.
std::optional<ResolvedAddress> Resolve(const NtpServer& server, const std::atomic<bool>&) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(server.host.c_str(), std::to_string(server.port).c_str(), &hints, &result) != 0) return std::nullopt;
    auto out = PickAddress(result);
    freeaddrinfo(result);
    return out;
}
#endif

// A random value for the request's transmit field, never 0 (0 is what an unset originate reads).
uint64_t RandomNonce() {
    uint64_t nonce = 0;
    while (nonce == 0) {
        if (getentropy(&nonce, sizeof nonce) != 0) {
            // Fallback when the system gives no entropy. The multiplier is odd, so a non-zero tick
            // count cannot turn into 0 modulo 2^64; a zero count repeats the loop.
            nonce = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 0x9E3779B97F4A7C15ULL;
        }
    }
    return nonce;
}

// Totals over all NtpRequest objects in the process. They are atomic because workers raise the
// second one from their own threads.
std::atomic<int64_t> gAttemptsLaunched{0};
std::atomic<int64_t> gRequestsSent{0};

}  // namespace

int64_t NtpRequest::AttemptsLaunched() { return gAttemptsLaunched.load(); }
int64_t NtpRequest::RequestsSent() { return gRequestsSent.load(); }

std::shared_ptr<NtpRequest> NtpRequest::Create() { return Create(NtpServer::Configured()); }

std::shared_ptr<NtpRequest> NtpRequest::Create(std::vector<NtpServer> servers) {
    return std::shared_ptr<NtpRequest>(new NtpRequest(std::move(servers)));
}

NtpRequest::NtpRequest(std::vector<NtpServer> servers) : NTP_SERVER(std::move(servers)) {}

// The worker uses a plain this pointer, so it must have ended before the members are destroyed.
NtpRequest::~NtpRequest() { CloseRequest(); }

// retryCount doubles as the index of the server being asked. Null means the list is empty or used
// up.
const NtpServer* NtpRequest::CurrentServer() const {
    if (retryCount < 0 || static_cast<size_t>(retryCount) >= NTP_SERVER.size()) return nullptr;
    return &NTP_SERVER[static_cast<size_t>(retryCount)];
}

Engine::RoutineHandle NtpRequest::GetNetworkTime(Engine::Component* owner, SucceededCallback succeededCallback,
                                                 FailedCallback failedCallback, int32_t timeoutMilliseconds) {
    // One request at a time: while an attempt is running a second call gets an empty handle, and
    // neither of its callbacks is called.
    if (threadRunning.load()) return {};
    timeout = timeoutMilliseconds;
    retryCount = 0;
    // 0 stands for "no answer yet", which works because Parse rejects a zero transmit time.
    ntpDateTime.store(0);
    LaunchAttempt();

    // The waiting routine: once per frame, until an answer, or the time-out of the last server.
    auto self = shared_from_this();
    waitStart = DeviceClock::TickCount();
    // The captured self keeps the request alive for as long as the scheduler holds this routine,
    // even if the caller drops its pointer.
    return Engine::Scheduler::Start(owner, [self, succeededCallback, failedCallback] {
        NtpRequest& r = *self;
        r.ReportRejectedReplies();
        bool timedOut = false;
        if (r.threadRunning.load() && r.ntpDateTime.load() == 0) {
            // The time-out applies to each server separately. A worker that gave up early does not
            // clear threadRunning, so the routine still waits out the rest of it.
            if (DeviceClock::TickCount() - r.waitStart <= r.timeout) return Engine::Wait::NextFrame();
            timedOut = true;
        }
        const uint64_t answer = r.ntpDateTime.load();
        // Joins the worker, after which another thread object may be assigned and no further
        // rejections can arrive.
        r.CloseRequest();
        r.threadRunning.store(false);
        // Picks up rejections that came in since the report at the top. It has to run before
        // retryCount moves on, or they would be logged under the next server's name.
        r.ReportRejectedReplies();
        if (timedOut || answer == 0) {
            // With three servers, retryCount 0 and 1 lead to another attempt; at 2 the test 3 < 3
            // fails and the failure callback runs. An empty list fails after a single time-out.
            if (static_cast<size_t>(r.retryCount) + 1 < r.NTP_SERVER.size()) {
                ++r.retryCount;
                r.LaunchAttempt();
                r.waitStart = DeviceClock::TickCount();
                return Engine::Wait::NextFrame();
            }
            if (failedCallback) failedCallback();
            return Engine::Wait::Done();
        }
        // Undoes transmitTimestamp(): seconds in the high half, fraction in the low half.
        const auto seconds = static_cast<uint32_t>(answer >> 32);
        const auto fraction = static_cast<uint32_t>(answer & 0xFFFFFFFFu);
        if (succeededCallback) succeededCallback(NtpPacket::ToDateTime(seconds, fraction, DeviceClock::UtcNow()));
        return Engine::Wait::Done();
    });
}

void NtpRequest::LaunchAttempt() {
    threadRunning.store(true);
    // Must be cleared before the thread starts, since CloseRequest left it set and the worker
    // would stop at its first check.
    closing.store(false);
    const NtpServer* server = CurrentServer();
    if (!server) return;  // nothing to ask: the attempt times out
    ++gAttemptsLaunched;
    // The worker gets its own copy of the server and a fresh nonce, so a late reply to an earlier
    // attempt fails the originate check. Assigning over a thread that is still joinable would
    // terminate the program.
    thread = std::thread(&NtpRequest::WorkerStep, this, *server, RandomNonce());
}

// May be called repeatedly and without a running worker. The order matters: set the flag, wake the
// worker, join it, and only then close the socket, so the worker never uses a descriptor number
// that has already been reused.
void NtpRequest::CloseRequest() {
    closing.store(true);
    const int fd = socket.load();
    if (fd >= 0) shutdown(fd, SHUT_RDWR);  // wakes a blocked receive at once
    if (thread.joinable()) thread.join();
    if (const int open = socket.exchange(-1); open >= 0) close(open);
}

void NtpRequest::WorkerStep(NtpServer server, uint64_t nonce) {
    // Counts this attempt in RequestsSent() once it has sent, or given up before sending.
    struct CountOnce {
        bool done = false;
        void operator()() {
            if (!done) ++gRequestsSent;
            done = true;
        }
        // Makes the early returns below count as well; done stops a second count after the
        // explicit call.
        ~CountOnce() { (*this)(); }
    } countSent;
    auto address = Resolve(server, closing);
    if (!address || closing.load()) return;
    const int fd = ::socket(address->family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    socket.store(fd);  // closed by CloseRequest, after this thread has ended
    // CloseRequest may have looked for the socket just before it was stored and so shut nothing
    // down; this check catches that case.
    if (closing.load()) return;
    // Connecting a UDP socket sends nothing. It fixes the peer, so datagrams from other addresses
    // are not delivered, and lets errors such as a refused port show up in recv.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address->address), address->length) != 0) return;
    const auto request = NtpPacket::BuildRequest(nonce);
    const bool sent = send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size());
    countSent();
    if (!sent) return;

    uint8_t buffer[512];
    while (!closing.load()) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, kPollStepMilliseconds);
        if (ready < 0 && errno != EINTR) return;
        // Either the 20 ms passed or a signal interrupted the poll; going round again rereads the
        // stop flag.
        if (ready <= 0) continue;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return;  // e.g. nothing listens on that port
        }
        if (closing.load()) return;
        const NtpReply reply = NtpPacket::Parse(buffer, static_cast<size_t>(n), nonce);
        if (!reply.accepted()) {
            // Counts as no answer; a genuine reply may still follow within the time-out.
            std::lock_guard lock(rejectedMutex);
            rejected.push_back(reply.reject);
            continue;
        }
        // Publishes both halves in one atomic store, so the routine cannot see the seconds of one
        // reply with the fraction of another.
        ntpDateTime.store(reply.transmitTimestamp());
        return;
    }
}

void NtpRequest::ReportRejectedReplies() {
    std::vector<NtpRejectReason> reasons;
    {
        std::lock_guard lock(rejectedMutex);
        // Takes the whole list under the lock and empties it, so each rejection is logged once and
        // the worker is not held up while events are written.
        reasons.swap(rejected);
    }
    const NtpServer* server = CurrentServer();
    for (NtpRejectReason reason : reasons)
        Engine::EventLog::Emit("ntp_reply_rejected", {{"server", server ? server->ToString() : std::string()},
                                                      {"reason", std::string(NtpRejectReasonName(reason))}});
}

}  // namespace MyLib
