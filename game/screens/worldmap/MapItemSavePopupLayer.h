#pragma once

#include "screens/common/Retained.h"
#include "screens/worldmap/MapInputPopupLayer.h"

class WorldMapItem;

// Bookmarks a map cell under a name the player types (the cell's title at first).
class MapItemSavePopupLayer : public MapInputPopupLayer
{
public:
    // Autoreleased; the item is the cell the popup opened on.
    static MapItemSavePopupLayer* create(WorldMapItem* item);
    ~MapItemSavePopupLayer() override;

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    WorldMapItem* getMapItem() const { return m_item; }
    MIEditBox* getAliasBox() const { return m_alias; }

protected:
    void onOk(CCObject* sender) override;

private:
    explicit MapItemSavePopupLayer(WorldMapItem* item);

    Retained<WorldMapItem> m_item;
    Retained<MIEditBox> m_alias;
};
