#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMessageLayer.h"
#include "framework/ui/ToastSprite.h"
#include "game/data/DataTestSupport.h"
#include "game/screens/ScreenTest.h"
#include "screens/GameScreens.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"

// A child of the screen that logs what the screen offers it and takes it when told to.
class OfferedChild : public MILayer
{
public:
    OfferedChild(StageLog& log, bool takes) : m_log(log), m_takes(takes) {}
    bool handleNetworkResult(MIProtocol* protocol) override
    {
        m_log.push_back("child reply " + std::to_string(protocol->getCode()));
        return m_takes;
    }
    bool handleNotify(MIProtocol* push) override
    {
        m_log.push_back("child push " + std::to_string(push->getCode()));
        return m_takes;
    }
    bool handleSocketEvent(int type, CCObject*) override
    {
        m_log.push_back("child event " + std::to_string(type));
        return m_takes;
    }
    void updateByData() override { m_log.push_back("refresh"); }

private:
    StageLog& m_log;
    bool m_takes;
};

// A game screen that is nothing but the base.
class PlainMainLayer : public BrennmarMainLayer
{
public:
    static PlainMainLayer* createInScene()
    {
        auto* layer = new PlainMainLayer();
        MIMainLayer::createSceneWithLayer(layer);
        layer->init();
        layer->autorelease();
        return layer;
    }
};

// Every text drawn below the node.
inline std::vector<std::string> textsBelow(CCNode* node)
{
    std::vector<std::string> texts;
    if (node == nullptr) return texts;
    if (auto* label = dynamic_cast<CCLabelTTF*>(node)) texts.emplace_back(label->getString());
    if (CCArray* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            for (std::string& text : textsBelow(static_cast<CCNode*>(children->objectAtIndex(i))))
                texts.push_back(std::move(text));
        }
    }
    return texts;
}

// Takes the message boxes (and, with them, their dim layers) off the node.
inline void removeMessageBoxes(CCNode* node)
{
    std::vector<CCNode*> boxes;
    CCArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* box = dynamic_cast<MIMessageLayer*>(children->objectAtIndex(i))) boxes.push_back(box);
    }
    for (CCNode* box : boxes) box->removeFromParentAndCleanup(true);
}

inline int countMessageBoxes(CCNode* node)
{
    int boxes = 0;
    CCArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (dynamic_cast<MIMessageLayer*>(children->objectAtIndex(i)) != nullptr) ++boxes;
    }
    return boxes;
}

// A game screen on stage with the sample string table, the screens of other areas recorded in
// the log, and quitting recorded instead of done.
class MainScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure()) return;
        folders.resources.write("stringsRes.xml", SampleBundle::sampleFile("stringsRes.xml"));
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        watchSharedSeams();
        BrennmarMainLayer::setQuitAction([this] { log.push_back("quit"); });
    }

    // The game's screens registered as the application registers them, with the reward popup,
    // the broadcast and the level-up popup still logged rather than shown.
    void registerWatchedGameScreens()
    {
        registerGameScreens();
        watchSharedSeams();
    }

    void watchSharedSeams()
    {
        ScreenSeams::setRewardPopup([this](CCArray* rewards, const char*, int, MIPopupLayer* over) {
            log.push_back("reward popup " + std::to_string(rewards != nullptr ? rewards->count() : 0) +
                          (over != nullptr ? " over its popup" : ""));
        });
        ScreenSeams::setBroadcast(
            [this](const char* text) { log.push_back(std::string("broadcast ") + text); });
        ScreenSeams::setLevelupPopup([this](int oldLevel, int level, int oldPoints, int points) {
            log.push_back("levelup " + std::to_string(oldLevel) + "->" + std::to_string(level) + " " +
                          std::to_string(oldPoints) + "->" + std::to_string(points));
        });
    }

    void TearDown() override
    {
        // Whatever the test registered: the real areas or stand-ins.
        unregisterGameScreens();
        BrennmarMainLayer::setQuitAction(nullptr);
        BrennmarMainLayer::setServerShutdownRemaining(0);
        StringResCache::purgeSharedStringResCache();
        ScreenTest::TearDown();
    }

    // Puts the screen on stage in place of the plain one and lets it enter.
    template <typename Screen>
    Screen* enter(Screen* screen)
    {
        director->replaceScene(static_cast<CCScene*>(screen->getParent()));
        tick();
        tick();
        EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), screen);
        mainLayer = nullptr;
        log.clear();
        return screen;
    }

    PlainMainLayer* enterPlainScreen()
    {
        PlainMainLayer* screen = enter(PlainMainLayer::createInScene());
        child = new OfferedChild(log, false);
        screen->addChild(child);
        child->release();
        return screen;
    }

    // The texts of the message box with the tag on the current screen; empty when none is shown.
    static std::vector<std::string> boxTexts(int tag)
    {
        MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
        CCArray* children = screen != nullptr ? screen->getChildren() : nullptr;
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            auto* box = dynamic_cast<MIMessageLayer*>(children->objectAtIndex(i));
            if (box != nullptr && box->getTag() == tag) return textsBelow(box);
        }
        return {};
    }
    static bool boxShows(int tag, const std::string& text)
    {
        for (const std::string& shown : boxTexts(tag)) {
            if (shown == text) return true;
        }
        return false;
    }
    // The text of the toast on the running scene, empty when none.
    std::string toastText()
    {
        CCNode* toast = director->getRunningScene()->getChildByTag(ToastSprite::kTag);
        std::vector<std::string> texts = textsBelow(toast);
        return texts.empty() ? "" : texts.front();
    }

    static std::string text(const char* key) { return getString(key); }

    OfferedChild* child = nullptr;
};
