#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "support/SourceTree.h"
#include "data/DataDocumentSource.h"
#include "data/DataLoaders.h"
#include "data/StringResCache.h"
#include "data/gear/GearCache.h"
#include "data/items/ItemCache.h"
#include "data/troops/TroopCache.h"
#include "framework/Config.h"
#include "framework/MD5.h"
#include "framework/MIResource.h"
#include "framework/MIUtils.h"
#include "framework/MIXml.h"
#include "framework/PlatformBridge.h"
#include "framework/PlatformParamCache.h"
#include "framework/net/MISocket.h"
#include "game/data/SampleGameData.h"
#include "game/framework/net/SocketTestSupport.h"
#include "game/screens/main/MainScreenTestSupport.h"
#include "screens/start/LoadingPopupLayer.h"
#include "screens/start/StartLayer.h"
#include "support/LoopbackServer.h"
#include "support/RecordingPlatformServices.h"
#include "support/ScreenSnapshot.h"

namespace {

std::string md5Of(const std::string& bytes)
{
    MD5 digest;
    digest.update(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return digest.hexdigest();
}

struct ListedFile
{
    std::string path;
    std::string listedBytes;  // what the list's length and MD5 describe
    std::string servedBytes;  // what the update server sends for it
};

// The update server on the loopback: it answers the list query with the scripted error (20005
// carries the list, a negative one stays silent) and every file request with the served bytes
// of the listed file at the requested index, or with the scripted file error (a negative one
// stays silent).
class UpdateServer
{
public:
    explicit UpdateServer(LoopbackServer& server)
    {
        server.setResponder([this](LoopbackServer& loop, const LoopbackServer::Frame& frame) { receive(loop, frame); });
    }

    void serve(const std::vector<ListedFile>& listed, int newListError = 20005, int newFileError = 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files = listed;
        m_listError = newListError;
        m_fileError = newFileError;
        m_list = "<res_files>";
        for (const ListedFile& file : listed) {
            m_list += "<res_file file_path_name=\"" + file.path + "\" length=\"" +
                      std::to_string(file.listedBytes.size()) + "\" md5=\"" + md5Of(file.listedBytes) + "\"/>";
        }
        m_list += "</res_files>";
    }
    void replaceList(const std::string& list)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_list = list;
    }
    std::string list()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_list;
    }

    // Answers the file requests held since the last call; call between pumps.
    void release(LoopbackServer& loop)
    {
        std::vector<LoopbackServer::Frame> held;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            held.swap(m_held);
        }
        for (const LoopbackServer::Frame& frame : held) answer(loop, frame);
    }

private:
    void receive(LoopbackServer& loop, const LoopbackServer::Frame& frame)
    {
        // A file's reply waits until the test's pump has ended, so that the tests see each step's
        // status; a reply taken in the same pump would skip one.
        if (frame.code == 30002) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held.push_back(frame);
            return;
        }
        answer(loop, frame);
    }

    void answer(LoopbackServer& loop, const LoopbackServer::Frame& frame)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (frame.code == 30001) {
            if (m_listError < 0) return;
            if (m_listError == 0) {
                loop.reply(frame.serial);
            } else {
                loop.errorReply(frame.serial, m_listError, LoopbackServer::Fields().string(m_list));
            }
        } else if (frame.code == 30002 && frame.payload.size() >= 12) {
            // The code, the language, then the index.
            const int32_t index = static_cast<int32_t>((uint32_t{frame.payload[8]} << 24) | (uint32_t{frame.payload[9]} << 16) |
                                                       (uint32_t{frame.payload[10]} << 8) | frame.payload[11]);
            if (m_fileError < 0) return;
            if (m_fileError != 0 || index < 0 || index >= static_cast<int32_t>(m_files.size())) {
                loop.errorReply(frame.serial, m_fileError != 0 ? m_fileError : 20004);
                return;
            }
            loop.reply(frame.serial, LoopbackServer::Fields().string(m_files[static_cast<size_t>(index)].servedBytes));
        }
    }

    std::mutex m_mutex;
    std::vector<LoopbackServer::Frame> m_held;
    int m_listError = 20005;
    int m_fileError = 0;
    std::string m_list;
    std::vector<ListedFile> m_files;
};

class LoadingPopupLayerTest : public MainScreenTest
{
protected:
    // The popup under test is what loads them, after the first start screen's own.
    bool residentPicturesAhead() const override { return false; }

