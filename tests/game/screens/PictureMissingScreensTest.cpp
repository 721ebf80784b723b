#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/Level.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/PlatformBridge.h"
#include "framework/Profile.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MITableView.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "game/screens/main/HudTestSupport.h"
#include "game/screens/social/MailScreenTestSupport.h"
#include "model/Chat.h"
#include "model/Hero.h"
#include "model/campaign/LevelCombatData.h"
#include "model/rewards/RewardResource.h"
#include "model/map/WorldMap.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "screens/GameScreens.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/start/SelectServerLayer.h"
#include "screens/start/StartLayer.h"
#include "screens/worldmap/WorldMapMainLayer.h"
#include "support/CurrentAccount.h"

// Every screen area opened as the game opens it while the bundle lacks one picture the area's
// screens draw, as a player's bundle may: each screen is built, shown, looked over by the screen
// check and left again without a crash. Each area runs once per picture of its list, and each
// picture of the list must be one its screens ask for.
namespace {

// A fight of one floor with one enemy, as the server's reply to an attack lays it out.
Wire oneFloorFight()
{
    Wire w;
    for (int32_t i = 1; i <= 6; ++i) w.i32(i);
    w.i32(500).i64(1000).i64(0).i32(5).i32(0);
    w.i32(0).i32(1);
    w.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1);
    w.i32(1).i32(0).i64(10).i32(0).i32(1).i64(25);
    return w;
}

// A list of what the reader makes of each record, as a reply brings it.
template <typename Read>
CCArray* decoded(const std::vector<Wire>& records, Read read)
{
    CCArray* list = CCArray::create();
    for (const Wire& record : records) {
        MISocketBuffer* buffer = record.buffer();
        CCObject* object = read(buffer);
        buffer->release();
        EXPECT_NE(object, nullptr);
        if (object == nullptr) continue;
        list->addObject(object);
        object->release();
    }
    return list;
}

CCArray* contacts()
{
    return decoded({MailRecords::contact(8, "Bea")}, [](MISocketBuffer* b) -> CCObject* {
        return Player::createContactSummary(b);
    });
}

CCArray* chats()
{
    return decoded({chatLine(5, "Ann", "hello")}, [](MISocketBuffer* b) -> CCObject* {
        Chat* chat = Chat::create();
        EXPECT_TRUE(chat->readFromBuffer(b));
        return chat;
    });
}

struct Area
{
    const char* name;
    // Opens the area's screens on the plain game screen; each is looked over before the next.
    std::vector<std::function<void()>> screens;
    // Pictures these screens draw, each lacking in turn.
    std::vector<const char*> pictures;
};

