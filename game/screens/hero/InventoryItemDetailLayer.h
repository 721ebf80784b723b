#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class ButtonLabelTTF;
class CCObject;
class InventoryPopupLayer;
class Item;
class ItemData;
class MILabelTTF;
class MIScrollView;
class MISprite;

// The inventory's left panel: the chosen item's icon, name, count and description, and the one
// button that uses it, merges gems or embeds a gem. The teleport asks first; the leadership book
// waits for its feature and offers an amount from ten owned.
class InventoryItemDetailLayer : public MINode
{
public:
    static constexpr int kTag = ScreenTag::kItemDetail;
    static constexpr int32_t kTeleportItem = 1000;
    static constexpr int32_t kLeadershipBook = 3900;
    static constexpr int32_t kLeadershipFeature = 13;
    static constexpr int32_t kAmountChoiceFrom = 10;

    // What the button does for an item.
    enum class UseAction
    {
        kNothing,
        kEmbed,
        kGemAtMax,
        kGemTooFew,
        kMerge,
        kTeleportPrompt,
        kFeatureLocked,
        kAmountChoice,
        kUseOne,
    };
    // The button's action for the item (never null) and count in the inventory's mode, with the
    // leadership feature open or not.
    static UseAction useActionFor(const Item* item, int32_t count, int mode, bool leadershipUnlocked);

    ~InventoryItemDetailLayer() override;
    // Added to the parent. Autoreleased. The item data (here and in setItemData) is one of the
    // player's, whose item the data holds (the player's items leave out any other).
    static InventoryItemDetailLayer* create(ItemData* item, const CCRect& relativeRect, int touchPriority,
                                            CCNode* parent);

    bool init() override;
    void updateByData() override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    void onUseClicked(CCObject* sender = nullptr);

    ItemData* getItemData() const { return m_itemData; }
    void setItemData(ItemData* item);
    ButtonLabelTTF* getUseButton() const { return m_useButton; }
    MILabelTTF* getNameLabel() const { return m_nameLabel; }
    MILabelTTF* getCountLabel() const { return m_countLabel; }
    MILabelTTF* getDescriptionLabel() const { return m_descriptionLabel; }

private:
    InventoryItemDetailLayer() = default;
    // The inventory popup holding the panel, or null.
    InventoryPopupLayer* inventory();
    // The inventory's mode, 0 without one.
    int mode();
    void use(int32_t amount);

    Retained<ItemData> m_itemData;
    Retained<MISprite> m_icon;
    CCRect m_iconRect;
    Retained<MILabelTTF> m_nameLabel;
    Retained<MILabelTTF> m_countLabel;
    Retained<MIScrollView> m_scrollView;
    Retained<MILabelTTF> m_descriptionLabel;
    Retained<ButtonLabelTTF> m_useButton;
};
