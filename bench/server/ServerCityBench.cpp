#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "loop/ServerLoop.h"
#include "service/GameService.h"
#include "service/ResourceList.h"
#include "wire/LoopbackSocket.h"
#include "wire/WireFields.h"

namespace {

using Clock = std::chrono::steady_clock;

// One logged-in player's connection, one request in flight at a time.
struct Session
{
    int fd = -1;
    WireBytes inbox;
    Clock::time_point sent;
    int32_t serial = 0;
};

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendRequest(Session& session, const WireBytes& payload)
{
    const WireBytes bytes = frameBytes(++session.serial, payload);
    session.sent = Clock::now();
    return LoopbackSocket::writeAll(session.fd, bytes.data(), bytes.size());
}

// Reads what has come; the reply's serial when a whole reply is in, 0 before, -1 when closed.
int32_t readReply(Session& session)
{
    uint8_t chunk[65536];
    const ssize_t n = ::recv(session.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0) return -1;
    if (n > 0) session.inbox.insert(session.inbox.end(), chunk, chunk + n);
    for (const WireFrame& frame : takeFrames(session.inbox, 0)) {
        if (frame.code == 0) return frame.serial;  // pushes pass by
    }
    return 0;
}

// The city's requests in turn: the workers, the stronghold, the gem merchant, a level-up.
WireBytes cityRequest(int index)
{
    switch (index % 4) {
        case 0:
            return WireFields().int32(40505);
        case 1:
            return WireFields().int32(40515);
        case 2:
            return WireFields().int32(40552);
        default:
            return WireFields().int32(40501).int32(8);
    }
}

// 200 players logged in at once, each sending 100 requests of the city family one after the
// other; the counters give the median and the 99th percentile of the reply times.
void BM_CityRequestsOf200Sessions(benchmark::State& state)
{
    constexpr int kSessions = 200;
    constexpr int kRequests = 100;
    char folder[] = "/tmp/brennmar-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string database = std::string(folder) + "/players.sqlite";
    const ResourceList resources = ResourceList::scan(BRENNMAR_SAMPLE_RESOURCES, {});
    GameService service(resources, GameService::cityOf(resources.content("buildings.xml")), [] { return 7u; },
                        nullptr, database);
    int port = 0;
    const int listenFd = LoopbackSocket::listen(0, 256, 0, &port);
    ServerLoop loop(service, {listenFd});
    std::thread server([&loop] { loop.run(); });

    std::vector<Session> sessions(kSessions);
    for (int i = 0; i < kSessions; ++i) {
        sessions[static_cast<size_t>(i)].fd = connectTo(port);
        // Appended rather than "b" + ...: GCC 12's release build warns of a memcpy overlap in the
        // operator+ it inlines.
        const std::string user = std::string("b").append(std::to_string(i));
        const WireBytes registration =
            WireFields().int32(40001).int32(2).int32(2).string("").int32(20).string("").string(user);
        Session& session = sessions[static_cast<size_t>(i)];
        sendRequest(session, registration);
        while (readReply(session) == 0) {
            pollfd p{session.fd, POLLIN, 0};
            ::poll(&p, 1, 1000);
        }
    }

    std::vector<double> replyMs;
    bool inOrder = true;
    bool everyReply = true;
    for (auto _ : state) {
        replyMs.clear();
        std::vector<int> done(kSessions, 0);
        for (Session& session : sessions) sendRequest(session, cityRequest(0));
        int open = kSessions;
        while (open > 0) {
            std::vector<pollfd> fds;
            for (const Session& session : sessions) fds.push_back({session.fd, POLLIN, 0});
            ::poll(fds.data(), fds.size(), 1000);
            for (size_t i = 0; i < sessions.size(); ++i) {
                if (done[i] >= kRequests || (fds[i].revents & POLLIN) == 0) continue;
                Session& session = sessions[i];
                const int32_t serial = readReply(session);
                if (serial == 0) continue;
                inOrder = inOrder && serial == session.serial;
                replyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - session.sent).count());
                if (serial < 0 || ++done[i] == kRequests) {
                    --open;
                    if (serial < 0) {
                        everyReply = false;
                        done[i] = kRequests;
                    }
                    continue;
                }
                sendRequest(session, cityRequest(done[i]));
            }
        }
        everyReply = everyReply && replyMs.size() == static_cast<size_t>(kSessions) * kRequests;
    }
    std::sort(replyMs.begin(), replyMs.end());
    // The goal on two cores of a shared machine (taskset -c 0,1), each answered change durable.
    constexpr double kMostMedianMs = 2.0;
    constexpr double kMostP99Ms = 20.0;
    if (!replyMs.empty()) {
        const double median = replyMs[replyMs.size() / 2];
        const double p99 = replyMs[replyMs.size() * 99 / 100];
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        std::printf("server_bench: median %.2f ms, p99 %.2f ms\n", median, p99);
        if (median > kMostMedianMs || p99 > kMostP99Ms) state.SkipWithError("slower than the goal");
    }
    state.counters["replies"] = static_cast<double>(replyMs.size());
    // A closed session or a lost reply would time less work than the figures claim.
    if (!everyReply) state.SkipWithError("not every request was answered");
    if (!inOrder) state.SkipWithError("a reply came out of order");

    for (Session& session : sessions) ::close(session.fd);
    loop.stop();
    server.join();
    ::close(listenFd);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CityRequestsOf200Sessions)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();