class PictureMissingScreensTest : public CityPopupTest, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        CityPopupTest::SetUp();
        if (HasFatalFailure()) return;
        registerGameScreens();
        setBuildingLevel(0, 10);
        Hero* hero = Hero::create();
        hero->setLevel(3);
        // Its portrait is the hero's id.
        hero->setId(1);
        Player::sharedPlayer()->setHero(hero);
        hero->release();
        // Every area but the start screen comes after a login, which leaves its account current.
        if (std::string(GetParam()) != "start") giveAccount();
        // The start screen sets the fonts' scale and the click sounds for the game.
        m_fontScale = g_globalFontScale;
        m_menuSound = MIMenu::defaultClickSound;
        m_tableSound = MITableView::getClickSound();
        // The launch's profile takes the platform's login type.
        m_loginType = Profile::sharedProfile()->getLoginType();
        Profile::sharedProfile()->setLoginType(platformGetLoginType());
    }

    void TearDown() override
    {
        StartLayer::setFirstStart(true);
        Profile::sharedProfile()->setLoginType(m_loginType);
        g_globalFontScale = m_fontScale;
        MIMenu::defaultClickSound = m_menuSound;
        MITableView::setClickSound(m_tableSound.c_str());
        LevelCombatData::setSharedLevelCombatData(nullptr);
        dropAccount();
        CityPopupTest::TearDown();
    }

    // As the game opens it: a list from a reply where it takes one.
    void popup(const char* name, int32_t value = 0, CCObject* object = nullptr)
    {
        EXPECT_TRUE(ScreenSeams::showPopup(name, value, object)) << name;
    }

    void mainLayer(const char* name, int32_t value = 0, CCObject* object = nullptr)
    {
        EXPECT_TRUE(ScreenSeams::replaceMainLayer(name, value, object)) << name;
    }

    std::vector<Area> areas()
    {
        using namespace ScreenNames;
        return {
            {"start",
             {[] {
                  StartLayer::setFirstStart(false);
                  MI::sharedMI()->replaceMainLayer(StartLayer::create(), nullptr);
              },
              [this] { popup(kAppNewFeaturePopupLayer); }, [this] { popup(kSelectIDLayer); },
              [this] { popup(kSelectServerLayer, SelectServerLayer::kPickForWelcome); },
              [] { MIMainLayer::getCurrentMainLayer()->showPopup(ScreenSeams::createWelcomePopup()); }},
             {"bg_popup_11.png", "tag_new_app_feature.png", "bg_popup_2.png", "title_text_bg_1.png",
              "bg_table_item_6.png", "bg_0.png"}},
            // The city's main layer with its HUD: the function strip, chat bar and resource bar, then
            // the broadcast banner over it.
            {"main",
             {[this] { mainLayer(kMyCityMainLayer); }, [] { ScreenSeams::showBroadcast("A banner"); }},
             {"bg_1.png", "tag_alliance.png", "bg_text_6.png", "bg_text_7.png", "frame_face.png", "bg_popup_1.png",
              "tag_wing.png"}},
            {"city",
             {[this] { popup(kMyCityStrongholdPopupLayer); }, [this] { popup(kMyCityResourcePopupLayer, 1); },
              [this] { popup(kMyCityBarrackPopupLayer); }},
             {"title_text_bg_3.png", "button_close.png", "bg_table_item_0.png"}},
            {"map",
             {[] {
                 WorldMap* window = WorldMap::create();
                 MI::sharedMI()->replaceMainLayer(WorldMapMainLayer::create(window), nullptr);
                 window->release();
             }},
             {"bg_5.png", "world_map_frame.png", "tag_self_city.png", "tag_bookmark.png"}},
            {"campaign",
             {[this] { mainLayer(kCampaignMainLayer); }},
             {"bg_3.png", "bg_4.png", "tag_campaign_0.png", "button_close.png"}},
            {"combat",
             {[this] {
                 LevelCombatData* fight =
                     LevelCombatData::create(CampaignCache::sharedCampaignCache()->findLevel(101), 0);
                 LevelCombatData::setSharedLevelCombatData(fight);
                 fight->release();
                 MISocketBuffer* buffer = oneFloorFight().buffer();
                 EXPECT_TRUE(fight->readFromBuffer(buffer));
                 buffer->release();
                 mainLayer(kLevelCombatMainLayer);
             }},
             {"bg_level_combat.png", "frame_wood.png", "frame_face.png", "bg_button_7.png", "frame_icon.png",
              "tag_star_light.png"}},
            {"hero",
             {[this] { popup(kPlayerPopupLayer); }, [this] { popup(kInventoryPopupLayer); },
              [this] {
                  // Every type, as the HUD's gear button opens it.
                  CCArray* filters = CCArray::create();
                  for (int32_t type : {6, 0, 1, 2, 3, 4, 5}) filters->addObject(CCInteger::create(type));
                  popup(kGearPopupLayer, 0, filters);
              }},
             {"bg_popup_1.png", "bg_button_5.png", "bg_popup_14.png", "border_table_upper.png", "title_text_bg_1.png",
              "frame_quality_0.png"}},
            {"social",
             {[this] {
                  // The first page of the mailbox as its query's reply brings it: a mail already read.
                  auto* reply = new ProtocolQueryMailList(0, 0, -1);
                  MISocketBuffer* buffer = MailRecords::page({{11, 0, "", "Hello", true}}).buffer();
                  reply->setReceiveBuffer(buffer);
                  buffer->release();
                  reply->onSuccess();
                  popup(kMailListPopupLayer, 0, reply);
                  reply->release();
              },
              [this] { popup(kContactPopupLayer, 0, contacts()); },
              [this] { popup(kNoAlliancePopupLayer, 0, CCArray::create()); }},
             {"bg_mail_read.png", "border_table_lower.png", "frame_face.png", "bg_button_5.png", "bg_popup_1.png"}},
            {"shop",
             {[this] { popup(kPurchasePopupLayer, 0, Shop::sharedShop()->getShopGroup(Shop::kGroupChest)); },
              [this] { popup(kPurchasePopupLayer, 0, Shop::sharedShop()->getShopGroup(Shop::kGroupBuild)); },
              [this] { popup(kGemMerchantPopupLayer); }},
             {"bg_table_item_0.png", "bg_text_0.png", "bg_popup_1.png", "frame_quality_0.png",
              "bg_table_item_7.png"}},
            {"chat",
             {[this] { popup(kBrennmarChatPanel, 0, chats()); }, [this] { popup(kSelectLanguageLayer); }},
             {"bg_popup_4.png", "bg_tab_brown.png", "bg_editbox_white.png", "bg_text_9.png", "bg_popup_2.png"}},
            {"casino",
             {[this] { popup(kMyCityCasinoSelectMultiPopupLayer); }},
             {"bg_popup_0.png", "bg_casino_normal.png", "bg_text_5.png", "tag_gift_blue.png"}},
            {"other",
             {[this] { popup(kSettingsPopupLayer); }, [this] { popup(kDailyRewardPopupLayer); },
              [this] { popup(kQuestListPopupLayer, 0, CCArray::create()); }, [this] { popup(kHelpGroupListPopupLayer); },
              [] {
                  auto* reward = new RewardResource();
                  reward->setPropertyId(800000);
                  reward->setResourceAmount(5);
                  CCArray* rewards = CCArray::create();
                  rewards->addObject(reward);
                  reward->release();
                  ScreenSeams::showRewardPopup(rewards);
              }},
             {"bg_popup_2.png", "button_on.png", "bg_table_item_3.png", "bg_popup_7.png", "frame_quality_0.png",
              "title_text_bg_1.png"}},
            {"order",
             {[this] { popup(kPendingOrderHelpPopupLayer, 0, CCArray::create()); }},
             {"bg_popup_1.png", "border_table_upper.png", "bg_button_6.png"}},
        };
    }

    // Long enough for an opening animation and the screen check's look.
    void settle()
    {
        untilScreenEntered(0.05);
        for (int i = 0; i < 40; ++i) tick(0.05);
    }

    // Back on a fresh plain game screen: the area's screens are gone with their scene.
    void leave()
    {
        screen = enterPlainScreen();
        settle();
    }

