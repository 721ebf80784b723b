// Writes the seed corpus of every fuzz target: small valid inputs made with the same libraries
// and byte builders the tests use, one folder per target.
#include <minizip/zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"
#include "PushCodes.h"
#include "support/AudioFixtures.h"
#include "support/BinaryPropertyListWriter.h"
#include "support/ImageFixtures.h"
#include "MessageCases.h"
#include "support/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Rgba;

// Set by main from its argument before the first seed is written.
fs::path g_root;

// Makes the target's folder when needed and truncates an existing file, so a second seed with the
// same target and name replaces the first.
void seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    const fs::path folder = g_root / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Row by row, with red following x, green following y and alpha falling with x. The casts wrap: at
// x = 7 red is 280 - 256 = 24, while alpha is 255 - 140 = 115.
std::vector<Rgba> gradient(int width, int height)
{
    std::vector<Rgba> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back({static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40), 128,
                              static_cast<uint8_t>(255 - x * 20)});
    return pixels;
}

// Drops the 16-byte CCZ header and keeps what follows.
std::string zlibBytes(const std::string& data)
{
    // A CCZ body is a plain zlib stream.
    return fixtures::ccz(data).substr(16);
}

// The archive is built in a temporary file under the root, read back whole and deleted, so no
// stray file stays among the target folders.
std::string zipBytes(const std::string& member, const std::string& contents)
{
    const fs::path path = g_root / "archive.tmp";
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    zipOpenNewFileInZip(zip, member.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                        Z_DEFAULT_COMPRESSION);
    zipWriteInFileInZip(zip, contents.data(), static_cast<unsigned>(contents.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    // Read only after zipClose, which writes the central directory that a reader needs to find the
    // member.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

// This layout spells out each coordinate and size as a separate number, where the two sheets below
// pack them into brace strings.
const char* const kSheetFormat0 = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>a.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
<key>width</key><integer>2</integer><key>height</key><integer>2</integer>
<key>offsetX</key><real>0</real><key>offsetY</key><real>0</real>
<key>originalWidth</key><integer>2</integer><key>originalHeight</key><integer>2</integer></dict>
</dict><key>metadata</key><dict><key>format</key><integer>0</integer></dict></dict></plist>
)";

// The frame is rotated and its 2 by 3 rect is smaller than the 4 by 4 source, so rotation, offset
// and trimming all carry values that matter.
const char* const kSheetFormat2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>a.png</key><dict><key>frame</key><string>{{0,0},{2,3}}</string>
<key>offset</key><string>{1,-1}</string><key>rotated</key><true/>
<key>sourceColorRect</key><string>{{0,0},{2,3}}</string><key>sourceSize</key><string>{4,4}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>
)";

// Uses its own key names and gives the one frame a second name, b.png, through the aliases array.
const char* const kSheetFormat3 = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>a.png</key><dict><key>spriteSize</key><string>{2,2}</string><key>spriteOffset</key><string>{0,0}</string>
<key>spriteSourceSize</key><string>{2,2}</string><key>textureRect</key><string>{{1,1},{2,2}}</string>
<key>textureRotated</key><false/><key>aliases</key><array><string>b.png</string></array></dict>
</dict><key>metadata</key><dict><key>format</key><integer>3</integer></dict></dict></plist>
)";

// Covers an escaped ampersand, a carriage return written as a character reference, a negative
// integer, and an empty dictionary nested in an array.
const char* const kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>a</key><string>text &amp; more&#13;</string>
<key>b</key><true/><key>n</key><integer>-42</integer><key>r</key><real>2.5</real>
<key>list</key><array><string>x</string><dict/><false/></array></dict></plist>
)";

// Emitter type 0 with speed and gravity keys; the seed after it uses type 1 with radius and
// rotation keys, so the two together cover both groups of settings.
const char* const kParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>20</integer><key>duration</key><real>-1</real>
<key>emitterType</key><integer>0</integer><key>particleLifespan</key><real>1</real>
<key>particleLifespanVariance</key><real>0.5</real><key>angle</key><real>90</real>
<key>speed</key><real>40</real><key>gravityx</key><real>0</real><key>gravityy</key><real>-10</real>
<key>startParticleSize</key><real>8</real><key>finishParticleSize</key><real>2</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
<key>finishColorAlpha</key><real>0</real><key>blendFuncSource</key><integer>770</integer>
<key>blendFuncDestination</key><integer>771</integer><key>sourcePositionx</key><real>50</real>
<key>sourcePositiony</key><real>50</real><key>textureFileName</key><string></string>
</dict></plist>
)";

