/*
 * Checks the two start-up requests, one for the list of resource files and one for a single file,
 * by their encoded bytes and by what their replies leave on disk. Replies are handed straight to
 * the request, except in the last test, which goes over a loopback socket. The main fixture
 * changes the shared profile and the shared MI object, so its destructor puts the profile back and
 * purges the object. Requests are reference counted: a test releases what it made, unless it
 * passed the request on for sending.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CCString.h"
#include "core/textures/CCTextureCache.h"
#include "framework/MD5.h"
#include "framework/MIUtils.h"
#include "framework/Profile.h"
#include "game/data/DataTestSupport.h"
#include "game/framework/ScopedNotifyDecoder.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "protocol/update/DownloadedFile.h"
#include "protocol/update/ProtocolQueryResFile.h"
#include "protocol/update/ProtocolQueryResListFile.h"
#include "support/ImageFixtures.h"

namespace {

std::string md5Of(const std::string& text)
{
    MD5 digest;
    digest.update(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return digest.hexdigest();
}

Wire content(const std::string& bytes)
{
    Wire wire;
    wire.str(bytes);  // a length and the bytes, as a file travels
    return wire;
}

// A download as the loading screen asks for it: its path and the digest of what the list says it holds.
ProtocolQueryResFile* fileRequest(int32_t index, const char* path, const std::string& listed)
{
    // The caller owns the returned request and must release it. A null path leaves the path unset,
    // so that a caller can set one a C string cannot carry.
    auto* request = new ProtocolQueryResFile();
    request->setFileIndex(index);
    CCString* digest = new CCString(md5Of(listed).c_str());
    request->setExpectedMd5(digest);
    digest->release();
    if (path != nullptr) {
        CCString* text = new CCString(path);
        request->setFilePath(text);
        text->release();
    }
    return request;
}

// The sample bundle behind a fresh writable folder; the profile's language and login type put back.
class StartUpMessagesTest : public ModelTest
{
protected:
    // The old language and login type are read in the initialiser list, before a test body can
    // change them.
    StartUpMessagesTest()
        : m_language(Profile::sharedProfile()->getLanguage()),
          m_loginType(Profile::sharedProfile()->getLoginType())
    {
        MI::setSharedMI(new BrennmarMI());
        bundle.useLanguage(2);
    }
    // This body runs before the members are destroyed, so the bundle object still exists while the
    // shared state is put back.
    ~StartUpMessagesTest() override
    {
        Profile::sharedProfile()->setLanguage(m_language);
        Profile::sharedProfile()->setLoginType(m_loginType);
        MI::purgeSharedMI();
    }

    // Ends in a slash, so a file name can be appended directly.
    std::string writable() const { return bundle.home.file("data/brennmar/"); }

    SampleBundle bundle;
    CapturedLog quiet;

private:
    ScopedNotifyDecoder m_decoder;
    int m_language;
    int m_loginType;
};

TEST_F(StartUpMessagesTest, RequestsEncodeTheirFieldsAfterTheCode)
{
    Profile::sharedProfile()->setLanguage(1);
    Profile::sharedProfile()->setLoginType(20);

    // With no list in the writable folder the digest field is the text "0"; with one, as below, it
    // is the MD5 of the file's bytes.
    auto* withoutList = new ProtocolQueryResListFile();
    EXPECT_EQ(encodedBytes(withoutList),
              expectedRequest(30001, Wire().i32(2).i32(2).i32(20).i32(1).str("0")));
    withoutList->release();

    bundle.download("res_list.xml", "<res_files/>");
    auto* withList = new ProtocolQueryResListFile();
    EXPECT_EQ(encodedBytes(withList),
              expectedRequest(30001, Wire().i32(2).i32(2).i32(20).i32(1).str(md5Of("<res_files/>"))));
    withList->release();

    ProtocolQueryResFile* file = fileRequest(7, "buildings.xml", "");
    // Only the index identifies the file to the server; the path and the expected digest are not
    // part of the request.
    EXPECT_EQ(encodedBytes(file), expectedRequest(30002, Wire().i32(1).i32(7)));
    file->release();

    auto* unset = new ProtocolQueryResFile();
    EXPECT_EQ(unset->getFileIndex(), -1);
    EXPECT_EQ(unset->getFilePath(), nullptr);
    EXPECT_EQ(encodedBytes(unset), expectedRequest(30002, Wire().i32(1).i32(-1)));
    unset->release();
}

// The cases share one file on disk and run in order. Those that expect "old" must come before "new
// list", because nothing restores the file between cases.
TEST_F(StartUpMessagesTest, NewListReplacesTheHeldOneAndOtherAnswersWriteNothing)
{
    bundle.download("res_list.xml", "old");
    EXPECT_EQ(std::unique_ptr<MD5>(md5OfFile("res_list.xml"))->hexdigest(), md5Of("old"));

    struct Case
    {
        const char* name;
        int32_t error;
        Wire fields;
        bool success;
        const char* after;
    };
    // The "cut list" case announces 100 bytes but far fewer follow, and the negative length
    // announces an impossible size. Both must leave the held list untouched.
    const std::vector<Case> cases = {
        {"current", 0, Wire(), true, "old"},
        {"too old", 20014, Wire(), false, "old"},
        {"other error", 20004, content("ignored"), false, "old"},
        {"cut list", 20005, Wire().i32(100).str("short"), false, "old"},
        {"negative length", 20005, Wire().i32(-1), false, "old"},
        {"new list", 20005, content("<res_files><res_file/></res_files>"), false,
         "<res_files><res_file/></res_files>"},
        // Written as the server sent it: the loading screen judges what it reads.
        {"list that does not parse", 20005, content("<res_files><res_f"), false, "<res_files><res_f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* request = new ProtocolQueryResListFile();
        encodedBytes(request);
        if (c.success) {
            deliverReply(request, c.fields);
            EXPECT_EQ(request->getResult(), 0);
        } else {
            // Error 20005 is the one that brings a list, so the result is non-zero even in the
            // cases where the file is replaced.
            deliverFailure(request, c.error, c.fields);
            EXPECT_NE(request->getResult(), 0);
        }
        request->release();
        // Resolved paths were forgotten, so a lookup reads what is on disk now.
        std::unique_ptr<MD5> digest(md5OfFile("res_list.xml"));
        // Stops the test before a null digest would be dereferenced on the next line.
        ASSERT_TRUE(digest);
        EXPECT_EQ(digest->hexdigest(), md5Of(c.after));
    }
    // Checked once after the whole run, so neither the written nor the refused lists may leave a
    // partial file behind.
    EXPECT_FALSE(TemporaryFolder::exists(writable() + "res_list.xml.part"));
}

TEST_F(StartUpMessagesTest, DownloadedFileLandsBelowTheWritableFolderBeforeTheBundle)
{
    const std::string bundled = SampleBundle::sampleFile("buildings.xml");
    // The bundle must hold a file of this name itself; otherwise the lookup below would not show
    // that the downloaded one is preferred.
    ASSERT_FALSE(bundled.empty());

    ProtocolQueryResFile* request = fileRequest(3, "buildings.xml", "<buildings/>");
    deliverReply(request, content("<buildings/>"));
    EXPECT_EQ(request->getResult(), 0);
    request->release();
    EXPECT_EQ(std::unique_ptr<MD5>(md5OfFile("buildings.xml"))->hexdigest(), md5Of("<buildings/>"));

    // Folders named by the list are made; an empty file is written empty.
    request = fileRequest(4, "cn/more/empty.hlp", "");
    deliverReply(request, content(""));
    EXPECT_EQ(request->getResult(), 0);
    request->release();
    // An optional holding an empty string differs from an empty optional, so a missing file would
    // not pass as an empty one.
    EXPECT_EQ(TemporaryFolder::read(writable() + "cn/more/empty.hlp"), std::optional<std::string>(""));
}

// The start-up decodes resident pictures ahead, before the download: one decoded from a file the
// download then replaces is dropped, so the next load reads the new file; the others stay.
TEST_F(StartUpMessagesTest, ADownloadDropsWhatWasDecodedAheadFromTheFileItReplaces)
{
    // One-pixel pictures of different colours give different file bytes; the test counts decoded
    // entries and does not look at the pixels.
    const std::vector<fixtures::Rgba> red = {{255, 0, 0, 255}};
    const std::vector<fixtures::Rgba> green = {{0, 255, 0, 255}};
    bundle.home.write("data/brennmar/art/replaced.png", fixtures::pngBytes(1, 1, red, false));
    bundle.home.write("data/brennmar/art/kept.png", fixtures::pngBytes(1, 1, red, false));
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    cache->prefetchImages({"art/replaced.png", "art/kept.png"});
    // The count is read only once the decoding ahead has ended, so it does not depend on timing.
    cache->waitUntilPrefetched();
    ASSERT_EQ(cache->prefetchedImages(), 2u);

    const std::string greenPng = fixtures::pngBytes(1, 1, green, false);
    ProtocolQueryResFile* request = fileRequest(6, "art/replaced.png", greenPng);
    deliverReply(request, content(greenPng));
    EXPECT_EQ(request->getResult(), 0);
    request->release();
    EXPECT_EQ(cache->prefetchedImages(), 1u) << "the replaced file's picture only";

    // A file the download adds where it was not before drops what was decoded from the bundle's.
    const std::string bundled = SampleBundle::sampleFile("buildings.xml");
    ASSERT_FALSE(bundled.empty());
    // No downloaded buildings.xml exists yet, so this name leads to the bundle's file. With
    // kept.png still held, the count goes from 1 to 2, although the file is XML.
    cache->prefetchImages({"buildings.xml"});
    cache->waitUntilPrefetched();
    ASSERT_EQ(cache->prefetchedImages(), 2u);
    request = fileRequest(3, "buildings.xml", "<buildings/>");
    deliverReply(request, content("<buildings/>"));
    request->release();
    EXPECT_EQ(cache->prefetchedImages(), 1u);
    // Drops the entry for kept.png, which would otherwise stay in the shared cache for later
    // tests.
    CCTextureCache::purgeSharedTextureCache();
}

TEST_F(StartUpMessagesTest, PathsThatCouldLeaveTheWritableFolderAreRefused)
{
    // Refused are empty, absolute and backslashed paths, empty, "." or ".." components, and an
    // embedded zero byte. The last needs the explicit length 7, since a plain literal would end
    // after "a".
    const std::vector<std::string> unsafe = {
        "",
        "/etc/passwd",
        "../outside.xml",
        "cn/../../outside.xml",
        "./a.xml",
        "cn//a.xml",
        "cn/",
        "cn\\a.xml",
        "..",
        std::string("a\0b.xml", 7),
    };
    for (const std::string& path : unsafe) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(DownloadedFile::isSafePath(path));
        ProtocolQueryResFile* request = fileRequest(1, nullptr, "x");
        CCString* text = new CCString(path);
        request->setFilePath(text);
        text->release();
        // The digest and the contents are both for "x", so the path is the only reason left for
        // the reply to fail.
        deliverReply(request, content("x"));
        EXPECT_NE(request->getResult(), 0);
        request->release();
    }
    EXPECT_TRUE(TemporaryFolder::entries(writable()).empty());
    // Both paths that name outside.xml climb from data/brennmar/ to this place.
    EXPECT_FALSE(TemporaryFolder::exists(bundle.home.file("data/outside.xml")));
    // Dots are refused only as whole components: "..a", "b.." and ".hidden" are ordinary names.
    for (const char* path : {"a.xml", "cn/a.b.xml", "..a/b..", "x/.hidden"})
        EXPECT_TRUE(DownloadedFile::isSafePath(path)) << path;

    // Contents that run past the reply write nothing either.
    ProtocolQueryResFile* request = fileRequest(1, "cut.xml", "x");
    // The length says 10, but only the four bytes of the second number follow.
    deliverReply(request, Wire().i32(10).i32(0));
    EXPECT_NE(request->getResult(), 0);
    request->release();
    EXPECT_FALSE(TemporaryFolder::exists(writable() + "cut.xml"));
}

class StartUpRoundTripTest : public ProtocolRoundTripTest
{
protected:
    SampleBundle bundle;
};

TEST_F(StartUpRoundTripTest, NewListArrivesOverTheSocket)
{
    auto* request = new ProtocolQueryResListFile();
    // The request is not touched after this call, so the test takes no reference of its own.
    const LoopbackServer::Frame frame = send(request);
    EXPECT_EQ(frame.code, 30001);
    const std::string list =
        "<res_files><res_file file_path_name=\"a.xml\" length=\"0\" md5=\"x\"/></res_files>";
    server.errorReply(frame.serial, 20005, LoopbackServer::Fields().string(list));
    // The new list comes as error 20005, a failure to the screens.
    ASSERT_TRUE(pumpUntilLogged("reply 30001 failed"));
    EXPECT_EQ(TemporaryFolder::read(bundle.home.file("data/brennmar/res_list.xml")),
              std::optional<std::string>(list));
}

}  // namespace
