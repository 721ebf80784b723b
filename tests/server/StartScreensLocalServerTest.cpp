#include <gtest/gtest.h>

#include <fstream>

#include "ServerTestSupport.h"
#include "core/CCDirector.h"
#include "core/CCString.h"
#include "core/textures/CCTextureCache.h"
#include "data/ServerInfoCache.h"
#include "data/city/Building.h"
#include "framework/DesktopPlatformServices.h"
#include "framework/MainThreadQueue.h"
#include "framework/PlatformBridge.h"
#include "framework/Profile.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MISocket.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "game/data/DataTestSupport.h"
#include "game/data/SampleGameData.h"
#include "game/framework/net/SocketTestSupport.h"
#include "game/framework/net/StageTestSupport.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "screens/GameScreens.h"
#include "screens/city/hud/BuildingSprite.h"
#include "screens/city/hud/MyCityBackgroundContainer.h"
#include "screens/city/hud/MyCityBackgroundLayer.h"
#include "screens/city/hud/MyCityMainLayer.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/GameHooks.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/start/StartLayer.h"
#include "screens/start/WelcomePopupLayer.h"
#include "support/ImageFixtures.h"
#include "support/ScreenSnapshot.h"

namespace {

// A later start screen of a channel-platform build against the local server's loop on a thread,
// the simulated channel account service signing in the account the environment names.
class StartScreensLocalServerTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        m_server = std::make_unique<LocalServerThread>(m_service);
        ASSERT_TRUE(m_server->listening());
        data = std::make_unique<SampleGameData>();
        ASSERT_FALSE(data->failed);
        // The bundle's servers, all at the loop's port.
        download("server_list.xml",
                 GameService::serverList(sampleBytes("server_list.xml"), m_server->port()));
        ServerInfoCache::sharedServerInfoCache()->unload();
        ASSERT_EQ(ServerInfoCache::sharedServerInfoCache()->load(), 1);
        bundle.useLanguage(2);
        // The welcome popup's images, as the first start's preload leaves them.
        for (const char* image : {"bg_button_1.png", "bg_empty.png", "bg_table_item_6.png"}) {
            download(image, fixtures::pngBytes(96, 48, fixtures::solid(96, 48, fixtures::Rgba{0, 0, 255, 255}), true));
            ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage(image), nullptr) << image;
        }
        Profile::sharedProfile()->setLoginType(20);
        // Handed over by the push client at launch, before any start screen.
        Profile::sharedProfile()->setPushRegistrationId(CCString::create("9a8b7c6d5e4f30211203f4e5d6c7b8a9"));
        services = std::make_unique<DesktopPlatformServices>(CCFileUtils::sharedFileUtils()->getWritablePath(), queue);
        platformSetServices(services.get());
        installGameHooks();
        registerGameScreens();
        BrennmarMainLayer::setQuitAction([] {});
        StartLayer::setFirstStart(false);
    }

    void TearDown() override
    {
        MISocket::resetShared();
        unregisterGameScreens();
        removeGameHooks();
        platformSetServices(nullptr);
        BrennmarMainLayer::setQuitAction(nullptr);
        StartLayer::setFirstStart(true);
        WelcomePopupLayer::setNewFeatureShown(false);
        Player::setSharedPlayer(nullptr);
        StageTest::TearDown();
        data.reset();
        Profile::purgeSharedProfile();
        m_server.reset();
    }

    // A file where the update would have left it.
    void download(const std::string& name, const std::string& bytes)
    {
        const std::string path = CCFileUtils::sharedFileUtils()->getWritablePath() + name;
        std::ofstream(path, std::ios::binary) << bytes;
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    // A start screen as the facade builds a later one, entered, its welcome popup slid in.
    WelcomePopupLayer* enterStart()
    {
        StartLayer* start = StartLayer::create();
        MI::sharedMI()->replaceMainLayer(start, nullptr);
        for (int i = 0; i < 60; ++i) step();
        EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), start);
        CCArray* children = start->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* welcome = dynamic_cast<WelcomePopupLayer*>(children->objectAtIndex(i))) return welcome;
        }
        return nullptr;
    }

    void step()
    {
        queue.drain();
        pumpOnce();
    }

    void tapOn(CCNode* node)
    {
        const CCSize size = node->getContentSize();
        const CCPoint centre = node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        tap(centre.x, kHeight - centre.y);
    }

    bool runUntilCity()
    {
        return eventually([&] {
            step();
            MIMainLayer* current = MIMainLayer::getCurrentMainLayer();
            return current != nullptr && current->getTag() == 400000;
        });
    }

    SampleBundle bundle;
    ScopedEnvironment account{DesktopPlatformServices::kAccountVariable, std::string("tester")};
    CapturedLog quiet;
    std::unique_ptr<SampleGameData> data;
    MainThreadQueue queue;
    std::unique_ptr<DesktopPlatformServices> services;
    GameService m_service = sampleService();