    void SetUp() override
    {
        MainScreenTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* image : StartLayer::kResidentImages) {
            auto* resource = new MIResource(MIResource::kImage, image, true);
            resource->load();
            resource->release();
        }
        // The bars, which the first start screen loads for the popup.
        for (const char* image : LoadingPopupLayer::kPictures) {
            auto* resource = new MIResource(MIResource::kImage, image, false);
            resource->load();
            barPictures.push_back(resource);
        }
        // Every data file of the sample bundle, so that the caches load.
        for (const auto& entry : std::filesystem::directory_iterator(SourceTree::sampleResources())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                folders.resources.write(name, SampleBundle::sampleFile(name));
        }
        folders.resources.write("config.xml", "<config update_server_ip=\"127.0.0.1\" update_server_port=\"" +
                                                  std::to_string(server.port()) + "\"/>");
        Config::sharedConfig()->load();
        ScreenSeams::setWelcomePopup([this]() -> MIPopupLayer* {
            log.push_back("welcome");
            return nullptr;
        });
        screen = enterPlainScreen();
        screen->setReloginSuppressed(true);
        screen->setConcurrentLoginPromptSuppressed(true);
    }

    void TearDown() override
    {
        forget();
        MISocket::resetShared();
        for (unsigned int i = 0; i < getDataLoaders()->count(); ++i)
            dynamic_cast<MICanLoad*>(getDataLoaders()->objectAtIndex(i))->unload();
        purgeDataCaches();
        Config::purgeSharedConfig();
        for (MIResource* resource : barPictures) {
            resource->unload();
            resource->release();
        }
        barPictures.clear();
        MainScreenTest::TearDown();
    }

    // The test keeps the popup alive after it has closed itself.
    void open()
    {
        forget();
        popup = LoadingPopupLayer::create();
        popup->retain();
        popup->setReplyTimeout(replyTimeout);
        screen->showPopup(popup);
        statuses.clear();
        note();
    }

    // Takes the popup and its boxes off the screen and forgets the connection.
    void close()
    {
        MISocket::resetShared();
        removeMessageBoxes(screen);
        if (popup != nullptr && popup->getParent() != nullptr) popup->removeFromParentAndCleanup(true);
        forget();
    }

    void forget()
    {
        if (popup != nullptr) popup->release();
        popup = nullptr;
    }

    void note()
    {
        if (statuses.empty() || statuses.back() != popup->getStatusText()) statuses.push_back(popup->getStatusText());
    }

    // Waiting for the loopback server, each frame moves the engine's clock on by a pump period,
    // far faster than real time on a loaded machine: only the test of the time-out itself keeps
    // the popup's own.
    float replyTimeout = 3600;

    // Frames (pumping the socket, then answering the held file requests) until the condition
    // holds, at most the suite's patience.
    bool runUntil(const std::function<bool()>& condition)
    {
        return eventually([&] {
            pumpOnce();
            note();
            update.release(server);
            return condition();
        });
    }

    // Frames alone, for the steps that need no server, until the condition holds.
    bool runFramesUntil(const std::function<bool()>& condition, int maxFrames = 2000)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            tick();
            note();
            if (condition()) return true;
        }
        return false;
    }

    std::vector<LoopbackServer::Frame> framesWith(int32_t code)
    {
        std::vector<LoopbackServer::Frame> found;
        for (const LoopbackServer::Frame& frame : server.frames()) {
            if (frame.code == code) found.push_back(frame);
        }
        return found;
    }

    std::string downloaded(const std::string& path) const
    {
        return TemporaryFolder::read(folders.home.file("data/brennmar/" + path)).value_or("<none>");
    }

    // Stands in a tiny picture for every image of the preload list, so the preload goes quickly.
    void providePreloadImages() { providePreloadImages(popup->getWorkList()); }

    void providePreloadImages(CCArray* work)
    {
        for (unsigned int i = 0; i < work->count(); ++i) {
            auto* resource = dynamic_cast<MIResource*>(work->objectAtIndex(i));
            if (resource != nullptr && resource->getType() == MIResource::kImage)
                folders.resources.write(resource->getName()->getCString(),
                                        fixtures::pngBytes(2, 2, fixtures::solid(2, 2, kWhite), true));
        }
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    // For a popup that reaches the preload within one frame: its pictures before it opens. The
    // caches name most of them; the popup loads them again.
    void providePreloadImagesAhead()
    {
        registerDataLoaders();
        CCArray* loaders = getDataLoaders();
        for (unsigned int i = 0; i < loaders->count(); ++i) dynamic_cast<MICanLoad*>(loaders->objectAtIndex(i))->load();
        LoadingPopupLayer* lister = LoadingPopupLayer::create();
        lister->buildPreloadList();
        providePreloadImages(lister->getWorkList());
    }

    static bool contains(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static std::string status(const char* key, int percent)
    {
        return getString(key) + std::string("(") + std::to_string(percent) + "%)";
    }

    LoopbackServer server;
    UpdateServer update{server};
    PlainMainLayer* screen = nullptr;
    LoadingPopupLayer* popup = nullptr;
    std::vector<MIResource*> barPictures;
    std::vector<std::string> statuses;
};

TEST_F(LoadingPopupLayerTest, TheFirstStartDownloadsChangedAndNewFilesThenLoadsEverything)
{
    folders.resources.write("notes.txt", "old notes");
    folders.resources.write("same.txt", "unchanged");
    update.serve({{"notes.txt", "new notes", "new notes"},
                  {"same.txt", "unchanged", "unchanged"},
                  {"maps/fresh.txt", "fresh file", "fresh file"}});
    open();
    EXPECT_EQ(popup->getStatusText(), status("query_file_list", 0));
    EXPECT_FALSE(popup->isDownloadBarVisible());
    tick();
    writeScreenSnapshot("loading_query");

    ASSERT_TRUE(runUntil([&] { return popup->getState() == LoadingPopupLayer::kLoadingCaches; }));
    // Without a local list the query carries "0".
    const std::vector<LoopbackServer::Frame> queries = framesWith(30001);
    ASSERT_EQ(queries.size(), 1u);
    const std::vector<uint8_t> noList{0, 0, 0, 1, '0'};
    ASSERT_GE(queries[0].payload.size(), noList.size());
    EXPECT_TRUE(std::equal(noList.begin(), noList.end(), queries[0].payload.end() - 5));
    // The changed and the new file, by their places in the list.
    const std::vector<LoopbackServer::Frame> files = framesWith(30002);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].payload[11], 0);
    EXPECT_EQ(files[1].payload[11], 2);
    // Over the list query's own connection.
    EXPECT_EQ(files[0].connection, queries[0].connection);
    EXPECT_EQ(files[1].connection, queries[0].connection);
    EXPECT_EQ(downloaded("notes.txt"), "new notes");
    EXPECT_EQ(downloaded("maps/fresh.txt"), "fresh file");
    EXPECT_EQ(downloaded("same.txt"), "<none>");
    // The download is found before the bundle's copy.
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(readFileData("notes.txt", "rb", &size));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.get()), size), "new notes");
    EXPECT_EQ(popup->getDownloadTotal(), 19);
    EXPECT_EQ(popup->getDownloadProgress(), 100);
    // The labels take the figures when the frame is drawn.
    tick();
    const auto shown = [&](const std::string& text) {
        for (unsigned int i = 0; i < popup->getChildren()->count(); ++i) {
            auto* label = dynamic_cast<CCLabelTTF*>(popup->getChildren()->objectAtIndex(i));
            if (label != nullptr && label->isVisible() && text == label->getString()) return true;
        }
        return false;
    };
    EXPECT_TRUE(shown(popup->getDownloadText())) << popup->getDownloadText();
    EXPECT_TRUE(shown(popup->getStatusText())) << popup->getStatusText();
    for (const std::string& text : {status("check_file_list", 5), status("check_file_list", 8),
                                    status("download_file_list", 15),
                                    status("download_file_list", 25), status("download_file_list", 35)})
        EXPECT_TRUE(contains(statuses, text)) << text;

    // The 32 caches load in the registry's order, one a frame. A new user has no saved accounts
    // yet: that cache says so, and the start-up goes on.
    ASSERT_EQ(popup->getWorkList()->count(), 32u);
    for (unsigned int i = 0; i < 32; ++i)
        EXPECT_EQ(popup->getWorkList()->objectAtIndex(i), getDataLoaders()->objectAtIndex(i));
    CapturedLog cacheLog;
    ASSERT_TRUE(runFramesUntil([&] { return popup->getState() == LoadingPopupLayer::kPreloading; }));
    const std::string cacheLines = cacheLog.take();
    EXPECT_NE(cacheLines.find("Account failed to init"), std::string::npos) << cacheLines;
    EXPECT_EQ(cacheLines.find("did not load"), std::string::npos) << cacheLines;
    EXPECT_GT(ItemCache::sharedItemCache()->getItems()->count(), 0u);
    providePreloadImages();
    tick();
    writeScreenSnapshot("loading_preload");
    ASSERT_TRUE(runFramesUntil([&] { return contains(log, "welcome"); }));
    EXPECT_EQ(popup->getState(), LoadingPopupLayer::kIdle);
    EXPECT_TRUE(contains(statuses, status("load_resources", 35)));
    EXPECT_TRUE(contains(statuses, status("load_resources", 55)));
}

