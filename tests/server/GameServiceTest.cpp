#include <gtest/gtest.h>

#include <tinyxml.h>

#include <map>
#include <string>
#include <vector>

#include "GameService.h"
#include "ResourceList.h"
#include "data/Building.h"
#include "data/BuildingData.h"
#include "framework/net/MISocketBuffer.h"
#include "game/data/SampleGameData.h"
#include "game/model/ModelTestSupport.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "support/TemporaryFolder.h"

namespace {

const std::string kSample = BRENNMAR_SAMPLE_RESOURCES;

WireBytes sampleBytes(const std::string& name)
{
    const std::string text = TemporaryFolder::read(kSample + name).value_or("");
    return WireBytes(text.begin(), text.end());
}

GameService sampleService(int gamePort = 9001)
{
    const std::string list = GameService::serverList(sampleBytes("server_list.xml"), gamePort);
    uint32_t draws = 0;
    return GameService(
        ResourceList::scan(kSample, {{"server_list.xml", WireBytes(list.begin(), list.end()), ""}}),
        GameService::cityOf(sampleBytes("buildings.xml")), [draws]() mutable { return ++draws; });
}

// The reply's header (0, result, and the error code of a failure) and its fields.
struct Reply
{
    int32_t result = -1;
    int32_t error = 0;
    WireBytes fields;
};

Reply split(const WireBytes& payload)
{
    Reply reply;
    if (payload.size() < 8) return reply;
    reply.result = readBigEndian32(payload.data() + 4);
    size_t at = 8;
    if (reply.result != 0 && payload.size() >= 12) {
        reply.error = readBigEndian32(payload.data() + 8);
        at = 12;
    }
    reply.fields.assign(payload.begin() + static_cast<std::ptrdiff_t>(at), payload.end());
    return reply;
}

MISocketBuffer* bufferOf(const WireBytes& bytes)
{
    auto* buffer = new MISocketBuffer(static_cast<int32_t>(bytes.size()) + 1);
    if (!bytes.empty()) buffer->writeBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    return buffer;
}

Wire registerRequest(int32_t type, const std::string& platformUserId)
{
    Wire w;
    w.i32(40001).i32(2).i32(2).str("").i32(type).str("");
    if (type >= 2) w.str(platformUserId);
    return w;
}

Wire loginRequest(int32_t type, bool relogin, const Wire& credentials)
{
    return Wire()
        .i32(40002)
        .i32(2)
        .i32(2)
        .str("")
        .i32(type)
        .i32(0)
        .i32(relogin ? 1 : 0)
        .i32(1)
        .add(credentials);
}

class GameServiceTest : public ModelTest
{
protected:
    // The record of a successful reply read by the client's reader into the current player;
    // what follows the record is left in `rest`.
    Player* readPlayer(const WireBytes& payload, WireBytes* rest = nullptr)
    {
        const Reply reply = split(payload);
        EXPECT_EQ(reply.result, 0) << reply.error;
        MISocketBuffer* buffer = bufferOf(reply.fields);
        Player* player = Player::create();
        const bool read = player->readFromBuffer(buffer);
        EXPECT_TRUE(read);
        EXPECT_FALSE(buffer->isOverrun());
        if (rest != nullptr) {
            rest->resize(static_cast<size_t>(buffer->getRemaining()));
            if (!rest->empty()) buffer->readBytes(rest->data(), static_cast<int32_t>(rest->size()));
        } else {
            EXPECT_EQ(buffer->getRemaining(), 0);
        }
        buffer->release();
        Player::setSharedPlayer(player);
        player->release();
        return player;
    }

    SampleGameData data;
    CapturedLog quiet;
    GameService service = sampleService();
};

}  // namespace

TEST_F(GameServiceTest, ChannelRegisterGivesANewPlayerWithTheBundlesCityAndLoginFindsIt)
{
    ASSERT_FALSE(data.failed);
    Player* player = readPlayer(service.answer(registerRequest(20, "123456789").bytes()));
    EXPECT_TRUE(player->isLoaded());
    const int64_t id = player->getPlayerId();
    EXPECT_GT(id, 0);
    EXPECT_FALSE(std::string(player->getUsername()->getCString()).empty());
    EXPECT_EQ(player->getAllianceId(), -1);
    ASSERT_NE(player->getHero(), nullptr);
    EXPECT_EQ(player->getHero()->getLevel(), 1);

    // Every building of the bundle stands at level 1 and is known to the client's data.
    const GameService::City city = GameService::cityOf(sampleBytes("buildings.xml"));
    ASSERT_FALSE(city.empty());
    ASSERT_EQ(player->getBuildings()->count(), city.size());
    for (unsigned int i = 0; i < city.size(); ++i) {
        auto* building = static_cast<BuildingData*>(player->getBuildings()->objectAtIndex(i));
        ASSERT_NE(building->getBuilding(), nullptr) << city[i].first;
        EXPECT_EQ(building->getBuilding()->getId(), city[i].first);
        EXPECT_EQ(building->getLevel(), 1);
    }

    // The type-20 login sends the platform user id only, and finds the same player.
    EXPECT_EQ(
        readPlayer(service.answer(loginRequest(20, false, Wire().str("123456789")).bytes()))->getPlayerId(),
        id);
    // Registering the same channel account again gives it back rather than a second player.
    EXPECT_EQ(readPlayer(service.answer(registerRequest(20, "123456789").bytes()))->getPlayerId(), id);
    EXPECT_EQ(service.playerCount(), 1u);

    const Reply unknown = split(service.answer(loginRequest(20, false, Wire().str("555")).bytes()));
    EXPECT_EQ(unknown.result, 1);
    EXPECT_EQ(unknown.error, 20009);
    EXPECT_TRUE(unknown.fields.empty());
}

