#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenTags.h"

class MILabelTTF;
class MIProgressTimerEx;
class PendingOrder;

// Shortens one pending order with speed-up items: the shop's items for time, for a march's way
// out or for its way home, each usable at once, under the time left and the progress of the
// order. The item list is the shop's piece "PurchaseItemListLayer" (value 1, the use-now flag;
// object the shop group); its use-now choice comes back as message tag 500100 with the item.
class SpeedUpPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kSpeedUpPopup;
    static constexpr int kUseItemTag = ScreenTag::kUseItemPrompt;
    // Shop group types.
    static constexpr int32_t kTimeGroup = 10;
    static constexpr int32_t kMoveGroup = 22;
    static constexpr int32_t kReturnGroup = 23;

    ~SpeedUpPopupLayer() override;

    // Bound to the order for its whole life. Autoreleased.
    static SpeedUpPopupLayer* create(PendingOrder* order);

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateBySecond() override;

    PendingOrder* getOrder() const { return m_order; }
    // Fixed when shown; -1 for a march that neither moves out nor returns (no items then).
    int32_t getShopGroupType() const { return m_shopGroupType; }
    // The shop's item list; null while the shop has none for the group.
    CCNode* getItemList() const { return m_itemList; }
    MIProgressTimerEx* getProgress() const { return m_progress; }
    MILabelTTF* getTimeLabel() const { return m_timeLabel; }

private:
    explicit SpeedUpPopupLayer(PendingOrder* order);

    PendingOrder* m_order;
    int32_t m_shopGroupType = -1;
    MIProgressTimerEx* m_progressBackground = nullptr;
    MIProgressTimerEx* m_progress = nullptr;
    MILabelTTF* m_timeLabel = nullptr;
    CCNode* m_itemList = nullptr;
};
