#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class ButtonLabelTTF;
class MILabelTTF;
class Player;
class WorldMap;
class WorldMapItem;

// The frame every map-cell popup shares: a panel with its close button, the cell's picture with
// its title and coordinates beside it, text lines and buttons below. It keeps the item it is
// about and, when there is one, the map window the tap came from.
class MapItemPopupLayer : public BrennmarPopupLayer
{
public:
    ~MapItemPopupLayer() override;

    virtual WorldMapItem* getMapItem() const { return m_item; }
    WorldMap* getWorldMap() const { return m_worldMap; }

    // Where the button goes in its row.
    enum Slot
    {
        kLeft,
        kCentre,
        kRight
    };

protected:
    MapItemPopupLayer(WorldMap* worldMap, WorldMapItem* item);

    // The panel (height ph) and its close button.
    void addPanel(float height);
    // The cell's picture (a sprite frame) at the content's left edge, the title and the
    // beside it. The title label.
    MILabelTTF* addHeader(const char* frameName, const char* title, float imageY, float titleY, float coordinatesY);
    // A line under the header; hAlignment as MILabelTTF's.
    MILabelTTF* addLine(const char* text, float y, int hAlignment, const ccColor3B& colour);
    // A line of the width centred at x.
    MILabelTTF* addLineAt(const char* text, float x, float y, float width, int hAlignment, const ccColor3B& colour);
    // The line in place of the old one, fitted again to its new text.
    void replaceLine(Retained<MILabelTTF>& line, const char* text, float y, int hAlignment, const ccColor3B& colour);
    ButtonLabelTTF* addButton(const char* key, Slot slot, float y, SEL_MenuHandler action);
    // Opens the bookmark popup for the item on top of this one.
    void onSave(CCObject* sender = nullptr);
    // The march preparation popup of the kind against the item, on top of this one.
    void prepareMarch(int32_t kind);

    float contentWidth() const;
    // A march owner whose hero is held captive is named with a mark. Every owner the server names
    // comes with its hero.
    static bool isCaptured(const Player* owner);

private:
    Retained<WorldMap> m_worldMap;
    Retained<WorldMapItem> m_item;
    float m_imageRight = 0;
};
