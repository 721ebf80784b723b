/*
 * Builds the input and surroundings that the game's benchmarks run on: a large player record as
 * big-endian bytes, the data tables, a receive buffer and a facade. A benchmark loads the tables,
 * then wraps record bytes in a buffer for a reader to consume. The tables stay for the whole
 * process, while the facade lasts only as long as its scope.
 */
#include "GameBenchSupport.h"

#include <cstdlib>

#include "core/CCFileUtils.h"
#include "data/ServerInfoCache.h"
#include "framework/BrennmarMI.h"
#include "framework/FrameworkHooks.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"

// Shared with the record tests, which load the same tables.
#include "../../tests/support/PlayerRecordTables.h"

namespace GameBench {

// Hundreds of items, orders and buildings, as a grown city has them.
Bytes realisticRecord()
{
    Writer w;
    w.i64(900001).str("42#alice").str("Alice").str("pw").str("extra").i32(120).i32(340);
    w.i64(5000).i64(6000).i64(7000).i64(8000).i32(4).i32(3).i32(2).i32(1).i32(17).i64(60000);
    w.i32(250).i32(1000).i32(300).i32(2).i64(90000).i32(55).i32(66);
    // Each repeated group is preceded by its count, and the loop must write exactly that many
    // entries or every later field shifts. Here 60 entries of eight int32 values take 1920 bytes.
    w.i32(60);
    for (int i = 0; i < 60; ++i) w.i32(i).i32(0).i32(0).i32(0).i32(1 + i % 4).i32(3).i32(-1).i32(i < 4 ? 1 : 0);
    w.i32(40);
    for (int i = 0; i < 40; ++i) w.i32(1 + i % 2).i32(i);
    w.i32(5).i32(6).i32(7).i32(1).i32(8).i32(9);
    w.i32(1).i32(3).i32(0).i64(0).i32(12).i64(400).i32(2);
    w.i32(50);
    for (int i = 0; i < 50; ++i) w.i64(1000 + i);
    w.i64(777).i32(0).i32(0).i64(3600000).i32(11).i32(22).i32(3).i32(14).i32(5).i32(2).i64(1000).i32(44);
    w.str("fb-1").i32(1).i32(2).i32(33).i32(4);
    w.i32(400);
    for (int i = 0; i < 400; ++i) w.i32(i % 3 == 0 ? 1 : 100).i32(i);
    w.i32(300);
    for (int i = 0; i < 300; ++i) w.i32(i % 5).i32(1 + i % 3);
    w.i32(300);
    for (int i = 0; i < 300; ++i) w.i32(i % 3).i32(500 + i).i64(30000).i64(60000).i32(0).i32(i % 3 == 2 ? 1 : 4).i32(2);
    w.i32(20);
    for (int i = 0; i < 20; ++i) w.i32(i).i32(200).i32(0).i64(60000);
    w.i32(200);
    for (int i = 0; i < 200; ++i) w.i32(101 + i % 2).i32(2);
    w.i32(40);
    for (int i = 0; i < 40; ++i) w.i32(1 + i % 3).i32(10).i32(2).i32(3);
    w.i32(1).i32(0).i32(1).i32(1).i64(5).i32(3).i32(8).i32(1);
    w.i32(100);
    for (int i = 0; i < 100; ++i) w.i32(1 + i % 2).i32(12).i32(1);
    return w.bytes;
}

void loadTables()
{
    // The static's initialiser runs on the first call only, so later calls cost nothing and leave
    // the environment alone.
    static const bool loaded = [] {
        setenv("BRENNMAR_RESOURCES", BRENNMAR_SAMPLE_RESOURCES, 1);
        CCFileUtils::purgeFileUtils();
        PlayerRecordTables::load();
        ServerInfoCache::sharedServerInfoCache()->load();
        return true;
    }();
    (void)loaded;
}

MISocketBuffer* bufferOf(const Bytes& bytes)
{
    // One byte larger than the content, so an empty input still asks for a capacity of 1.
    auto* buffer = new MISocketBuffer(static_cast<int32_t>(bytes.size()) + 1);
    buffer->writeBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    return buffer;
}

ScopedFacade::ScopedFacade() : m_owned(MI::sharedMI() == nullptr)
{
    // A facade that is already there is left as it is, along with its decoder.
    if (!m_owned) return;
    // The decoder hook goes in before the facade is created, and the destructor takes them down
    // the other way round.
    FrameworkHooks::setNotifyDecoder(
        []() -> MINotifyProtocolHeaderDecoder* { return new BrennmarNotifyProtocolHeaderDecoder(); });
    MI::setSharedMI(new BrennmarMI());
}

ScopedFacade::~ScopedFacade()
{
    if (!m_owned) return;
    MI::purgeSharedMI();
    FrameworkHooks::setNotifyDecoder(nullptr);
}

}  // namespace GameBench
