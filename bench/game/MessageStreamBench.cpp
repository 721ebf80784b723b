// Encoding and decoding a mixed stream of account, player, city and push messages, each beside a
// plain copy of the same bytes in the same run. Decoding should reach 100 MB/s (checked in
// optimised builds).
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GameBenchSupport.h"
#include "core/CCArray.h"
#include "core/CCFileUtils.h"
#include "core/CCString.h"
#include "data/ServerInfoCache.h"
#include "framework/Profile.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/account/ProtocolConfigNotifySettings.h"
#include "protocol/account/ProtocolLogin.h"
#include "protocol/account/ProtocolQueryPlayerStatus.h"
#include "protocol/account/ProtocolRegister.h"
#include "protocol/items/ProtocolPurchase.h"
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"

using namespace GameBench;

namespace {

constexpr int32_t kGold = 800000;
constexpr int32_t kChip = 100;
constexpr int kPushesPerLogin = 40;

// Saved accounts go to a folder of the benchmark's own.
void prepare()
{
    static const bool ready = [] {
        char folder[] = "/tmp/brennmar-message-bench-XXXXXX";
        if (mkdtemp(folder) != nullptr) setenv("XDG_DATA_HOME", folder, 1);
        loadTables();
        CCFileUtils::sharedFileUtils()->setSearchPaths(
            {CCFileUtils::sharedFileUtils()->getWritablePath(), BRENNMAR_SAMPLE_RESOURCES});
        Profile::sharedProfile()->setLoginType(0);
        return true;
    }();
    (void)ready;
}

// The thread's CPU time: what the work costs, whatever else the machine runs meanwhile.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

ServerInfo* server()
{
    return ServerInfoCache::sharedServerInfoCache()->getRecommendedServer();
}

// A frame's payload and the message that waits for it (null for a push).
struct Arrival
{
    Bytes payload;
    bool login;
};

// A re-login reply carrying the grown city and its rewards, then the pushes of a while: rewards
// with notices, and shutdown warnings.
std::vector<Arrival> decodeStream()
{
    Writer login;
    login.i32(0).add(realisticRecord()).i32(50);
    for (int i = 0; i < 50; ++i) {
        if (i % 2 == 0) login.i32(1).i32(kGold).i64(5 + i);
        else login.i32(2).i32(kChip).i32(3);
    }
    std::vector<Arrival> stream{{login.bytes, true}};
    for (int i = 0; i < kPushesPerLogin; ++i) {
        Writer push;
        if (i % 2 == 0) {
            push.i32(50006).i32(10);
            for (int r = 0; r < 10; ++r) push.i32(1).i32(kGold).i64(r);
            // One resource notice: gold up by 5, now 100 + i.
            push.i32(1).i32(0).i64(5).i32(kGold).i32(100 + i);
        } else {
            push.i32(50004).i64(60000 + i);
        }
        stream.push_back({push.bytes, false});
    }
    return stream;
}

size_t totalBytes(const std::vector<Arrival>& stream)
{
    size_t total = 0;
    for (const Arrival& arrival : stream) total += arrival.payload.size();
    return total;
}

// Decodes one arrival as the pump does; whether it decoded as a success.
bool decode(const Arrival& arrival, BrennmarNotifyProtocolHeaderDecoder* decoder)
{
    MISocketBuffer* buffer = bufferOf(arrival.payload);
    bool ok = false;
    if (arrival.login) {
        auto* login = new ProtocolLogin(server(), false, true);
        login->setReceiveBuffer(buffer);
        login->decode();
        ok = login->getResult() == 0 && login->getRewards()->count() == 50;
        login->release();
    } else if (MIProtocol* push = MIProtocol::createNotify(buffer, decoder)) {
        push->decode();
        ok = push->getResult() != MIProtocol::kMalformedResult && buffer->getRemaining() == 0;
        push->release();
    }
    buffer->release();
    return ok;
}

void BM_DecodeMessageStream(benchmark::State& state)
{
    prepare();
    const std::vector<Arrival> stream = decodeStream();
    auto* decoder = new BrennmarNotifyProtocolHeaderDecoder();
    // Outside the timing: every message of the stream decodes whole.
    for (const Arrival& arrival : stream) {
        if (!decode(arrival, decoder)) {
            state.SkipWithError("a message of the stream did not decode");
            decoder->release();
            return;
        }
    }
    const double start = cpuSeconds();
    for (auto _ : state) {
        for (const Arrival& arrival : stream) benchmark::DoNotOptimize(decode(arrival, decoder));
    }
    const double seconds = cpuSeconds() - start;
    decoder->release();
    Player::setSharedPlayer(nullptr);
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(totalBytes(stream));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["stream_bytes"] = static_cast<double>(totalBytes(stream));
    const double megabytesPerSecond = seconds > 0 ? bytes / seconds / 1e6 : 0;
    state.counters["MB_per_cpu_s"] = megabytesPerSecond;
#ifdef NDEBUG
    if (megabytesPerSecond < 100) {
        const std::string message = "decoding ran below 100 MB/s: " + std::to_string(megabytesPerSecond);
        state.SkipWithError(message.c_str());
    }
#endif
}
// Fixed iterations: a budget judged on the library's short probing runs would judge cold caches.
BENCHMARK(BM_DecodeMessageStream)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The baseline: the same payloads copied into receive buffers and read out as plain bytes.
void BM_CopyDecodeStream(benchmark::State& state)
{
    prepare();
    const std::vector<Arrival> stream = decodeStream();
    std::vector<uint8_t> into(totalBytes(stream));
    for (auto _ : state) {
        size_t at = 0;
        for (const Arrival& arrival : stream) {
            MISocketBuffer* buffer = bufferOf(arrival.payload);
            buffer->readBytes(into.data() + at, static_cast<int32_t>(arrival.payload.size()));
            at += arrival.payload.size();
            buffer->release();
        }
        benchmark::DoNotOptimize(into.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(into.size()));
}
BENCHMARK(BM_CopyDecodeStream)->Unit(benchmark::kMicrosecond);

// A mix of requests as a session sends them; the bytes they encode.
std::vector<MIProtocol*> requests()
{
    std::vector<MIProtocol*> list;
    for (int i = 0; i < 10; ++i) {
        list.push_back(new ProtocolLogin(server(), false, i % 2 == 1));
        list.push_back(new ProtocolRegister(server(), false));
        list.push_back(new ProtocolPurchase(true));
        list.push_back(new ProtocolQueryPlayerStatus(2));
        list.push_back(new ProtocolBuildingTrainTroop(1, 100 + i));
        list.push_back(new ProtocolConfigNotifySettings(CCString::create("1,0,1,1,0,1")));
    }
    return list;
}

int64_t encodeAll()
{
    int64_t bytes = 0;
    for (MIProtocol* request : requests()) {
        request->encode();
        bytes += request->getSendBuffer()->getLength();
        request->release();
    }
    return bytes;
}

void BM_EncodeMessageStream(benchmark::State& state)
{
    prepare();
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    player->release();
    player->setUsername(CCString::create("alice"));
    player->setPassword(CCString::create("secret"));
    // Outside the timing: every request wrote its code and fields.
    const int64_t perPass = encodeAll();
    if (perPass < 60 * 8) {
        state.SkipWithError("the requests encoded too little");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(encodeAll());
    Player::setSharedPlayer(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * perPass);
}
BENCHMARK(BM_EncodeMessageStream)->Unit(benchmark::kMicrosecond);

// The baseline: the same number of request objects, each given the encoded bytes by one copy.
void BM_CopyEncodeStream(benchmark::State& state)
{
    prepare();
    const int64_t perPass = encodeAll();
    std::vector<uint8_t> bytes(static_cast<size_t>(perPass) / 60 + 1, 7);
    for (auto _ : state) {
        for (MIProtocol* request : requests()) {
            request->getSendBuffer()->writeBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
            request->release();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * perPass);
}
BENCHMARK(BM_CopyEncodeStream)->Unit(benchmark::kMicrosecond);

}  // namespace