// The reply times of one player's requests, one after the other, while `deaf` other connections
// each ask again and again for the bundle's largest file and read nothing; also with no others, in
// the same run, as the baseline.
std::vector<double> replyTimesBeside(int deaf, bool* everyReply)
{
    constexpr int kRequests = 200;
    constexpr int kDeafRequests = 40;
    char folder[] = "/tmp/brennmar-bench-XXXXXX";
    *everyReply = false;
    if (::mkdtemp(folder) == nullptr) return {};
    const std::string database = std::string(folder) + "/players.sqlite";
    const ResourceList resources = ResourceList::scan(BRENNMAR_SAMPLE_RESOURCES, {});
    GameService service(resources, GameService::cityOf(resources.content("buildings.xml")), [] { return 7u; },
                        nullptr, database);
    size_t largest = 0;
    for (size_t i = 0; i < resources.files().size(); ++i) {
        if (resources.files()[i].content.size() > resources.files()[largest].content.size()) largest = i;
    }
    int port = 0;
    const int listenFd = LoopbackSocket::listen(0, 256, 0, &port);
    ServerLoop loop(service, {listenFd});
    std::thread server([&loop] { loop.run(); });

    Session player;
    player.fd = connectTo(port);
    sendRequest(player, WireFields().int32(40001).int32(2).int32(2).string("").int32(20).string("").string("reader"));
    while (readReply(player) == 0) {
        pollfd p{player.fd, POLLIN, 0};
        ::poll(&p, 1, 1000);
    }

    std::vector<Session> deafSessions(static_cast<size_t>(deaf));
    for (Session& session : deafSessions) {
        session.fd = connectTo(port);
        for (int i = 0; i < kDeafRequests; ++i)
            sendRequest(session, WireFields().int32(30002).int32(2).int32(static_cast<int32_t>(largest)));
    }

    std::vector<double> replyMs;
    for (int i = 0; i < kRequests; ++i) {
        sendRequest(player, cityRequest(i));
        int32_t serial = 0;
        while ((serial = readReply(player)) == 0) {
            pollfd p{player.fd, POLLIN, 0};
            ::poll(&p, 1, 1000);
        }
        if (serial != player.serial) break;
        replyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - player.sent).count());
    }
    *everyReply = replyMs.size() == kRequests;

    for (Session& session : deafSessions) ::close(session.fd);
    ::close(player.fd);
    loop.stop();
    server.join();
    ::close(listenFd);
    std::filesystem::remove_all(folder);
    std::sort(replyMs.begin(), replyMs.end());
    return replyMs;
}

// 250 connections ask for a large file and read nothing: another player's requests still wait at
// most a second (the goal), against the same requests with nobody else.
void BM_RepliesBeside250ConnectionsThatNeverRead(benchmark::State& state)
{
    constexpr double kMostWaitMs = 1000.0;
    bool everyReply = true;
    std::vector<double> alone;
    std::vector<double> beside;
    for (auto _ : state) {
        bool complete = false;
        alone = replyTimesBeside(0, &complete);
        everyReply = complete;
        beside = replyTimesBeside(250, &complete);
        everyReply = everyReply && complete;
    }
    if (!everyReply || alone.empty() || beside.empty()) {
        state.SkipWithError("not every request was answered");
        return;
    }
    state.counters["alone_median_ms"] = alone[alone.size() / 2];
    state.counters["alone_max_ms"] = alone.back();
    state.counters["median_ms"] = beside[beside.size() / 2];
    state.counters["max_ms"] = beside.back();
    std::printf("server_bench: beside 250 that never read: median %.2f ms, max %.2f ms (alone: %.2f, %.2f)\n",
                beside[beside.size() / 2], beside.back(), alone[alone.size() / 2], alone.back());
    if (beside.back() > kMostWaitMs) state.SkipWithError("a request waited longer than the goal");
}
BENCHMARK(BM_RepliesBeside250ConnectionsThatNeverRead)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
