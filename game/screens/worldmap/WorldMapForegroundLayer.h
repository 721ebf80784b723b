#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "scene/menus/CCMenuItem.h"
#include "screens/common/HudLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CircleNumSprite;
class MILabelTTF;
class MIMenuItemImage;

// The map's heads-up display: the bar of map buttons (full screen, coordinate search, own city,
// bookmarks), the coordinate of the view's centre, the main quest, the chat strip, the function
// buttons, and the side buttons (city, boosts, pending orders with their sliding list, alliance
// help, armies) with their counters.
class WorldMapForegroundLayer : public HudLayer
{
public:
    static constexpr int kTag = ScreenTag::kWorldMapHud;
    // The pending-order list's notice that its last order has ended.
    static constexpr int kOrderListEndedTag = ScreenTag::kPendingOrderListEnded;
    // A WorldMapCoord to jump the map to (button 1001).
    static constexpr int kJumpTag = ScreenTag::kMapJump;

    ~WorldMapForegroundLayer() override;

    // Covers the parent, touch priority -1, added to it. Autoreleased.
    static WorldMapForegroundLayer* create(CCNode* parent);

    virtual bool init();
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    virtual int32_t getShownCenterRow() const { return m_centerRow; }
    virtual int32_t getShownCenterColumn() const { return m_centerColumn; }

    // The label shows the column first: "coord(column,row)".
    void setCenterCoordinate(int32_t column, int32_t row);
    void togglePendingOrders();

    void onFullScreenClicked(CCObject* sender = nullptr);
    void onSearchClicked(CCObject* sender = nullptr);
    void onOwnCityClicked(CCObject* sender = nullptr);
    void onBookmarksClicked(CCObject* sender = nullptr);
    void onCityClicked(CCObject* sender = nullptr);
    void onArmyClicked(CCObject* sender = nullptr);

    MILabelTTF* getCoordinateLabel() const { return m_coordinate; }
    // The map bar's buttons in their order: full screen, search, own city, bookmarks.
    MIMenuItemImage* getMapButton(int index) const { return index >= 0 && index < 4 ? m_mapButtons[index] : nullptr; }
    MIMenuItemImage* getCityButton() const { return m_cityButton; }

private:
    WorldMapForegroundLayer();

    Retained<MILabelTTF> m_coordinate;
    // Not retained: children of this layer's menus.
    MIMenuItemImage* m_mapButtons[4] = {};
    MIMenuItemImage* m_cityButton = nullptr;
    int32_t m_centerRow = -1;
    int32_t m_centerColumn = -1;
};