private:
    std::unique_ptr<LocalServerThread> m_server;
};

TEST_F(StartScreensLocalServerTest, StartSignsInThroughTheChannelRegistersANewPlayerAndLogsInAgainLater)
{
    WelcomePopupLayer* welcome = enterStart();
    ASSERT_NE(welcome, nullptr);
    // The welcome popup asks the channel for its account at once; the game login waits for "start".
    for (int i = 0; i < 5; ++i) step();
    Profile* profile = Profile::sharedProfile();
    ASSERT_NE(profile->getPlatformUserId(), nullptr);
    EXPECT_NE(std::string(profile->getPlatformUserId()->getCString()), "");
    EXPECT_EQ(m_service.playerCount(), 0u);

    // A player new to the server: 40002 finds nobody, 40001 registers, and the city follows.
    tapOn(welcome->getStartButton());
    ASSERT_TRUE(runUntilCity());
    EXPECT_EQ(m_service.playerCount(), 1u);
    ASSERT_NE(Player::sharedPlayer(), nullptr);
    const int64_t id = Player::sharedPlayer()->getPlayerId();
    Account* account = AccountCache::sharedAccountCache()->getCurrentAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->getServerInfo(), ServerInfoCache::sharedServerInfoCache()->getSelectedServer());

    // The next start screen logs the same player in; the first login's record stays current until
    // the new one replaces it, as in the game.
    const Player* first = Player::sharedPlayer();
    welcome = enterStart();
    ASSERT_NE(welcome, nullptr);
    tapOn(welcome->getStartButton());
    ASSERT_TRUE(runUntilCity());
    EXPECT_EQ(m_service.playerCount(), 1u);
    ASSERT_NE(Player::sharedPlayer(), first);
    EXPECT_EQ(Player::sharedPlayer()->getPlayerId(), id);
}

TEST_F(StartScreensLocalServerTest, TappingTheCitysBuildingsOpensWhatTheServersAnswersShow)
{
    std::vector<std::string> opened;
    for (const char* name : {"MyCityStrongholdPopupLayer", "MyCityPrisonPopupLayer"}) {
        ScreenSeams::setPopup(name, [&opened, name](int32_t, CCObject*) -> MIPopupLayer* {
            opened.push_back(name);
            return nullptr;
        });
    }
    // A new player's welcome tips would take the first taps, and so would the daily check-in, which
    // the city still asks for.
    ScreenSeams::setFeatureTip([](int32_t) {});
    bool checkInAsked = false;
    ScreenSeams::setPopup(ScreenNames::kDailyRewardPopupLayer, [&checkInAsked](int32_t, CCObject*) -> MIPopupLayer* {
        checkInAsked = true;
        return nullptr;
    });
    // Pictures of the city's ground and of the two buildings tapped.
    for (const char* image : {"bg_1.png", "bg_2.png", "stronghold.png", "prison.png"})
        download(image,
                 fixtures::pngBytes(64, 64, fixtures::solid(64, 64, fixtures::Rgba{255, 0, 0, 255}), true));
    WelcomePopupLayer* welcome = enterStart();
    ASSERT_NE(welcome, nullptr);
    for (int i = 0; i < 5; ++i) step();
    tapOn(welcome->getStartButton());
    ASSERT_TRUE(runUntilCity());
    auto* city = dynamic_cast<MyCityMainLayer*>(MIMainLayer::getCurrentMainLayer());
    ASSERT_NE(city, nullptr);
    EXPECT_TRUE(eventually([&] {
        step();
        return checkInAsked;
    }));
    for (int i = 0; i < 30; ++i) step();

    const auto spriteOf = [city](int32_t id) -> BuildingSprite* {
        CCArray* children = city->getBackgroundLayer()->getContainer()->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            auto* sprite = dynamic_cast<BuildingSprite*>(children->objectAtIndex(i));
            if (sprite != nullptr && sprite->getBuilding()->getId() == id) return sprite;
        }
        return nullptr;
    };
    // The stronghold sends its query, the prison its own; each reply opens its popup.
    const std::vector<std::pair<int32_t, std::string>> taps = {{0, "MyCityStrongholdPopupLayer"},
                                                               {5, "MyCityPrisonPopupLayer"}};
    for (const auto& [id, popup] : taps) {
        SCOPED_TRACE(popup);
        BuildingSprite* sprite = spriteOf(id);
        ASSERT_NE(sprite, nullptr);
        opened.clear();
        tapOn(sprite->getImageSprite());
        EXPECT_TRUE(eventually([&] {
            step();
            return !opened.empty();
        }));
        EXPECT_EQ(opened, std::vector<std::string>{popup});
    }
}

}  // namespace
