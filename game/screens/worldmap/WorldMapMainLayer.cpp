/*
 * Holds the world-map scene together: the map below, a frame over it and two HUDs, of which
 * full-screen mode shows one or the other. The window is retained at creation, but the layers are
 * made only when the enter transition has finished, so the calls that go through to them need that
 * step first. Messages and replies pass through here, and popups hide the HUD and suspend the map.
 */
#include "screens/worldmap/WorldMapMainLayer.h"

#include "framework/MI.h"
#include "framework/ui/MISprite.h"
#include "model/map/WorldMap.h"
#include "screens/worldmap/WorldMapBackgroundLayer.h"
#include "screens/worldmap/WorldMapForegroundLayer.h"
#include "screens/worldmap/WorldMapFullScreenForegroundLayer.h"

WorldMapMainLayer::~WorldMapMainLayer()
{
    // The layers are null if the scene is destroyed before its transition finished, so each
    // pointer is checked.
    for (CCObject* object : {static_cast<CCObject*>(m_background), static_cast<CCObject*>(m_foreground),
                             static_cast<CCObject*>(m_fullScreenForeground), static_cast<CCObject*>(m_worldMap)}) {
        if (object != nullptr) object->release();
    }
}

// The window must not be null: it is retained at once and stays retained until the destructor.
WorldMapMainLayer* WorldMapMainLayer::create(WorldMap* worldMap)
{
    auto* layer = new WorldMapMainLayer();
    layer->m_worldMap = worldMap;
    worldMap->retain();
    layer->setTag(kTag);
    layer->addMusicResource("city.mp3", false);
    layer->addEffectResource("combat.mp3", false);
    layer->addPlistResource("building_ani_res.plist", false);
    layer->addPlistResource("world_map.plist", false);
    for (const char* image : {"bg_5.png", "world_map_frame.png", "tag_full_screen.png", "tag_restore_screen.png",
                              "tag_search_coord.png", "tag_self_city.png", "tag_bookmark.png"})
        layer->addImageResource(image, false);
    layer->autorelease();
    return layer;
}

bool WorldMapMainLayer::init()
{
    return BrennmarMainLayer::init();
}

void WorldMapMainLayer::onEnterTransitionDidFinish()
{
    BrennmarMainLayer::onEnterTransitionDidFinish();
    // The HUD comes before the map, so showCenterCoordinate already has a label layer to write to
    // when the map is made.
    m_foreground = WorldMapForegroundLayer::create(this);
    m_foreground->retain();
    m_fullScreenForeground = WorldMapFullScreenForegroundLayer::create(this);
    m_fullScreenForeground->retain();
    m_fullScreenForeground->setVisible(false);
    m_background = WorldMapBackgroundLayer::create(m_worldMap, this);
    m_background->retain();
    // The frame lies over the map and under the HUD.
    MISprite::create("world_map_frame.png", CCRect(0.5f, 0.5f, 1, 1), this, 1);
    MI::sharedMI()->playBackgroundMusic("city.mp3", true);
}

bool WorldMapMainLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    // The base class has first claim on a message. What it leaves is taken only if both the button
    // and one of the two mode tags match.
    if (BrennmarMainLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (buttonTag != kOkButton || (messageTag != kFullScreenTag && messageTag != kRestoreTag)) return false;
    const bool full = messageTag == kFullScreenTag;
    // Both flags come from the same value, so this switch leaves exactly one of the two HUDs
    // visible.
    m_fullScreenForeground->setVisible(full);
    m_foreground->setVisible(!full);
    return true;
}

bool WorldMapMainLayer::handleNetworkResult(MIProtocol* protocol)
{
    // The unknown-error box keeps the reply from the children, yet the map's query has ended.
    if (isUnknownError(protocol)) m_background->endQueryOf(protocol);
    return BrennmarMainLayer::handleNetworkResult(protocol);
}

// Suspending here is paired with the resume in onAllPopupsClosed, which comes when the last popup
// has gone, not after each one.
void WorldMapMainLayer::onPopupShown()
{
    m_foreground->setVisible(false);
    m_background->suspend();
}

void WorldMapMainLayer::onAllPopupsClosed()
{
    m_foreground->setVisible(true);
    m_background->resume();
}

// Takes the row first, whereas showCenterCoordinate takes the column first; both are plain
// integers, so the compiler will not notice a swap.
void WorldMapMainLayer::moveTo(int32_t row, int32_t column)
{
    m_background->moveTo(row, column);
}

void WorldMapMainLayer::showCenterCoordinate(int32_t column, int32_t row)
{
    m_foreground->setCenterCoordinate(column, row);
}

// Reads the HUD's own copy of the centre, so it may be called only once the layers are built.
int32_t WorldMapMainLayer::getShownCenterRow() const
{
    return m_foreground->getShownCenterRow();
}

int32_t WorldMapMainLayer::getShownCenterColumn() const
{
    return m_foreground->getShownCenterColumn();
}