TEST_F(LoadingPopupLayerTest, ASecondStartWithTheSameFolderDownloadsNothing)
{
    update.serve({{"notes.txt", "new notes", "new notes"}});
    open();
    ASSERT_TRUE(runUntil([&] { return popup->getState() == LoadingPopupLayer::kLoadingCaches; }));
    ASSERT_EQ(framesWith(30002).size(), 1u);

    close();
    open();
    ASSERT_TRUE(runUntil([&] { return popup->getState() == LoadingPopupLayer::kLoadingCaches; }));
    EXPECT_EQ(framesWith(30002).size(), 1u);
    EXPECT_FALSE(popup->isDownloadBarVisible());
    // The second query carries the digest of the list kept from the first.
    const std::vector<LoopbackServer::Frame> queries = framesWith(30001);
    ASSERT_EQ(queries.size(), 2u);
    const std::string digest = md5Of(update.list());
    ASSERT_GE(queries[1].payload.size(), digest.size());
    EXPECT_EQ(std::string(queries[1].payload.end() - static_cast<long>(digest.size()), queries[1].payload.end()), digest);
}

TEST_F(LoadingPopupLayerTest, UpdateFailuresOfferTheRetryBoxAndOkAsksAgain)
{
    const struct
    {
        const char* name;
        int listError;
        const char* list;  // null: the served list
        const char* served;
        int fileError;
        int tag;
    } cases[] = {
        {"bytes that are not the listed ones", 20005, nullptr, "other bytes", 0, LoadingPopupLayer::kDownloadRetryTag},
        {"a failed file request", 20005, nullptr, "new notes", 20099, LoadingPopupLayer::kDownloadRetryTag},
        {"another list error", 20099, nullptr, "new notes", 0, LoadingPopupLayer::kQueryRetryTag},
        {"a list without its root", 20005, "<other/>", "new notes", 0, LoadingPopupLayer::kQueryRetryTag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        update.serve({{"notes.txt", "new notes", c.served}}, c.listError, c.fileError);
        if (c.list != nullptr) update.replaceList(c.list);
        open();
        EXPECT_TRUE(runUntil([&] { return !boxTexts(c.tag).empty(); }));
        EXPECT_TRUE(boxShows(c.tag, text("error_connection_abort")));
        const size_t before = server.frames().size();
        update.serve({{"notes.txt", "new notes", "new notes"}});
        // OK asks again, on a new connection, and the start-up goes on.
        screen->handleMessageResult(1001, c.tag, nullptr);
        EXPECT_TRUE(runUntil([&] { return popup->getState() >= LoadingPopupLayer::kLoadingCaches; }));
        // A second OK on the same box changes nothing.
        EXPECT_FALSE(screen->handleMessageResult(1001, c.tag, nullptr));
        EXPECT_GT(server.frames().size(), before);
        EXPECT_EQ(downloaded("notes.txt"), "new notes");
        close();
        std::filesystem::remove(folders.home.file("data/brennmar/notes.txt"));
        std::filesystem::remove(folders.home.file("data/brennmar/res_list.xml"));
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
}

TEST_F(LoadingPopupLayerTest, ASilentUpdateServerTimesOutToTheRetryBox)
{
    // The list query: the popup's own time-out, counted from the query on.
    update.serve({}, -1);
    replyTimeout = LoadingPopupLayer::kReplyTimeoutSeconds;
    open();
    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    for (int second = 1; second < LoadingPopupLayer::kReplyTimeoutSeconds; ++second) tick(1.0);
    EXPECT_TRUE(boxTexts(LoadingPopupLayer::kQueryRetryTag).empty());
    tick(1.0);
    tick(1.0);
    EXPECT_TRUE(boxShows(LoadingPopupLayer::kQueryRetryTag, text("error_connection_abort")));
    close();

    // A file request: the fixture's time-out, since reaching it pumps the list's reply.
    update.serve({{"notes.txt", "new notes", "new notes"}}, 20005, -1);
    replyTimeout = 3600;
    const size_t before = server.frames().size();
    open();
    ASSERT_TRUE(runUntil([&] { return popup->getState() == LoadingPopupLayer::kDownloading; }));
    ASSERT_TRUE(server.waitForFrames(before + 2, kPatience));
    tick(replyTimeout - 2.0);
    EXPECT_TRUE(boxTexts(LoadingPopupLayer::kDownloadRetryTag).empty());
    tick(1.0);
    tick(1.0);
    tick(1.0);
    EXPECT_TRUE(boxShows(LoadingPopupLayer::kDownloadRetryTag, text("error_connection_abort")));
}

TEST_F(LoadingPopupLayerTest, AClientTooOldIsSentToTheDownloadPageAndQuits)
{
    // The bundle's platform parameters: the caches are not loaded yet at this point of a first start.
    folders.resources.write("platform_params.xml",
                            "<platform_params><platform_param login_type=\"g\" platform=\"ios\" forum_url=\"f\""
                            " rate_url=\"r\" share_url=\"s\" download_url=\"https://example.org/get\""
                            " share_image_name=\"i\" share_image_url=\"iu\" pay_url=\"p\" new_feature=\"\""
                            " contact_ways=\"c\" is_ad_available=\"0\" version_code=\"3\"/></platform_params>");
    PlatformParamCache::purgeSharedCache();
    RecordingPlatformServices services;
    platformSetServices(&services);
    update.serve({}, 20014);
    open();
    ASSERT_TRUE(runUntil([&] { return !boxTexts(LoadingPopupLayer::kVersionTooOldTag).empty(); }));
    EXPECT_TRUE(boxShows(LoadingPopupLayer::kVersionTooOldTag, text("error_versioncode_low")));
    EXPECT_TRUE(services.calls.empty());
    screen->handleMessageResult(1001, LoadingPopupLayer::kVersionTooOldTag, nullptr);
    EXPECT_EQ(services.calls, std::vector<std::string>{"open https://example.org/get"});
    EXPECT_TRUE(contains(log, "quit"));
    platformSetServices(nullptr);
    PlatformParamCache::purgeSharedCache();
}

// The list comes in pieces, each within the reply time of the one before, the whole taking longer:
// the query is answered, not cut.
TEST_F(LoadingPopupLayerTest, ASlowButWorkingListReplyIsNotCut)
{
    update.serve({}, -1);
    replyTimeout = 5;
    open();
    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    const LoopbackServer::Bytes reply = LoopbackServer::frame(
        server.frames()[0].serial,
        LoopbackServer::errorPayload(20005, LoopbackServer::Fields().string("<res_files></res_files>")));
    size_t sent = 0;
    for (size_t piece : {12u, 6u, 6u}) {
        server.sendRaw(LoopbackServer::Bytes(reply.begin() + static_cast<long>(sent),
                                             reply.begin() + static_cast<long>(sent + piece)));
        sent += piece;
        ASSERT_TRUE(eventually([&] { return MISocket::sharedSocket()->getEventCount() > 0; }));
        for (int second = 0; second < 4; ++second) tick(1.0);
        ASSERT_TRUE(boxTexts(LoadingPopupLayer::kQueryRetryTag).empty()) << "cut after " << sent << " bytes";
        EXPECT_EQ(popup->getState(), LoadingPopupLayer::kQuerying);
    }
    server.sendRaw(LoopbackServer::Bytes(reply.begin() + static_cast<long>(sent), reply.end()));
    EXPECT_TRUE(runUntil([&] { return popup->getState() != LoadingPopupLayer::kQuerying; }));
    EXPECT_TRUE(boxTexts(LoadingPopupLayer::kQueryRetryTag).empty());
}

TEST_F(LoadingPopupLayerTest, AFailedDownloadOrABrokenListLeavesTheKeptCopies)
{
    const std::string keptList = "<res_files><res_file file_path_name=\"notes.txt\" length=\"9\" md5=\"" +
                                 md5Of("old notes") + "\"/></res_files>";
    const struct
    {
        const char* name;
        const char* served;   // the bytes sent for notes.txt
        const char* list;     // null: the served list
        int tag;
    } cases[] = {
        {"bytes that are not the listed ones", "other bytes", nullptr, LoadingPopupLayer::kDownloadRetryTag},
        {"bytes cut short", "new no", nullptr, LoadingPopupLayer::kDownloadRetryTag},
        {"a list that does not parse", "new notes", "<res_files><res_file file_path_name=", LoadingPopupLayer::kQueryRetryTag},
        {"a list with another root", "new notes", "<other/>", LoadingPopupLayer::kQueryRetryTag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What an earlier start downloaded.
        folders.home.write("data/brennmar/notes.txt", "old notes");
        folders.home.write("data/brennmar/res_list.xml", keptList);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        update.serve({{"notes.txt", "new notes", c.served}});
        if (c.list != nullptr) update.replaceList(c.list);
        open();
        EXPECT_TRUE(runUntil([&] { return !boxTexts(c.tag).empty(); }));
        EXPECT_TRUE(boxShows(c.tag, text("error_connection_abort")));
        EXPECT_EQ(downloaded("notes.txt"), "old notes");
        // A list is written as it came; the screen refuses what it cannot read.
        if (c.list != nullptr) {
            EXPECT_EQ(downloaded("res_list.xml"), c.list);
        }
        close();
    }
}

// A downloaded data file that does not read leaves its cache without records at a first start: the
// preload names none of its pictures and the start-up goes on to the welcome popup.
TEST_F(LoadingPopupLayerTest, ADownloadedDataFileThatDoesNotReadLeavesItsPicturesOutOfThePreload)
{
    const char* const broken[] = {"items.xml", "gears.xml", "gear_crafts.xml", "campaign_skill.xml", "troops.xml"};
    std::vector<ListedFile> files;
    for (const char* name : broken) files.push_back({name, "<broken", "<broken"});
    update.serve(files);
    open();
    ASSERT_TRUE(runUntil([&] { return popup->getState() == LoadingPopupLayer::kLoadingCaches; }));
    for (const char* name : broken) EXPECT_EQ(downloaded(name), "<broken") << name;
    ASSERT_TRUE(runFramesUntil([&] { return popup->getState() == LoadingPopupLayer::kPreloading; }));
    EXPECT_EQ(GearCache::sharedGearCache()->getGears(), nullptr);
    EXPECT_EQ(TroopCache::sharedTroopCache()->getTroops(), nullptr);
    EXPECT_EQ(ItemCache::sharedItemCache()->getItems()->count(), 0u);
    std::vector<std::string> names;
    for (unsigned int i = 0; i < popup->getWorkList()->count(); ++i)
        names.emplace_back(static_cast<MIResource*>(popup->getWorkList()->objectAtIndex(i))->getName()->getCString());
    // The sounds, the fixed pictures and the portraits: nothing a record names.
    const std::vector<std::string> fixed = LoadingPopupLayer::fixedResidentImages();
    for (const std::string& name : fixed) EXPECT_TRUE(contains(names, name)) << name;
    for (const std::string& name : names) {
        const bool sound = name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0;
        EXPECT_TRUE(sound || contains(fixed, name) || name.rfind("mface_", 0) == 0) << name;
    }
    ASSERT_TRUE(runFramesUntil([&] { return contains(log, "welcome"); }, 5000));
}

// The start screen has read the string table already; the cache step reads it again in its place
// among the caches, whatever the download brought.
TEST_F(LoadingPopupLayerTest, TheCacheStepReadsTheStringTableInItsPlace)
{
    // Records the caches' reads by file name, in order.
    struct CountingDocuments : DataDocumentSource
    {
        Document read(const char* fileName) override
        {
            reads.emplace_back(fileName);
            return MIXml::readDocument(fileName);
        }
        std::vector<std::string> reads;
    };
    std::string table = SampleBundle::sampleFile(StringResCache::kFile);
    const std::string key = "name=\"query_file_list\">";
    const size_t text = table.find(key) + key.size();
    table.replace(text, table.find('<', text) - text, "Fresh list");
    const struct
    {
        const char* name;
        ListedFile file;
        const char* status;
    } cases[] = {
        {"another file downloaded", {"notes.txt", "new notes", "new notes"}, "Checking for updates"},
        {"the table downloaded", {StringResCache::kFile, table, table}, "Fresh list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // As the start screen leaves it.
        ASSERT_TRUE(StringResCache::sharedStringResCache()->load());
        CountingDocuments counting;
        DataDocumentSource* previous = DataDocumentSource::install(&counting);
        const size_t downloads = framesWith(30002).size();
        update.serve({c.file});
        open();
        const bool loaded = runUntil([&] { return popup->getState() == LoadingPopupLayer::kPreloading; });
        DataDocumentSource::install(previous);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(framesWith(30002).size(), downloads + 1);
        EXPECT_EQ(std::count(counting.reads.begin(), counting.reads.end(), StringResCache::kFile), 1);
        // Second of the caches, after the platform parameters (not read through the data source)
        // and before the server list.
        const auto strings = std::find(counting.reads.begin(), counting.reads.end(), StringResCache::kFile);
        ASSERT_NE(strings, counting.reads.end());
        ASSERT_NE(strings + 1, counting.reads.end());
        EXPECT_EQ(*(strings + 1), "server_list.xml");
        EXPECT_STREQ(getString("query_file_list"), c.status);
        close();
    }
}

// The digest alone judges a download; the listed length only measures the bar, which shows 100 % at
// the end whatever the list said.
TEST_F(LoadingPopupLayerTest, ADownloadIsJudgedByItsDigestWhateverLengthIsListed)
{
    const struct
    {
        const char* name;
        const char* length;  // the attribute, or null for none
        int total;
    } cases[] = {
        {"a length too short", "4", 4},
        {"a length too long", "900", 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        update.serve({{"notes.txt", "new notes", "new notes"}});
        update.replaceList("<res_files><res_file file_path_name=\"notes.txt\"" +
                           (c.length != nullptr ? std::string(" length=\"") + c.length + "\"" : std::string()) +
                           " md5=\"" + md5Of("new notes") + "\"/></res_files>");
        open();
        ASSERT_TRUE(runUntil([&] { return popup->getState() == LoadingPopupLayer::kLoadingCaches; }));
        EXPECT_EQ(popup->getDownloadTotal(), c.total);
        if (c.total <= 9) {
            EXPECT_EQ(popup->getDownloadProgress(), 100);
        }
        EXPECT_EQ(downloaded("notes.txt"), "new notes");
        close();
        std::filesystem::remove(folders.home.file("data/brennmar/notes.txt"));
        std::filesystem::remove(folders.home.file("data/brennmar/res_list.xml"));
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    // An entry without its length is no entry: nothing is checked or downloaded for it.
    update.serve({{"notes.txt", "new notes", "new notes"}});
    update.replaceList("<res_files><res_file file_path_name=\"notes.txt\" md5=\"" + md5Of("new notes") +
                       "\"/></res_files>");
    open();
    ASSERT_TRUE(runUntil([&] { return popup->getState() == LoadingPopupLayer::kLoadingCaches; }));
    EXPECT_EQ(popup->getDownloadTotal(), 0);
    EXPECT_FALSE(std::filesystem::exists(folders.home.file("data/brennmar/notes.txt")));
    close();
}

// The update server knows a file by its place among all the list's entries: one the client skips
// still counts, or the server would send another file's bytes, which the digest then refuses.
TEST_F(LoadingPopupLayerTest, AFileIsAskedForByItsPlaceInTheWholeListPastSkippedEntries)
{
    const std::string notes = "<res_file file_path_name=\"notes.txt\" length=\"9\" md5=\"" + md5Of("new notes") + "\"/>";
    const struct
    {
        const char* name;
        const char* skipped;  // the entry before the wanted file, lacking an attribute
    } cases[] = {
        {"no path", "<res_file length=\"7\" md5=\"0123456789abcdef0123456789abcdef\"/>"},
        {"no digest", "<res_file file_path_name=\"other.txt\" length=\"7\"/>"},
        {"no length", "<res_file file_path_name=\"other.txt\" md5=\"0123456789abcdef0123456789abcdef\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        update.serve({{"other.txt", "other", "other"}, {"notes.txt", "new notes", "new notes"}});
        update.replaceList(std::string("<res_files>") + c.skipped + notes + "</res_files>");
        const size_t before = framesWith(30002).size();
        open();
        ASSERT_TRUE(runUntil([&] {
            return popup->getState() == LoadingPopupLayer::kLoadingCaches ||
                   !boxTexts(LoadingPopupLayer::kDownloadRetryTag).empty();
        }));
        EXPECT_EQ(popup->getState(), LoadingPopupLayer::kLoadingCaches);
        const std::vector<LoopbackServer::Frame> files = framesWith(30002);
        ASSERT_EQ(files.size(), before + 1);
        EXPECT_EQ(files.back().payload[11], 1);
        EXPECT_EQ(downloaded("notes.txt"), "new notes");
        close();
        std::filesystem::remove(folders.home.file("data/brennmar/notes.txt"));
        std::filesystem::remove(folders.home.file("data/brennmar/res_list.xml"));
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
}

TEST_F(LoadingPopupLayerTest, TheStatusTextIsDrawnOverItsBox)
{
    update.serve({}, -1);
    open();
    tick();
    // The box of the lower bar and the status label over it.
    CCNode* box = nullptr;
    CCNode* status = nullptr;
    CCTexture2D* boxTexture = CCTextureCache::sharedTextureCache()->textureForKey("bg_text_15.png");
    for (unsigned int i = 0; i < popup->getChildren()->count(); ++i) {
        auto* node = static_cast<CCNode*>(popup->getChildren()->objectAtIndex(i));
        auto* sprite = dynamic_cast<CCSprite*>(node);
        auto* label = dynamic_cast<CCLabelTTF*>(node);
        if (sprite != nullptr && sprite->getTexture() == boxTexture && sprite->isVisible()) box = sprite;
        if (label != nullptr && popup->getStatusText() == label->getString()) status = label;
    }
    ASSERT_NE(box, nullptr);
    ASSERT_NE(status, nullptr);
    const CCRect area = box->boundingBox();
    int light = 0;
    for (int x = static_cast<int>(area.getMinX()) + 1; x < static_cast<int>(area.getMaxX()); ++x) {
        for (int y = static_cast<int>(area.getMinY()) + 1; y < static_cast<int>(area.getMaxY()); ++y) {
            const GLPixel p = pixel(x, y);
            if (p.r > 160 && p.g > 160) ++light;
        }
    }
    // White glyphs show on the dark plate, whose fill and edge are far darker.
    EXPECT_GT(light, 10);
    writeScreenSnapshot("loading_status");
}

// The check, the caches and the preload do one unit a frame, so that the bar moves between them;
// a list that ends hands over to the next, which starts working a frame later.
TEST_F(LoadingPopupLayerTest, EachFrameDoesOneUnitOfWorkAndShowsItsFigure)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) folders.resources.write(name, name);
    update.serve({{"a.txt", "a.txt", "a.txt"}, {"b.txt", "b.txt", "b.txt"}, {"c.txt", "c.txt", "c.txt"}});
    providePreloadImagesAhead();
    // A picture that cannot be read takes its frame like any other, and the preload goes on.
    folders.resources.write("tag_gold.png", "not a picture");
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    open();
    ASSERT_TRUE(runUntil([&] { return popup->getState() != LoadingPopupLayer::kQuerying; }));
    // The reply's frame read the list and checked nothing yet.
    ASSERT_EQ(popup->getState(), LoadingPopupLayer::kChecking);
    EXPECT_EQ(popup->getWorkPosition(), 0);

    struct Step
    {
        int32_t state;
        int32_t position;
        std::string status;
        bool operator==(const Step& other) const
        {
            return state == other.state && position == other.position && status == other.status;
        }
    };
    const auto now = [&] { return Step{popup->getState(), popup->getWorkPosition(), popup->getStatusText()}; };
    // Every frame that changed something; a scheduled step's first frame only starts its timer.
    std::vector<Step> frames;
    Step last = now();
    for (int frame = 0; frame < 3000 && !contains(log, "welcome"); ++frame) {
        tick();
        const Step step = now();
        if (!(step == last)) frames.push_back(step);
        last = step;
    }
    ASSERT_TRUE(contains(log, "welcome"));

    // What the frames show, one unit each: the figure is the work done before the frame's unit.
    const int preloads = static_cast<int>(popup->getWorkList()->count());
    ASSERT_GT(preloads, 100);
    std::vector<Step> expected;
    for (int i = 0; i < 2; ++i) expected.push_back({LoadingPopupLayer::kChecking, i + 1, status("check_file_list", 5 + 10 * i / 3)});
    // The last file's frame starts the caches: nothing needs downloading.
    expected.push_back({LoadingPopupLayer::kLoadingCaches, 0, status("check_file_list", 5 + 10 * 2 / 3)});
    for (int i = 0; i < 32; ++i)
        expected.push_back({LoadingPopupLayer::kLoadingCaches, i + 1, status("load_resources", 35 + 20 * i / 32)});
    // The frame after the last cache builds the preload list.
    expected.push_back({LoadingPopupLayer::kPreloading, 0, status("load_resources", 55)});
    for (int i = 0; i < preloads; ++i)
        expected.push_back({LoadingPopupLayer::kPreloading, i + 1, status("load_resources", 55 + 45 * i / preloads)});
    expected.push_back({LoadingPopupLayer::kIdle, preloads, status("load_resources", 100)});
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_EQ(frames[i].state, expected[i].state);
        ASSERT_EQ(frames[i].position, expected[i].position);
        ASSERT_EQ(frames[i].status, expected[i].status);
    }
}

}  // namespace
