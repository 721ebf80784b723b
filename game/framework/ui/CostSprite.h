#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "framework/ui/MINode.h"

class MILabelTTF;
class MIMenuItemImage;
class MISprite;

// One line of a price or requirement in a player property: the property's icon, then the owned and
// the needed amount, red while the player has too little, with an optional plus button that opens
// the purchase popup of the shop group selling the property. It refreshes on every data refresh
// and every second.
class CostSprite : public MINode
{
public:
    static constexpr int kGold = 800000;
    static constexpr int kFirstBaseResource = 800001;
    static constexpr int kLastBaseResource = 800004;
    static constexpr ccColor3B kNormalColor = {95, 78, 60};
    static constexpr ccColor3B kShortColor = {255, 0, 0};

    // What the widget reads of the current player and the shop; the layers that own them register
    // it, whole, before any cost line is made (the launch does, and removes it only once every
    // screen is gone).
    struct Source
    {
        std::function<int64_t(int32_t propertyId)> amountOf;
        std::function<std::string(int32_t propertyId)> iconOf;
        // Opens the purchase popup of the shop group that sells the property; nothing when none does.
        std::function<void(int32_t propertyId)> openPurchase;
    };
    static void setSource(Source source);

    ~CostSprite() override;

    // Alignment 0 left, 1 centre, 2 right; plus mode 0 never, 1 while short (or nothing is
    // required), 2 always. Autoreleased.
    static CostSprite* create(int32_t propertyId, int64_t required, int32_t alignment, int32_t plusMode,
                              const CCRect& relativeRect, int32_t touchPriority, CCNode* parent);

    bool init() override;
    void setRequired(int64_t required);
    void setTextColor(const ccColor3B& color);
    void updateByData() override;
    void updateBySecond() override;
    void onPlusButton(CCObject* sender);

    MISprite* getIcon() { return m_icon; }
    MILabelTTF* getLabel() { return m_label; }
    MIMenuItemImage* getPlusItem() { return m_plusItem; }

private:
    int32_t m_propertyId = 0;
    int64_t m_required = 0;
    int32_t m_alignment = 0;
    int32_t m_plusMode = 0;
    ccColor3B m_normalColor = kNormalColor;
    ccColor3B m_shortColor = kShortColor;
    MISprite* m_icon = nullptr;
    MILabelTTF* m_label = nullptr;
    MIMenuItemImage* m_plusItem = nullptr;
};
