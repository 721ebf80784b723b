#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "data/GameData.h"
#include "framework/PlatformBridge.h"
#include "framework/Profile.h"
#include "framework/ui/MIEditBox.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "model/rewards/Reward.h"
#include "screens/GameScreens.h"
#include "screens/other/RewardPopupLayer.h"
#include "support/RecordingPlatformServices.h"

// The settings and reward screens on a plain game screen, the areas registered as the
// application registers them and the socket on the loopback server.
class SettingsScreenTest : public CityBuildingTest
{
protected:
    void SetUp() override
    {
        CityBuildingTest::SetUp();
        if (HasFatalFailure()) return;
        registerGameScreens();
        m_loginType = Profile::sharedProfile()->getLoginType();
        m_language = Profile::sharedProfile()->getLanguage();
        m_musicMute = Profile::sharedProfile()->isMusicMute();
        m_soundMute = Profile::sharedProfile()->isSoundMute();
        platformSetServices(&services);
    }

    void TearDown() override
    {
        platformSetServices(nullptr);
        Profile::sharedProfile()->setLoginType(m_loginType);
        Profile::sharedProfile()->setLanguage(m_language);
        Profile::sharedProfile()->setMusicMute(m_musicMute);
        Profile::sharedProfile()->setSoundMute(m_soundMute);
        CityBuildingTest::TearDown();
    }

    // Serves "gamedata.xml" with one constant changed, as an update may bring it, and reloads it.
    void setConstant(const std::string& name, const std::string& value)
    {
        std::string constants = SampleBundle::sampleFile("gamedata.xml");
        const size_t at = constants.find(" " + name + "=\"");
        ASSERT_NE(at, std::string::npos) << name;
        const size_t from = at + name.size() + 3;
        constants.replace(from, constants.find('"', from) - from, value);
        data->bundle.download("gamedata.xml", constants);
        ASSERT_EQ(GameData::sharedGameData()->load(), 1);
    }

    // A tap on the node's centre through the touch dispatcher, then the frames it takes.
    void press(CCNode* node)
    {
        ASSERT_NE(node, nullptr);
        tapOn(node);
        settle();
    }

    // The request after `from`, checked against the bytes the loopback server's writer lays out.
    // Keep-alives the main layer sends on the clock in between are passed over.
    LoopbackServer::Frame expectRequest(size_t from, int32_t code, const Wire& fields = Wire())
    {
        LoopbackServer::Frame frame = nextFrame(from);
        while (frame.payload.empty() && server.frames().size() > from) {
            ++from;
            frame = nextFrame(from);
        }
        EXPECT_EQ(frame.payload, expectedRequestBytes(code, fields));
        return frame;
    }

    // The rewards of the reply records: a resource (type 1) of an amount.
    static Wire goldRewards(int count)
    {
        Wire wire;
        wire.i32(count);
        for (int i = 0; i < count; ++i) wire.i32(1).i32(800000).i64(100 + i);
        return wire;
    }

    template <typename Popup>
    static Popup* topPopup()
    {
        MIMainLayer* layer = MIMainLayer::getCurrentMainLayer();
        CCArray* children = layer != nullptr ? layer->getChildren() : nullptr;
        Popup* found = nullptr;
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            auto* popup = dynamic_cast<Popup*>(children->objectAtIndex(i));
            if (popup != nullptr && popup->isVisible()) found = popup;
        }
        return found;
    }

    RecordingPlatformServices services;

private:
    int m_loginType = 0;
    int m_language = 0;
    bool m_musicMute = false;
    bool m_soundMute = false;
};
