#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "service/GameService.h"
#include "service/ResourceList.h"
#include "wire/WireFrames.h"

// Request payloads as the local server reads them, for every code its families answer, from a
// session that has logged in and one that has not. The in-memory service is made once, its player
// registered once; each input is one pass of the server's loop, dropped before the next input, and
// the service is reset to that start, so no input leans on another.
//
// Input: a sequence of requests, each one byte choosing the code (modulo the codes answered, or
// a code no family knows), one byte of field length, then that many field bytes.
namespace {

void appendInt32(WireBytes& out, int32_t value)
{
    appendBigEndian32(out, static_cast<uint32_t>(value));
}

// Made once, its player registered once: each input starts from there.
GameService& sharedService()
{
    static GameService service(ResourceList::scan(BRENNMAR_SAMPLE_RESOURCES, {}), {{0, 1}, {8, 1}}, [] { return 7u; },
                               [] { return int64_t{1000}; });
    static const bool started = [] {
        WireBytes registration;
        for (int32_t field : {40001, 2, 2, 0, 20, 0, 1}) appendInt32(registration, field);
        registration.push_back('x');
        ServerSession session;
        service.answer(registration, session);
        service.keepAsStart();
        return session.player == size_t{0};
    }();
    (void)started;
    return service;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameService& service = sharedService();
    // The last input's pass is dropped, and with it all it wrote.
    service.reset();
    service.beginPass();
    static const std::vector<int32_t> codes = service.requestCodes();
    ServerSession guest;
    ServerSession player{0};

    size_t at = 0;
    while (at + 2 <= size) {
        const size_t choice = data[at];
        const size_t length = data[at + 1];
        at += 2;
        const size_t taken = length < size - at ? length : size - at;
        WireBytes request;
        appendInt32(request, choice < 2 * codes.size() ? codes[choice % codes.size()] : 40000 + static_cast<int32_t>(choice));
        request.insert(request.end(), data + at, data + at + taken);
        at += taken;
        service.answer(request, (choice & 1) != 0 ? guest : player);
        service.takeDuePushes();
        service.takeChatPushes();
    }
    return 0;
}
