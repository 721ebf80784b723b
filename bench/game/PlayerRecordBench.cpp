// Decoding a full player record of a realistic size, beside a plain read of the same bytes into
// integers.
#include <benchmark/benchmark.h>

#include "GameBenchSupport.h"
#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"

using namespace GameBench;

namespace {

void BM_DecodePlayerRecord(benchmark::State& state)
{
    loadTables();
    const Bytes bytes = realisticRecord();
    // Outside the timing: the record decodes whole, with every list.
    {
        MISocketBuffer* buffer = bufferOf(bytes);
        Player* player = Player::create();
        const bool read = player->readFromBuffer(buffer) && buffer->getRemaining() == 0;
        const bool lists = player->getPendingOrders()->count() == 300 && player->getBuildings()->count() == 300;
        player->release();
        buffer->release();
        if (!read || !lists) state.SkipWithError("the record did not decode whole");
    }
    for (auto _ : state) {
        state.PauseTiming();
        MISocketBuffer* buffer = bufferOf(bytes);
        state.ResumeTiming();
        Player* player = Player::create();
        benchmark::DoNotOptimize(player->readFromBuffer(buffer));
        player->release();
        state.PauseTiming();
        buffer->release();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["record_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodePlayerRecord);

// The baseline: the same bytes read as big-endian int32 values through the same buffer.
void BM_ReadRecordBytesAsIntegers(benchmark::State& state)
{
    const Bytes bytes = realisticRecord();
    int64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MISocketBuffer* buffer = bufferOf(bytes);
        state.ResumeTiming();
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4) sum += buffer->readInt32();
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        if (buffer->isOverrun()) state.SkipWithError("read past the bytes");
        buffer->release();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadRecordBytesAsIntegers);

}  // namespace