// The embedded image is plain words, so this seed starts the fuzzer at texture data that does not
// hold an image.
const char* const kRadialParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>10</integer><key>duration</key><real>2</real>
<key>emitterType</key><integer>1</integer><key>particleLifespan</key><real>1</real>
<key>maxRadius</key><real>30</real><key>minRadius</key><real>5</real>
<key>rotatePerSecond</key><real>45</real><key>startParticleSize</key><real>4</real>
<key>textureImageData</key><string>not base64 at all</string>
</dict></plist>
)";

// The counts agree with the lines that follow them: two char lines and one kerning line, whose
// pair 65 and 66 are the two glyphs defined. Both glyph boxes fit inside the 64 by 32 page.
const char* const kFont = "info face=T size=20 padding=1,2,3,4 spacing=0,0\n"
                          "common lineHeight=36 base=30 scaleW=64 scaleH=32 pages=1\n"
                          "page id=0 file=\"glyphs.png\"\n"
                          "chars count=2\n"
                          "char id=65 x=0 y=0 width=8 height=20 xoffset=1 yoffset=4 xadvance=10 page=0\n"
                          "char id=66 x=8 y=0 width=8 height=20 xoffset=0 yoffset=6 xadvance=10 page=0\n"
                          "kernings count=1\n"
                          "kerning first=65 second=66 amount=-2\n";

// Binary property lists: the twin of kPlist, one with every other kind of value and wide
// references, and a sprite sheet whose frames share their key strings.
void binaryPlistSeeds()
{
    using Dict = std::vector<std::pair<BinaryPropertyListWriter::Ref, BinaryPropertyListWriter::Ref>>;
    // Each list gets its own writer, because a Ref stands for an object held by the writer that
    // made it.
    BinaryPropertyListWriter values;
    const auto valuesTop = values.dict(
        {{"a", values.utf16(u"text & more\r")},
         {"b", values.boolean(true)},
         {"n", values.integer(-42)},
         {"r", values.real(2.5)},
         {"list", values.array({values.ascii("x"), values.dict(Dict{}), values.boolean(false)})}});
    seed("fuzz_plist", "values.bplist", values.finish(valuesTop));

    BinaryPropertyListWriter kinds;
    // 200, 40000 and 3000000000 each set the top bit of a field 1, 2 or 4 bytes wide, so reading
    // them as signed would turn them negative. The data needs its explicit length, as it begins
    // with a zero byte. The emoji takes a surrogate pair in UTF-16, and a string past fourteen
    // characters needs its length stored outside the marker byte.
    std::vector<BinaryPropertyListWriter::Ref> items = {
        kinds.integer(200, 1), kinds.integer(40000, 2), kinds.integer(3000000000LL, 4), kinds.integer(5, 16),
        kinds.real32(0.1f), kinds.date(378691200.5), kinds.data(std::string("\0\1\2\3", 4)),
        kinds.utf16(u"\u4e2d\u6587 \U0001F600"), kinds.ascii("a string longer than fifteen bytes")};
    // Past 255 objects the references take two bytes; the first few are shared again.
    for (int i = 0; i < 250; ++i) items.push_back(kinds.integer(i));
    // These are the same Refs, not new values, so the array ends with 9 + 250 + 9 = 268 entries.
    for (size_t i = 0; i < 9; ++i) items.push_back(items[i]);
    seed("fuzz_plist", "kinds.bplist", kinds.finish(kinds.array(items)));

    BinaryPropertyListWriter sheet;
    const auto frameKey = sheet.ascii("frame"), offsetKey = sheet.ascii("offset");
    const auto rotatedKey = sheet.ascii("rotated"), sourceSizeKey = sheet.ascii("sourceSize");
    // Both frames reuse the four key Refs made above; the value strings are added afresh for each
    // frame.
    const auto frame = [&](const char* rect, bool rotated) {
        return sheet.dict(Dict{{frameKey, sheet.ascii(rect)},
                               {offsetKey, sheet.ascii("{1,-1}")},
                               {rotatedKey, sheet.boolean(rotated)},
                               {sourceSizeKey, sheet.ascii("{4,4}")}});
    };
    const auto sheetTop =
        sheet.dict({{"frames", sheet.dict({{"a.png", frame("{{0,0},{2,3}}", true)},
                                           {"b.png", frame("{{2,0},{2,2}}", false)}})},
                    {"metadata", sheet.dict({{"format", sheet.integer(2)}})}});
    seed("fuzz_sprite_frames", "format2.bplist", sheet.finish(sheetTop));
}