private:
    float m_fontScale = 1.0f;
    int m_loginType = 0;
    std::string m_menuSound;
    std::string m_tableSound;
};

TEST_P(PictureMissingScreensTest, EachScreenOpensAndIsLookedOverWithoutThePicture)
{
    const std::string name = GetParam();
    std::vector<Area> all = areas();
    const Area* area = nullptr;
    for (const Area& candidate : all) {
        if (name == candidate.name) area = &candidate;
    }
    ASSERT_NE(area, nullptr);
    const auto openAll = [&] {
        for (const std::function<void()>& open : area->screens) {
            open();
            settle();
        }
        leave();
    };
    // With every picture the screens pass the screen check.
    openAll();
    for (const char* picture : area->pictures) {
        SCOPED_TRACE(picture);
        // Without the picture a screen may look wrong (a label on no panel, a row of nothing); the
        // check still looks each one over, and its findings are shown, not failed. Anything else
        // that fails stays a failure.
        testing::TestPartResultArray results;
        bool asked = false;
        {
            const testing::ScopedFakeTestPartResultReporter intercept(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            const ThemedFileUtils::Lacking lacking({picture});
            openAll();
            asked = lacking.asked().count(picture) != 0;
        }
        for (int i = 0; i < results.size(); ++i) {
            const testing::TestPartResult& result = results.GetTestPartResult(i);
            const std::string file = result.file_name() != nullptr ? result.file_name() : "";
            if (file.size() >= 12 && file.compare(file.size() - 12, 12, "ScreenTest.h") == 0) {
                std::string message = result.message();
                if (message.rfind("Failed\n", 0) == 0) message.erase(0, 7);
                std::cout << "without " << picture << ": " << message << "\n";
            } else {
                ADD_FAILURE_AT(result.file_name(), result.line_number()) << result.message();
            }
        }
        // The lacking picture is reported as not loaded; any other is a fault of the screen.
        for (const std::string& line : takeMissingPictures()) {
            if (line.find(picture) == std::string::npos) ADD_FAILURE() << "not loaded by any screen: " << line;
            else asked = true;
        }
        // A picture no screen of the area asks for any more tests nothing: its entry is stale.
        EXPECT_TRUE(asked) << "no screen of the area asks for " << picture;
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, PictureMissingScreensTest,
                         testing::Values("start", "main", "city", "map", "campaign", "combat", "hero", "social",
                                         "shop", "chat", "casino", "other", "order"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
