#pragma once

#include <cstdint>

#include "framework/ui/MINode.h"

class GemShopItemData;
class MILabelTTF;
class MIScale9Sprite;
class MISprite;

// One offer of the gem merchant's grid: the item, its name, its price in the offer's currency, a
// sale tag when the price is reduced and a tick once it is bought. Touching an unsold offer buys
// it. A cell whose index the player's offer list does not reach shows nothing and does nothing.
class GemShopItemSprite : public MINode
{
public:
    GemShopItemSprite() = default;
    ~GemShopItemSprite() override;

    // Sized and placed by the rectangle, added to the parent. Autoreleased.
    static GemShopItemSprite* create(int32_t index, const CCRect& relativeRect, int touchPriority,
                                     CCNode* parent);
    bool init() override;
    void updateByData() override;

    void onTouched(CCObject* sender = nullptr);

    int32_t getIndex() const { return m_index; }
    MILabelTTF* getNameLabel() { return m_nameLabel; }
    MISprite* getIcon() { return m_icon; }
    MISprite* getSaleTag() { return m_saleTag; }
    MISprite* getPriceIcon() { return m_priceIcon; }
    MILabelTTF* getPriceLabel() { return m_priceLabel; }
    MIScale9Sprite* getSoldOverlay() { return m_soldOverlay; }
    MISprite* getTick() { return m_tick; }

    // The player's offer at the index, or null when the list does not reach it.
    static GemShopItemData* offerAt(int32_t index);

private:
    int32_t m_index = 0;
    MILabelTTF* m_nameLabel = nullptr;
    MISprite* m_icon = nullptr;
    MISprite* m_saleTag = nullptr;
    MISprite* m_priceIcon = nullptr;
    MILabelTTF* m_priceLabel = nullptr;
    MIScale9Sprite* m_soldOverlay = nullptr;
    MISprite* m_tick = nullptr;
};