// Copies by range rather than as a C string, so zero bytes inside a frame or payload survive.
std::string text(const LoopbackServer::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A few fields of each kind the messages carry, for the decoders that read them.
LoopbackServer::Bytes someFields()
{
    return LoopbackServer::Fields().int32(1).int64(0x0102030405060708).string("text").int32(0);
}

// Each push of the game's table with fields laid out as the server sends them.
std::map<int32_t, LoopbackServer::Bytes> wellFormedPushes()
{
    using F = LoopbackServer::Fields;
    // The smallest shared piece. goldNotice embeds it after its own fields, so a change to this
    // layout also changes the pushes that carry a notice: goldNotice(500, 600) writes 1, 0, 500,
    // 800000, 600.
    const auto goldUpdate = [](int32_t gold) { return F().int32(800000).int32(gold).bytes(); };
    const auto goldNotice = [&](int64_t change, int32_t gold) {
        return F().int32(1).int32(0).int64(change).raw(goldUpdate(gold)).bytes();
    };
    const auto summary = [](const std::string& name) {
        return F().int64(43).int32(-1).string(name).string("").int32(0).int32(1).int32(2).int32(7).int32(3).int32(0).bytes();
    };
    // The same ten fields as summary, with 42 in place of 43 at the front, then a string and a
    // 64-bit number more.
    const auto contact = [](const std::string& name) {
        return F().int64(42).int32(-1).string(name).string("").int32(0).int32(1).int32(2).int32(7).int32(3).int32(0)
            .string("").int64(9).bytes();
    };
    // Writes the remaining time and then its double, so 300 gives 300 and 600.
    const auto buildingOrder = [](int32_t id, int64_t remaining, int32_t building, int32_t level) {
        return F().int32(0).int32(id).int64(remaining).int64(remaining * 2).int32(0).int32(building).int32(level).bytes();
    };
    // Keyed by push code, since screenPushSeeds looks each code up here. A code that pushCodes()
    // lists but this table lacks ends the program, so a new push needs an entry; the order of the
    // entries does not matter.
    return {
        {50003, F().int32(99)},
        {50004, F().int64(90000)},
        {50005, F().int32(1).raw(goldNotice(500, 600)).int32(100).int32(4).int32(1).int32(1300)},
        {50006, F().int32(1).int32(1).int32(800000).int64(5).raw(goldNotice(5, 66))},
        {51000, F().int32(1).raw(contact("ally")).string("hello")},
        {51001, F().raw(goldNotice(1, 21))},
        {51002, F().int32(0).int32(11).int32(1).int32(3)},
        {51003, F().int32(0).int32(30).raw(summary("asker")).int32(1).int32(5).int32(1).int32(4)},
        {51004, F().raw(buildingOrder(11, 300, 1, 3)).raw(summary("ally"))},
        {51005, F().raw(buildingOrder(11, 500, 1, 3))},
        {51006, F().int32(1).int32(1).int32(30).int32(2).int32(0)},
        {51007, F().int32(0).string("raider").int32(2).raw(goldUpdate(22))},
        {51008, F().int32(5).int32(2).int32(1)},
        {51009, F().int32(3).int32(1)},
        {51010, F().string("Ragna")},
        {51011, F().string("someone")},
        {51012, F().string("someone").raw(goldNotice(1, 101))},
        {51013, F().string("captor")},
        {51014, F().string("someone")},
        {51015, F().string("someone").raw(goldNotice(1, 102))},
        {51016, F().string("renamed")},
        {51017, F().int32(3).int32(1).int32(2).int64(60000)},
        {51018, F().int32(4).int64(900).int32(3)},
        {51019, F().int32(0).int32(6)},
        {51020, F().int32(8).int32(1)},
        {51021, F().int32(3)},
    };
}

// The screen target's input: a byte choosing the screen, then each push as its place in the push
// table, its length and its fields, every one whole and then every one cut to half its length.
void screenPushSeeds(const std::vector<int32_t>& codes)
{
    const std::map<int32_t, LoopbackServer::Bytes> fields = wellFormedPushes();
    std::string whole;
    std::string cut;
    const auto append = [](std::string& to, size_t index, const LoopbackServer::Bytes& bytes, size_t length) {
        // One byte of index and a big-endian 16-bit length, so a length of 300 becomes 0x01 0x2c.
        // This holds only while the table has at most 256 pushes and each has at most 65535 bytes
        // of fields.
        to += static_cast<char>(index);
        to += static_cast<char>(length >> 8);
        to += static_cast<char>(length & 0xff);
        to.append(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    };
    for (size_t i = 0; i < codes.size(); ++i) {
        const auto found = fields.find(codes[i]);
        if (found == fields.end()) {
            std::fprintf(stderr, "fuzz_seeds: no well-formed push %d\n", codes[i]);
            std::exit(1);
        }
        append(whole, i, found->second, found->second.size());
        // The length written is the halved one, so the next push still starts where the reader
        // looks for it and only the fields end early. An odd size rounds down: 25 bytes become 12.
        append(cut, i, found->second, found->second.size() / 2);
    }
    // Start before and after the first login, the city, the world map, the campaign map, a fight.
    for (int screen = 0; screen < 6; ++screen) {
        // The six files differ only in their first byte. The shortened pushes come after all the
        // whole ones, so they reach a screen that has already been sent the complete set.
        seed("fuzz_screen_pushes", "screen-" + std::to_string(screen), std::string(1, static_cast<char>(screen)) + whole + cut);
    }
}

void messageSeeds()
{
    using Server = LoopbackServer;
    // The order of this list is part of the format, because screen seeds name a push by its place
    // in it.
    const std::vector<int32_t> codes = pushCodes();
    screenPushSeeds(codes);
    Server::Bytes pushes;
    // The message target's first two bytes: 0xFFFF for a push, else the request's place.
    const auto selected = [](unsigned selector, const Server::Bytes& payload) {
        // High byte first, the low byte being what the second cast keeps: place 300 becomes 0x01
        // 0x2c. Places must stay below 0xFFFF, which marks a push.
        Server::Bytes bytes{static_cast<uint8_t>(selector >> 8), static_cast<uint8_t>(selector)};
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return bytes;
    };
    for (int32_t code : codes) {
        const Server::Bytes payload = Server::pushPayload(code, someFields());
        // Every push gets the same generic fields here, whether or not they match its layout; the
        // matching layouts go into the screen seeds. The payload is stored without a frame, while
        // a framed copy joins the single stream written below.
        seed("fuzz_messages", "push-" + std::to_string(code), text(selected(0xFFFF, payload)));
        const Server::Bytes frame = Server::frame(7, payload);
        pushes.insert(pushes.end(), frame.begin(), frame.end());
    }
    const std::vector<MessageCase>& cases = messageCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        // The place in the list keeps the names apart when two cases share a code; otherwise the
        // later file would replace the earlier.
        const std::string name = std::to_string(cases[i].code) + "-" + std::to_string(i);
        seed("fuzz_messages", "reply-" + name, text(selected(static_cast<unsigned>(i), Server::replyPayload(someFields()))));
        seed("fuzz_messages", "error-" + name, text(selected(static_cast<unsigned>(i), Server::errorPayload(20013, someFields()))));
    }

    // Frames: the first byte is the set-up (requests waiting, keep-alive first, write size).
    const Server::Bytes emptyFrame = {0, 0, 0, 4, 0, 0, 0, 9};
    // Puts the set-up byte in front of the joined frames. The empty frame above announces four
    // bytes and holds just the number 9, so nothing is left for a payload.
    auto frames = [](uint8_t setup, std::initializer_list<Server::Bytes> parts) {
        std::string bytes(1, static_cast<char>(setup));
        for (const Server::Bytes& part : parts) bytes += text(part);
        return bytes;
    };
    seed("fuzz_messages_frames", "pushes", frames(0, {pushes}));
    // The set-up byte is 3 * 8 + 1 = 25: a write size of 3 above the low three bits, and one
    // request waiting.
    seed("fuzz_messages_frames", "reply-push-empty",
         frames(3 << 3 | 1, {Server::frame(5, Server::replyPayload(someFields())),
                             Server::frame(6, Server::pushPayload(51000, someFields())), emptyFrame}));
    // Here it is 8 + 4 + 1 = 13: write size 1, the keep-alive bit, and one request waiting.
    seed("fuzz_messages_frames", "keepalive-bytewise",
         frames(1 << 3 | 4 | 1, {emptyFrame, Server::frame(3, Server::errorPayload(20010, {}))}));
    seed("fuzz_messages_frames", "two-waiting",
         frames(2, {Server::frame(1, Server::errorPayload(20010, someFields())),
                    Server::frame(2, Server::replyPayload({})), Server::frame(3, Server::pushPayload(50004, {}))}));

    // Buffer scripts: a mode byte, a 16-bit capacity, then operations (see the target).
    std::string script = {'\0', 0, 16};
    // Each operation is a code byte followed by its operand: 0 with a 32-bit value, 1 with a
    // 64-bit value, and 2 with a length of 3 and that many bytes.
    script += text(Server::Fields().raw({0}).int32(-2).raw({1}).int64(-3).raw({2, 3, 'a', 'b', 'c'}));
    // The length 0x07d0 is 2000, far beyond the starting capacity of 16, so the buffer has to
    // grow. The cast is needed because 0xd0 does not fit a signed char and braces refuse to narrow
    // it.
    script += std::string{3, 0x07, static_cast<char>(0xd0)} + std::string(2000, 'x');
    // The two operands are 32-bit and big-endian: 0x0bb8 is 3000 and 0x1000 is 4096.
    script += std::string{9, 0, 0, 0x0b, static_cast<char>(0xb8), 4, 0, 0, 0x10, 0};  // shrink, reserve
    script += std::string{5, 6, 8, 7, 0x07, static_cast<char>(0xd0), 8, 5, 6};
    seed("fuzz_messages_buffer", "request", script);
    std::string received = {'\1', 0, 16};
    received += text(Server::Fields().int32(3).int64(4).int32(0));
    received += std::string{5, 6, 8, 7, 0, 2, 5};
    seed("fuzz_messages_buffer", "received", received);

    // Local server requests: a byte choosing the code, a byte of field length, the fields.
    std::string everyCode;
    // The braces make a two-character string, the choice and the length 8, and the parentheses
    // make eight zero bytes. Each request is thus 10 bytes and the file 640.
    for (int choice = 0; choice < 64; ++choice) everyCode += std::string{static_cast<char>(choice), 8} + std::string(8, '\0');
    seed("fuzz_server_requests", "every-code", everyCode);
    // Every code again with a place and a troop list of one row, as the march requests read them.
    std::string marchShaped;
    const std::string place = text(Server::Fields().int32(100).int32(101).int32(1).int32(1).int32(1));
    // The length byte is taken from the fields themselves, so it stays right when they change, as
    // long as they fit in 127 bytes.
    for (int choice = 0; choice < 64; ++choice)
        marchShaped += std::string{static_cast<char>(choice), static_cast<char>(place.size())} + place;
    seed("fuzz_server_requests", "march-shaped", marchShaped);
    // Every code with a level and a troop row, then with a fight report carrying one loot entry.
    std::string fightShaped;
    const std::string attack = text(Server::Fields().int32(101).int32(1).int32(1).int32(5));
    const std::string report =
        text(Server::Fields().int64(40).int64(0).int32(100).int64(9).int32(1).int32(1).int32(800001).int32(500));
    // Each choice appears twice in a row, once per shape, giving 128 requests in one file.
    for (int choice = 0; choice < 64; ++choice) {
        fightShaped += std::string{static_cast<char>(choice), static_cast<char>(attack.size())} + attack;
        fightShaped += std::string{static_cast<char>(choice), static_cast<char>(report.size())} + report;
    }
    seed("fuzz_server_requests", "fight-shaped", fightShaped);

    // The players' file: an even first byte, then edits of [what][table][column][row][length][bytes].
    seed("fuzz_server_store", "as-written", std::string(1, '\0'));
    std::string cells(1, '\0');
    for (int table = 0; table < 48; ++table) {
        // A text, a number past 32 bits, a real and a NULL in turn.
        const int type = table % 4 == 0 ? 2 : table % 4 == 1 ? 0 : table % 4 == 2 ? 1 : 4;
        const std::string value = type == 2 ? "abc:1;" : std::string{1, 0, 0, 0, 0};
        // The type sits above the low two bits, which stay zero for a cell edit; the layout seed
        // below starts its edits with 1, 2 and 3 instead. Table 5 gives type 0 and column 1, so
        // its edit is 0, 5, 1, 0, 5 and then the bytes 1, 0, 0, 0, 0, which read high byte first
        // are 4294967296.
        cells += std::string{static_cast<char>(type * 4), static_cast<char>(table), static_cast<char>(table / 4), 0,
                             static_cast<char>(value.size())} + value;
    }
    seed("fuzz_server_store", "cells", cells);
    // Every edit keeps its five leading bytes even without a value: the first has length 1 and the
    // byte 99, the other two have length 0.
    seed("fuzz_server_store", "layout",
         std::string(1, '\0') + std::string{1, 0, 0, 0, 1, 99} + std::string{2, 5, 0, 0, 0} + std::string{3, 7, 2, 0, 0});
    // The frames: an odd first byte, then chunks of [length][bytes] as they arrive.
    std::string stream = text(Server::frame(1, Server::replyPayload(someFields()))) +
                         text(Server::frame(2, Server::pushPayload(51000, {}))) + text(emptyFrame);
    std::string chunks(1, '\1');
    // Cuts the stream every five bytes without regard to where frames begin, so a length prefix or
    // payload can arrive split. The last piece may be shorter, and its length byte says so: 12
    // bytes would go as 5, 5 and 2.
    for (size_t at = 0; at < stream.size(); at += 5) {
        const std::string piece = stream.substr(at, 5);
        chunks += static_cast<char>(piece.size()) + piece;
    }
    seed("fuzz_server_store", "frames", chunks);
}

// Has a different root element from a property list and names its entries by tag, giving the
// defaults target a second format to read.
const char* const kLegacyDefaults = R"(<?xml version="1.0" encoding="UTF-8"?>
<userDefaultRoot><a>old text</a><b>true</b></userDefaultRoot>
)";

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    fs::create_directories(g_root);

    const std::vector<Rgba> pixels = gradient(5, 3);
    seed("fuzz_image_png", "rgba.png", fixtures::pngBytes(5, 3, pixels, true));
    seed("fuzz_image_png", "rgb.png", fixtures::pngBytes(5, 3, pixels, false));
    // Eight by eight fills exactly one JPEG block.
    seed("fuzz_image_jpeg", "rgb.jpg", fixtures::jpegBytes(8, 8, gradient(8, 8)));
    seed("fuzz_image_tiff", "rgba.tif", fixtures::tiffBytes(5, 3, pixels, true));
    seed("fuzz_image_tiff", "rgb.tif", fixtures::tiffBytes(5, 3, pixels, false));
    seed("fuzz_image_webp", "rgba.webp", fixtures::webpBytes(5, 3, pixels));

    // The first byte picks plain, ".ccz" or ".gz".
    const std::string level(4 * 4 * 4 + 2 * 2 * 4 + 4, '\x7f');
    // The 84 bytes above are three mipmap levels at four bytes a pixel: 64 for 4 by 4, 16 for 2 by
    // 2 and 4 for 1 by 1. The level count of 3 passed to pvr3 has to match.
    const std::string v2 = fixtures::pvr2(4, 4, 0x12, level);
    const std::string v3 = fixtures::pvr3(fixtures::pvr3Format("rgba", {8, 8, 8, 8}), 4, 4, 3, level);
    // The prefix is a char, not a string literal: "\0" as a literal would end at once and add
    // nothing.
    seed("fuzz_pvr", "v2.pvr", '\0' + v2);
    seed("fuzz_pvr", "v3.pvr", '\0' + v3);
    seed("fuzz_pvr", "v2.pvr.ccz", '\1' + fixtures::ccz(v2));
    seed("fuzz_pvr", "v3.pvr.gz", '\2' + fixtures::gzip(v3));

    // The repeated phrase gives the compressors something to encode as a back-reference.
    const std::string text = "some text that repeats, some text that repeats, and ends";
    seed("fuzz_ccz", "text.ccz", fixtures::ccz(text));
    seed("fuzz_gzip", "text.gz", fixtures::gzip(text));
    seed("fuzz_zlib", "text.zlib", zlibBytes(text));
    seed("fuzz_zlib", "text.gz", fixtures::gzip(text));
    // One seed has padding and a line break between its groups; the next has 30 characters and no
    // padding, so its last group is incomplete.
    seed("fuzz_base64", "padded.txt", "TWFuTWE=\nTQ==");
    seed("fuzz_base64", "plain.txt", "c29tZSB0ZXh0IHRoYXQgcmVwZWF0cw");

    seed("fuzz_plist", "values.plist", kPlist);
    seed("fuzz_sprite_frames", "format0.plist", kSheetFormat0);
    seed("fuzz_sprite_frames", "format2.plist", kSheetFormat2);
    seed("fuzz_sprite_frames", "format3.plist", kSheetFormat3);
    seed("fuzz_user_defaults", "store.plist", kPlist);
    seed("fuzz_user_defaults", "legacy.xml", kLegacyDefaults);
    binaryPlistSeeds();
    seed("fuzz_zip", "archive.zip", zipBytes("a.txt", text));
    seed("fuzz_bmfont", "font.fnt", kFont);
    // fuzz_data_files: the first byte picks the file (the registry's order, then a help topic).
    const char* const dataFiles[] = {
        "platform_params.xml", "stringsRes.xml", "server_list.xml", "accounts.xml", "items.xml",
        "gamedata.xml", "shop.xml", "vips.xml", "chat_channels.xml", "ban_words.xml",
        "daily_rewards.xml", "campaign_skill.xml", "gears.xml", "gear_crafts.xml", "random_name.xml",
        "hero_skill.xml", "hero_skill_graph.xml", "buildings.xml", "researches.xml", "troops.xml",
        "campaign_enemies.xml", "campaigns.xml", "scrolls.xml", "boosts.xml", "research_graph.xml",
        "map_lair.xml", "wonder_params.xml", "prisoner_param.xml", "feature_unlock.xml", "quest.xml",
        "help_groups.xml", "events.xml", "help_buildings.hlp"};
    // The index is written as the selecting byte, so the names must stay in the order the target
    // expects. With 33 names the help topic comes last, at 32.
    for (size_t index = 0; index < sizeof(dataFiles) / sizeof(dataFiles[0]); ++index) {
        std::ifstream in(std::string(BRENNMAR_SAMPLE_RESOURCES) + dataFiles[index], std::ios::binary);
        // A sample that cannot be opened is passed over, but the index still advances, so the
        // files after it keep their own numbers.
        if (!in) continue;
        seed("fuzz_data_files", dataFiles[index],
             std::string(1, static_cast<char>(index)) + std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Written after the loop on purpose of order: it replaces any copied accounts.xml, and its
    // first byte 3 is that file's place in the list.
    seed("fuzz_data_files", "accounts.xml",
         std::string(1, '\3') + "<accounts current_acount_id=\"1\"><account id=\"1\" server_id=\"1\" username=\"a\" "
             "password=\"b\" facebook_id=\"\" is_game_rated=\"0\" is_game_shared=\"0\" "
             "feature_shown_tips=\"1,2\"/></accounts>");
    seed("fuzz_particles", "gravity.plist", kParticles);
    seed("fuzz_particles", "radial.plist", kRadialParticles);

    // Mono at 16 bits and stereo at 8 bits both take two bytes a frame, so only the header tells
    // the two layouts apart.
    seed("fuzz_wav", "mono16.wav", AudioFixtures::wave(1, 8000, 16, AudioFixtures::rampPcm(64, 1, 16)));
    seed("fuzz_wav", "stereo8.wav", AudioFixtures::wave(2, 8000, 8, AudioFixtures::rampPcm(64, 2, 8)));
    seed("fuzz_mp3", "silence.mp3", AudioFixtures::mp3Frames(3));
    messageSeeds();
    return 0;
}
