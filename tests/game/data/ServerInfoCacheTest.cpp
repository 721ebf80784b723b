/*
 * Checks how the server list is read from server_list.xml, how a merged server's id leads to its
 * host, and how one server is proposed to the player and one is kept as selected. The first test
 * reads the sample bundle, while the others write small lists into their own folders and load
 * those. Proposals draw from a replaceable random source, so tests script the draws and check the
 * bounds asked for. The cache is a shared singleton that keeps its list and selection between
 * calls, so TearDown purges it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ServerInfo.h"
#include "data/ServerInfoCache.h"
#include "data/StringResCache.h"
#include "engine.h"
#include "game/data/CacheTestSupport.h"
#include "game/data/DataTestSupport.h"

namespace {

class ServerInfoCacheTest : public testing::Test
{
protected:
    void TearDown() override
    {
        ServerInfoCache::purgeSharedServerInfoCache();
        StringResCache::purgeSharedStringResCache();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static ServerInfoCache* cache() { return ServerInfoCache::sharedServerInfoCache(); }

    // A null array reads as an empty list, so a test that must tell the two apart checks
    // getServers() itself.
    static std::vector<int> ids(CCArray* servers)
    {
        std::vector<int> result;
        for (unsigned int i = 0; servers != nullptr && i < servers->count(); ++i)
            result.push_back(static_cast<ServerInfo*>(servers->objectAtIndex(i))->getId());
        return result;
    }

    // Builds one element with the attributes a server needs; the port is "90" followed by the id,
    // so id 3 gets 903. Merged servers are nested inside the element as children.
    static std::string server(int id, const char* type, const std::string& merged = "")
    {
        const std::string head = "<server_info id=\"" + std::to_string(id) + "\" name=\"S" +
                                 std::to_string(id) + "\" ip=\"127.0.0.1\" port=\"90" + std::to_string(id) +
                                 "\" recommend_type=\"" + type + "\"";
        return merged.empty() ? head + "/>" : head + ">" + merged + "</server_info>";
    }

    static std::string list(const std::string& servers) { return dataFile("server_list", servers); }
};

TEST_F(ServerInfoCacheTest, TheSampleListResolvesTheMergedServerAndProposesTheNewOne)
{
    SampleBundle bundle;
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    ASSERT_EQ(cache()->load(), 1);
    // Server 3 is missing here because it is stored under server 1, not as an entry of its own.
    ASSERT_EQ(ids(cache()->getServers()), (std::vector<int>{1, 2}));

    ServerInfo* first = cache()->findServer(1);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getName()->getCString(), "Brennmar 1");
    EXPECT_STREQ(first->getIp()->getCString(), "127.0.0.1");
    EXPECT_EQ(first->getPort(), 9001);
    EXPECT_TRUE(first->isHot());
    EXPECT_STREQ(first->getRecommendText(), "Hot");
    EXPECT_EQ(ids(first->getMergedServers()), (std::vector<int>{3}));
    // A saved account of the merged server logs in at the server it went into.
    EXPECT_EQ(cache()->findServer(3), first);
    EXPECT_EQ(cache()->findServer(99), nullptr);

    ServerInfo* second = cache()->findServer(2);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isHot());
    EXPECT_STREQ(second->getRecommendText(), "New");
    EXPECT_EQ(second->getPort(), 9002);
    // Server 2 is the only new one, so the result must not vary with the draw.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(cache()->getRecommendedServer(), second);

    // Loading again gives the same servers and leaves none selected.
    cache()->setSelectedServer(second);
    EXPECT_EQ(cache()->getSelectedServer(), second);
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(cache()->getSelectedServer(), nullptr);
    EXPECT_EQ(ids(cache()->getServers()), (std::vector<int>{1, 2}));
    // Compared by id and not with first, which belongs to the list before the reload and may be
    // gone.
    EXPECT_EQ(cache()->findServer(3)->getId(), 1);
}

TEST_F(ServerInfoCacheTest, TheProposalDrawsAmongTheNewServersElseTakesTheFirst)
{
    GameFolders folders;
    EXPECT_EQ(cache()->getRecommendedServer(), nullptr);
    EXPECT_EQ(cache()->findServer(1), nullptr);

    // A draw is an index into the new servers in list order, not into the whole list. drawnAmong
    // holds the bound passed with each draw.
    struct Case
    {
        std::string servers;
        std::vector<unsigned int> draws;
        std::vector<int> proposed;
        std::vector<unsigned int> drawnAmong;
    };
    // In the second case the new servers are 2 and 4, so draw 1 gives 4 and draw 0 gives 2, each
    // among 2. Without a new server the first of the list is proposed and nothing is drawn, which
    // leaves the counts empty.
    const Case cases[] = {
        {server(1, "new") + server(2, "new") + server(3, "new"), {2, 0, 1}, {3, 1, 2}, {3, 3, 3}},
        {server(1, "hot") + server(2, "new") + server(3, "hot") + server(4, "new"), {1, 0}, {4, 2}, {2, 2}},
        {server(5, "hot") + server(6, "busy"), {1}, {5, 5}, {}},
        {"", {0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.servers);
        ASSERT_EQ(loadFrom(folders, "server_list.xml", list(c.servers), cache()), 1);
        // Lives for one case only, so draws and counts do not carry over to the next.
        ScopedDataRandom random(c.draws);
        std::vector<int> proposed;
        for (size_t i = 0; i < c.proposed.size(); ++i)
            proposed.push_back(cache()->getRecommendedServer()->getId());
        EXPECT_EQ(proposed, c.proposed);
        EXPECT_EQ(random.counts, c.drawnAmong);
        if (c.proposed.empty()) {
            EXPECT_EQ(cache()->getRecommendedServer(), nullptr);
        }
    }

    // A source that strays outside the list proposes nothing rather than reading past it.
    ASSERT_EQ(loadFrom(folders, "server_list.xml", list(server(1, "new")), cache()), 1);
    // The list has one new server, so 0 is the only valid index.
    ScopedDataRandom stray({7});
    EXPECT_EQ(cache()->getRecommendedServer(), nullptr);
}

TEST_F(ServerInfoCacheTest, SelectionRetainsTheServerAndSurvivesItsList)
{
    GameFolders folders;
    ASSERT_EQ(loadFrom(folders, "server_list.xml", list(server(1, "hot")), cache()), 1);
    ServerInfo* selected = cache()->findServer(1);
    // The test's own reference keeps the server alive past unload, so its count can still be read.
    selected->retain();
    cache()->setSelectedServer(selected);
    cache()->setSelectedServer(selected);
    // One reference each for the list, the test and the selection. Selecting the same server twice
    // must not add a fourth.
    EXPECT_EQ(selected->retainCount(), 3u);
    cache()->setSelectedServer(nullptr);
    EXPECT_EQ(selected->retainCount(), 2u);
    cache()->setSelectedServer(selected);
    cache()->unload();
    // From three references, unload drops those of the list and the selection, leaving the test's
    // own.
    EXPECT_EQ(selected->retainCount(), 1u);
    EXPECT_EQ(cache()->getServers(), nullptr);
    selected->release();
}

TEST_F(ServerInfoCacheTest, AServerLackingAnAttributeEndsTheLoadAfterTheServersBeforeIt)
{
    GameFolders folders;
    const std::string second = server(2, "new");
    const auto variants = withoutEachAttribute(second);
    // One variant for each of id, name, ip, port and recommend_type; a new required attribute
    // changes this number.
    ASSERT_EQ(variants.size(), 5u);
    for (const auto& [name, cut] : variants) {
        SCOPED_TRACE(name);
        CapturedLog log;
        EXPECT_EQ(
            loadFrom(folders, "server_list.xml", list(server(1, "hot") + cut + server(3, "new")), cache()),
            0);
        EXPECT_NE(log.take().find("ServerInfo failed to init"), std::string::npos);
        EXPECT_EQ(ids(cache()->getServers()), (std::vector<int>{1}));
        // Server 3 is new and would be proposed if it had been read, so falling back to the hot
        // server 1 confirms that the load stopped.
        EXPECT_EQ(cache()->getRecommendedServer()->getId(), 1);
    }

    // A merged server is kept whatever it lacks: it only maps its id to its host.
    const std::string host =
        server(1, "hot",
               "<server_info id=\"7\" name=\"old\"/><server_info name=\"no id\" ip=\"x\" port=\"1\" "
               "recommend_type=\"hot\"/>" +
                   server(8, "hot"));
    ASSERT_EQ(loadFrom(folders, "server_list.xml", list(host), cache()), 1);
    // The merged server without an id still takes its place in the list, with -1 as its id.
    EXPECT_EQ(ids(cache()->findServer(1)->getMergedServers()), (std::vector<int>{7, -1, 8}));
    EXPECT_EQ(cache()->findServer(7)->getId(), 1);
    EXPECT_EQ(cache()->findServer(8)->getId(), 1);
}

TEST_F(ServerInfoCacheTest, ABrokenFileKeepsTheServersAndBadNumbersReadAsZero)
{
    GameFolders folders;
    ASSERT_EQ(loadFrom(folders, "server_list.xml", list(server(1, "hot") + server(2, "new")), cache()), 1);
    for (const char* bad :
         {"", "<?xml version=\"1.0\"?>", "<server_list><server_info id=\"3\"", "\xef\xbb\xbf junk"}) {
        SCOPED_TRACE(bad);
        CapturedLog log;
        // Unlike a missing attribute, which leaves a shortened list, a file that cannot be parsed
        // leaves the earlier list whole.
        EXPECT_EQ(loadFrom(folders, "server_list.xml", bad, cache()), 0);
        EXPECT_NE(log.take().find("ServerInfo failed to init"), std::string::npos);
        EXPECT_EQ(ids(cache()->getServers()), (std::vector<int>{1, 2}));
    }

    const std::string odd =
        "<server_info id=\"12abc\" name=\"N\" ip=\"127.0.0.1\" port=\"99999999999\" recommend_type=\"new\"/>";
    // Bad numbers do not fail the load, unlike missing attributes.
    ASSERT_EQ(loadFrom(folders, "server_list.xml", list(odd), cache()), 1);
    ServerInfo* read = static_cast<ServerInfo*>(cache()->getServers()->objectAtIndex(0));
    // Trailing letters spoil the whole number: "12abc" gives 0, not 12. The port below does not
    // fit an int and gives 0 as well.
    EXPECT_EQ(read->getId(), 0);
    EXPECT_EQ(read->getPort(), 0);
}

}  // namespace
