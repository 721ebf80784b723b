/*
 * Shows one button that leaves the map's full-screen mode. Creation places the layer over its
 * parent at touch priority -1, and init builds the button in a menu of its own. A tap changes
 * nothing here: it goes as a message to the current main layer, which swaps the two HUDs.
 */
#include "screens/worldmap/WorldMapFullScreenForegroundLayer.h"

#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "screens/common/HudLayer.h"
#include "screens/worldmap/WorldMapMainLayer.h"

WorldMapFullScreenForegroundLayer* WorldMapFullScreenForegroundLayer::create(CCNode* parent)
{
    auto* layer = new WorldMapFullScreenForegroundLayer();
    layer->setTouchPriority(-1);
    return HudLayer::placeOn(layer, parent, 2);
}

bool WorldMapFullScreenForegroundLayer::init()
{
    // Width for a height of 0.145. Centred at 0.9175, the button ends at 0.9175 + 0.0725 = 0.99 of
    // the height, and its left edge stays at 0.01 whatever its width.
    const float fs = imageWidthRatio("tag_full_screen.png", 0.145f, this);
    MIMenuItemImage* restore =
        MIMenuItemImage::create("tag_restore_screen.png", "tag_restore_screen.png",
                                CCRect(fs / 2 + 0.01f, 0.9175f, fs, 0.145f), this, this,
                                menu_selector(WorldMapFullScreenForegroundLayer::onRestoreClicked));
    if (restore == nullptr) return true;
    m_restore = restore;
    MIMenu* menu = MIMenu::createWithItems(getTouchPriority(), restore, nullptr);
    menu->setPosition(CCPointZero);
    addChild(menu);
    return true;
}

void WorldMapFullScreenForegroundLayer::onRestoreClicked(CCObject*)
{
    if (MIMainLayer* screen = MIMainLayer::getCurrentMainLayer())
        screen->handleMessageResult(WorldMapMainLayer::kOkButton, WorldMapMainLayer::kRestoreTag, nullptr);
}
