#pragma once

#include "framework/ui/MINode.h"

class MIMenuItemImage;

// What full-screen mode leaves of the map's HUD: the button that restores it.
class WorldMapFullScreenForegroundLayer : public MINode
{
public:
    // Covers the parent, touch priority -1, added to it. Autoreleased.
    static WorldMapFullScreenForegroundLayer* create(CCNode* parent);

    virtual bool init();
    void onRestoreClicked(CCObject* sender = nullptr);

    MIMenuItemImage* getRestoreButton() const { return m_restore; }

private:
    // Not retained: a child of this layer's menu.
    MIMenuItemImage* m_restore = nullptr;
};