TEST_F(GameServiceTest, OwnAccountsLogInWithTheirNameAndPassword)
{
    ASSERT_FALSE(data.failed);
    Player* made = readPlayer(service.answer(registerRequest(0, "").bytes()));
    const std::string username = made->getUsername()->getCString();
    const std::string password = made->getPassword()->getCString();
    const int64_t id = made->getPlayerId();
    EXPECT_FALSE(password.empty());
    EXPECT_NE(readPlayer(service.answer(registerRequest(1, "").bytes()))->getPlayerId(), id);

    EXPECT_EQ(readPlayer(service.answer(loginRequest(0, false, Wire().str(username).str(password)).bytes()))
                  ->getPlayerId(),
              id);

    // A re-login (here of a type-20 player's saved name) sends the rated flag and gets an
    // empty reward list after the record.
    WireBytes rest;
    readPlayer(service.answer(loginRequest(20, true, Wire().str(username).str(password).i32(0)).bytes()),
               &rest);
    EXPECT_EQ(rest, Wire().i32(0).bytes());

    struct Case
    {
        const char* name;
        Wire request;
        int32_t error;
    };
    const std::vector<Case> failures = {
        {"wrong password", loginRequest(1, false, Wire().str(username).str("nope")), 20010},
        {"no such account", loginRequest(0, false, Wire().str("nobody").str(password)), 20009},
        {"cut short", loginRequest(0, false, Wire().str(username)), 20004},
        {"unknown message", Wire().i32(40999), 20004},
    };
    for (const Case& c : failures) {
        const Reply reply = split(service.answer(c.request.bytes()));
        EXPECT_EQ(reply.result, 1) << c.name;
        EXPECT_EQ(reply.error, c.error) << c.name;
    }
    // The keep-alive is answered with a frame without payload.
    EXPECT_TRUE(service.answer(Wire().i32(0).bytes()).empty());
}

TEST_F(GameServiceTest, ResourceListNamesEveryServedFileWithItsLengthAndDigest)
{
    const ResourceList& resources = service.resources();
    TiXmlDocument document;
    document.Parse(resources.listDocument().c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(document.Error());
    const TiXmlElement* root = document.FirstChildElement("res_files");
    ASSERT_NE(root, nullptr);

    std::map<std::string, int32_t> indexOf;
    int32_t index = 0;
    for (const TiXmlElement* e = root->FirstChildElement("res_file"); e != nullptr;
         e = e->NextSiblingElement("res_file"), ++index) {
        const std::string path = e->Attribute("file_path_name");
        indexOf[path] = index;
        // What 30002 hands out for the index is the file the entry describes.
        const Reply reply = split(service.answer(Wire().i32(30002).i32(2).i32(index).bytes()));
        ASSERT_EQ(reply.result, 0) << path;
        ASSERT_GE(reply.fields.size(), 4u);
        const WireBytes content(reply.fields.begin() + 4, reply.fields.end());
        EXPECT_EQ(readBigEndian32(reply.fields.data()), static_cast<int32_t>(content.size())) << path;
        EXPECT_EQ(std::to_string(content.size()), e->Attribute("length")) << path;
        EXPECT_EQ(ResourceList::md5(content), e->Attribute("md5")) << path;
        if (path != "server_list.xml") {
            EXPECT_EQ(content, sampleBytes(path)) << path;
        }
    }
    // The bundle's files, those of the language folders too, with the generated server list.
    for (const char* path : {"buildings.xml", "stringsRes.xml", "cn/stringsRes.xml", "server_list.xml"}) {
        EXPECT_EQ(indexOf.count(path), 1u) << path;
    }
    EXPECT_EQ(indexOf.count("res_list.xml"), 0u);
    // The served server list keeps the bundle's servers, all at this server's game port.
    const ResourceList::File* list = resources.file(indexOf["server_list.xml"]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GameService::localPorts(list->content), std::vector<int>{9001});
    EXPECT_EQ(GameService::localPorts(sampleBytes("server_list.xml")), (std::vector<int>{9001, 9003, 9002}));
    EXPECT_NE(std::string(list->content.begin(), list->content.end()).find("id=\"3\""), std::string::npos);

    EXPECT_EQ(split(service.answer(Wire().i32(30002).i32(2).i32(index).bytes())).error, 20004);
    EXPECT_EQ(split(service.answer(Wire().i32(30002).i32(2).i32(-1).bytes())).error, 20004);
}

TEST_F(GameServiceTest, ListQueryAnswersByTheClientsDigestAndVersion)
{
    const ResourceList& resources = service.resources();
    const auto query = [&](int32_t version, const std::string& digest) {
        return split(
            service.answer(Wire().i32(30001).i32(version).i32(2).i32(20).i32(2).str(digest).bytes()));
    };
    const Reply stale = query(2, "0");
    EXPECT_EQ(stale.result, 1);
    EXPECT_EQ(stale.error, 20005);
    EXPECT_EQ(stale.fields, Wire().str(resources.listDocument()).bytes());
    EXPECT_EQ(query(2, resources.listDigest()).result, 0);
    EXPECT_EQ(query(1, "0").error, 20014);
}
