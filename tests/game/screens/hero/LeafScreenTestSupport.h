#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/ui/ToastSprite.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "game/screens/ScreenTest.h"
#include "screens/GameScreens.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"
#include "support/ImageFixtures.h"
#include "support/ScreenSnapshot.h"

// The game's facade, logging the sound effects it plays.
class EffectLoggingMI : public BrennmarMI
{
public:
    explicit EffectLoggingMI(StageLog& log) : m_log(log) {}
    int playEffect(const char* file, bool /*loop*/) override
    {
        m_log.push_back(file);
        return 1;
    }

private:
    StageLog& m_log;
};

// A game screen on stage, with the sample data and a player with a hero, drawn with the generated
// theme; the loopback server answers once connect() has run. Screens of
// other areas and sound effects are logged.
class LeafScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure()) return;
        MI::purgeSharedMI();
        MI::setSharedMI(new EffectLoggingMI(effects));
        data = std::make_unique<SampleGameData>();
        ASSERT_FALSE(data->failed);
        loadResidentPictures();
        Player* player = Player::create();
        Hero* hero = Hero::create();
        hero->setId(3);
        hero->setLevel(7);
        player->setHero(hero);
        hero->release();
        player->setName(CCString::create("Ada"));
        Player::setSharedPlayer(player);
        player->release();
        for (const char* name : {"PlayerPopupLayer", "PlayerInPrisonPopupLayer", "PurchasePopupLayer"}) {
            ScreenSeams::setPopup(name, [this, name](int32_t value, CCObject*) -> MIPopupLayer* {
                log.push_back(std::string("open ") + name + " " + std::to_string(value));
                return nullptr;
            });
        }
        screen = enterScreen();
        log.clear();
    }

    void TearDown() override
    {
        unregisterGameScreens();
        Player::setSharedPlayer(nullptr);
        ScreenTest::TearDown();
        data.reset();
    }

    // The game socket connected to the loopback server.
    void connect()
    {
        MISocket* socket = MISocket::sharedSocket();
        socket->connect(LoopbackServer::kHost, server.port(), false);
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
        pumpOnce();
        log.clear();
    }

    // A game screen (a plain one by default) in place of the test layer, through the facade.
    BrennmarMainLayer* enterScreen(BrennmarMainLayer* layer = nullptr)
    {
        if (layer == nullptr) layer = new BrennmarMainLayer();
        layer->autorelease();
        MI::sharedMI()->replaceMainLayer(layer, nullptr);
        untilScreenEntered(1.0 / 30);
        untilLookedOver();
        auto* entered = dynamic_cast<BrennmarMainLayer*>(MIMainLayer::getCurrentMainLayer());
        EXPECT_EQ(entered, layer);
        return entered;
    }

    // An image of the pixels where the sample bundle's search paths find it, in the texture cache:
    // for a test whose fault only a picture of its own shows (a mask's clear half).
    void placeholderPixels(const std::string& name, int width, int height, const std::vector<fixtures::Rgba>& pixels)
    {
        CCTextureCache::sharedTextureCache()->removeTextureForKey(name.c_str());
        data->bundle.download(name, fixtures::pngBytes(width, height, pixels, true));
        ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage(name.c_str()), nullptr) << name;
    }

    // Taps the centre of the node through the view (y down).
    void tapOn(CCNode* node)
    {
        const CCSize size = node->getContentSize();
        const CCPoint centre = node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        tap(centre.x, kHeight - centre.y);
    }
    // Taps a point of the screen given in fractions (y up).
    void tapAt(float x, float y) { tap(x * kWidth, kHeight - y * kHeight); }

    // Until the screen change has ended and the screen a player sees now has come in and been
    // looked over, no popup on its way in or out.
    void settle()
    {
        untilScreenEntered();
        untilLookedOver();
    }

    void snapshot(const std::string& name)
    {
        tick();
        writeScreenSnapshot(name);
    }

    std::string toastText()
    {
        CCNode* toast = director->getRunningScene()->getChildByTag(ToastSprite::kTag);
        std::vector<std::string> texts = textsOf(toast);
        return texts.empty() ? "" : texts.front();
    }

    // Every text drawn below the node.
    static std::vector<std::string> textsOf(CCNode* node)
    {
        std::vector<std::string> texts;
        if (node == nullptr) return texts;
        if (auto* label = dynamic_cast<CCLabelTTF*>(node)) {
            // A shadow or outline copy repeats its label.
            if (dynamic_cast<CCLabelTTF*>(node->getParent()) == nullptr) texts.emplace_back(label->getString());
        }
        if (CCArray* children = node->getChildren()) {
            for (unsigned int i = 0; i < children->count(); ++i) {
                for (std::string& text : textsOf(static_cast<CCNode*>(children->objectAtIndex(i))))
                    texts.push_back(std::move(text));
            }
        }
        return texts;
    }
    static bool shows(CCNode* node, const std::string& text)
    {
        for (const std::string& shown : textsOf(node)) {
            if (shown == text) return true;
        }
        return false;
    }
    // The sprites below the node drawn with the image.
    static std::vector<CCSprite*> spritesWith(CCNode* node, const char* image)
    {
        std::vector<CCSprite*> found;
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(image);
        for (CCSprite* sprite : nodesOf<CCSprite>(node)) {
            if (texture != nullptr && sprite->getTexture() == texture) found.push_back(sprite);
        }
        return found;
    }
    // The popup of the type on the current screen, or null.
    template <typename T>
    static T* popupOf()
    {
        MIMainLayer* layer = MIMainLayer::getCurrentMainLayer();
        CCArray* children = layer != nullptr ? layer->getChildren() : nullptr;
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* popup = dynamic_cast<T*>(children->objectAtIndex(i))) return popup;
        }
        return nullptr;
    }
    GLPixel pixelAt(CCNode* node, float fx, float fy)
    {
        const CCSize size = node->getContentSize();
        const CCPoint point = node->convertToWorldSpace(CCPoint(size.width * fx, size.height * fy));
        return gl->readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    }

    static constexpr fixtures::Rgba kWhite{255, 255, 255, 255};
    static constexpr fixtures::Rgba kClear{0, 0, 0, 0};

    LoopbackServer server;
    std::unique_ptr<SampleGameData> data;
    // The sound effects played, in order.
    StageLog effects;
    BrennmarMainLayer* screen = nullptr;
};
