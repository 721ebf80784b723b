#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/BrennmarMI.h"
#include "framework/ui/MIMenu.h"
#include "game/framework/net/StageTestSupport.h"
#include "support/ImageFixtures.h"

// The game's facade that keeps the effects it is asked to play instead of playing them.
class RecordingMI : public BrennmarMI
{
public:
    int playEffect(const char* file, bool loop) override
    {
        effects.push_back(std::string(file) + (loop ? " looped" : ""));
        return 0;
    }

    std::vector<std::string> effects;
};

// Keeps the senders of the callbacks it gets.
class MenuListener : public CCObject
{
public:
    void tapped(CCObject* sender) { taps.push_back(sender); }
    void longPressed(CCObject* sender) { longPresses.push_back(sender); }

    std::vector<CCObject*> taps;
    std::vector<CCObject*> longPresses;
};

// The stage with a facade that records effects, solid placeholder images and the default click
// sound put back afterwards.
class MenuStageTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        m_savedClickSound = MIMenu::defaultClickSound;
        MIMenu::defaultClickSound.clear();
        MI::purgeSharedMI();
        facade = new RecordingMI();
        MI::setSharedMI(facade);
    }

    void TearDown() override
    {
        MIMenu::defaultClickSound = m_savedClickSound;
        StageTest::TearDown();
    }

    // A solid image written to the resources and loaded into the texture cache.
    void loadImage(const char* name, int width, int height, fixtures::Rgba colour)
    {
        folders.resources.write(
            name, fixtures::pngBytes(width, height, fixtures::solid(width, height, colour), true));
        ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage(name), nullptr) << name;
    }

    // The view point (y down) of a world point.
    static CCPoint toView(const CCPoint& world) { return CCPoint(world.x, kHeight - world.y); }
    // The view point at the centre of a node's box, plus an offset in view points.
    static CCPoint centreOf(CCNode* node, float dx = 0, float dy = 0)
    {
        const CCSize size = node->getContentSize();
        const CCPoint view = toView(node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2)));
        return CCPoint(view.x + dx, view.y + dy);
    }

    void tapAt(const CCPoint& view) { tap(view.x, view.y); }

    RecordingMI* facade = nullptr;
    MenuListener listener;

private:
    std::string m_savedClickSound;
};
