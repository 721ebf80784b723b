/*
 * Shows one chosen item and turns a tap on its single button into a request, a toast, a prompt or
 * a popup. useActionFor() makes the decision from the item, the count, the mode and the feature
 * lock, and onUseClicked() carries it out. Prompts are answered later through
 * handleMessageResult(), which sends the request for the item the panel holds at that time. The
 * inventory popup found among the parents supplies the mode and the gem slot.
 */
#include "screens/hero/InventoryItemDetailLayer.h"

#include "data/StringResCache.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/gear/GearGemEmbedParam.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "data/items/ItemData.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "protocol/gear/ProtocolGearEmbedGem.h"
#include "protocol/gear/ProtocolGemMerge.h"
#include "protocol/items/ProtocolUseItem.h"
#include "protocol/map/ProtocolMapTeleport.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/hero/InventoryPopupLayer.h"
#include "screens/hero/ItemUseAmountSelectPopupLayer.h"
#include "screens/main/BrennmarMainLayer.h"

// Changes nothing itself, so the choice can be worked out apart from the tap. The order of the
// checks matters: gems are settled completely in the first block, and the item ids are compared
// only for other types.
InventoryItemDetailLayer::UseAction InventoryItemDetailLayer::useActionFor(const Item* item, int32_t count, int mode,
                                                                           bool leadershipUnlocked)
{
    if (item->getType() == Item::kTypeGem) {
        if (mode == InventoryPopupLayer::kEmbedMode) return UseAction::kEmbed;
        // A mode that is neither embedding nor the plain inventory gives gems no action.
        if (mode != InventoryPopupLayer::kInventoryMode) return UseAction::kNothing;
        ItemCache* cache = ItemCache::sharedItemCache();
        const int32_t levelMax = cache->getGemLevelMax();
        const int32_t mergeCost = cache->getGemMergeCost();
        // For gems the duration field is compared with the highest gem level, so here it stands
        // for the gem's level. This check precedes the count, so a gem at the top level reports
        // that even when too few are owned. With a merge cost of 4, three lower gems give
        // kGemTooFew and four give kMerge.
        if (item->getDuration() >= levelMax) return UseAction::kGemAtMax;
        if (count < mergeCost) return UseAction::kGemTooFew;
        return UseAction::kMerge;
    }
    if (item->getId() == kTeleportItem) return UseAction::kTeleportPrompt;
    // The lock is checked before the count, so a locked book never offers amounts. With the
    // feature open, 9 books fall through to kUseOne and 10 give kAmountChoice.
    if (item->getId() == kLeadershipBook) {
        if (!leadershipUnlocked) return UseAction::kFeatureLocked;
        if (count >= kAmountChoiceFrom) return UseAction::kAmountChoice;
    }
    return UseAction::kUseOne;
}

InventoryItemDetailLayer::~InventoryItemDetailLayer() = default;

InventoryItemDetailLayer* InventoryItemDetailLayer::create(ItemData* item, const CCRect& relativeRect, int touchPriority,
                                                           CCNode* parent)
{
    auto* detail = new InventoryItemDetailLayer();
    // The item is stored before the panel is placed, because init() ends in updateByData(), which
    // reads it.
    detail->m_itemData = item;
    detail->setTag(kTag);
    ScreenText::placePage(detail, touchPriority, relativeRect, parent);
    return detail;
}

bool InventoryItemDetailLayer::init()
{
    // The icon starts at 0.05, a gap of 0.03 follows, and the text fills the rest up to 0.95. With
    // b = 0.2 the icon is centred at 0.15, d is 0.67 and textX is 0.615, so the text covers 0.28
    // to 0.95.
    const float b = imageWidthRatio("frame_quality_0.png", 0.17f, this);
    const float iconX = 0.05f + b / 2;
    const float d = 0.9f - b - 0.03f;
    const float textX = iconX + b / 2 + 0.03f + d / 2;
    MISprite::create("bg_popup_14.png", CCRect(0.5f, 0.5f, 1, 1), this, 1);
    m_iconRect = CCRect(iconX, 0.885f, b, 0.17f);
    // Z-order 1 keeps the frame above siblings at the default order even if they are added after
    // it. The icon is made after the frame, and again on each refresh.
    addChild(MISprite::create("frame_quality_0.png", m_iconRect, this, 0), 1);
    m_nameLabel = ScreenText::label("", 0.04165f, CCRect(textX, 0.9105f, d, 0.119f), this, 0, ScreenText::kBrown);
    m_countLabel = ScreenText::label("", 0.0408f, CCRect(textX, 0.8255f, d, 0.051f), this, 0, ScreenText::kBrown);
    MIScale9Sprite::create("bg_text_14.png", CCRect(0.5f, 0.47f, 0.9f, 0.62f), CCRect(9, 9, 33, 33), this, 1);
    // The helper hands the scroll view back through a plain pointer, which the retaining field
    // then takes over. updateByData() needs both the view and the label to change the text.
    MIScrollView* view = nullptr;
    m_descriptionLabel = ScreenText::scrollingLabel(CCRect(0.5f, 0.47f, 0.81f, 0.589f), 0.04123f, getTouchPriority(), this, &view);
    m_scrollView = view;
    const float buttonWidth = imageWidthRatio("bg_button_7.png", 0.11f, this);
    m_useButton = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("use"),
                                         CCRect(0.5f, 0.085f, buttonWidth, 0.11f), getTouchPriority(), this, this,
                                         menu_selector(InventoryItemDetailLayer::onUseClicked));
    updateByData();
    return true;
}

// Lets the popup show another item in the same panel: the children stay, and updateByData() fills
// them from the new item.
void InventoryItemDetailLayer::setItemData(ItemData* item)
{
    m_itemData = item;
    updateByData();
}

InventoryPopupLayer* InventoryItemDetailLayer::inventory()
{
    // Climbs through all ancestors, so the panel need not be a direct child of the popup.
    for (CCNode* up = getParent(); up != nullptr; up = up->getParent()) {
        if (auto* found = dynamic_cast<InventoryPopupLayer*>(up)) return found;
    }
    return nullptr;
}

int InventoryItemDetailLayer::mode()
{
    return inventory()->getMode();
}

void InventoryItemDetailLayer::updateByData()
{
    MINode::updateByData();
    Item* item = m_itemData->getItem();
    // The icon is replaced instead of changed, so the old one has to leave the node first. On the
    // first call there is none yet.
    if (m_icon != nullptr) m_icon->removeFromParentAndCleanup(true);
    m_icon = MISprite::create(textOf(item->getBgImage()), m_iconRect, this, 1);
    ScreenText::setText(m_nameLabel, textOf(item->getName()));
    ScreenText::setText(m_countLabel, safeFormat(getString("own_item_num"), m_itemData->getCount()));
    ScreenText::setScrollingText(m_scrollView, m_descriptionLabel, item->getDescriptionWithObtainText());
    // Currency items are shown without a button, so they cannot be used from here.
    m_useButton->setVisible(item->getType() != Item::kTypeCurrency);
    // The caption depends only on the type and the mode, not on the level or count. A gem at the
    // top level still reads "merge" outside embed mode, and the tap then answers with a toast.
    const char* key = "use";
    if (item->getType() == Item::kTypeGem)
        key = mode() == InventoryPopupLayer::kEmbedMode ? "embed" : "merge";
    m_useButton->setText(getString(key));
    m_useButton->setTextColor(ScreenText::kGold);
}

void InventoryItemDetailLayer::use(int32_t amount)
{
    ScreenActions::send(new ProtocolUseItem(m_itemData->getItem(), amount));
}

void InventoryItemDetailLayer::onUseClicked(CCObject*)
{
    Item* item = m_itemData->getItem();
    FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
    const bool leadership = features->isFeatureUnlocked(kLeadershipFeature);
    ItemCache* cache = ItemCache::sharedItemCache();
    Player* player = Player::sharedPlayer();
    // The action is worked out at the moment of the tap, so it follows the current count and lock
    // and not those of the last refresh.
    switch (useActionFor(item, m_itemData->getCount(), mode(), leadership)) {
    case UseAction::kNothing:
        break;
    case UseAction::kEmbed: {
        // Embedding is only offered inside an inventory opened for a gem slot.
        GearGemEmbedParam* target = inventory()->getEmbedParam();
        // The slot comes from the popup's embed target, as gear id and gem index, and the gem from
        // the item shown here.
        ScreenActions::send(new ProtocolGearEmbedGem(target->getGearId(), target->getGemIndex(), item->getId()));
        break;
    }
    case UseAction::kGemAtMax:
        ScreenActions::toast("gem_level_reaches_max");
        break;
    case UseAction::kGemTooFew:
        ToastSprite::showToast(
            safeFormat(getString("gem_merge_condition"), cache->getGemMergeCost()).c_str());
        break;
    case UseAction::kMerge:
        ScreenActions::send(new ProtocolGemMerge(item->getId()));
        break;
    case UseAction::kTeleportPrompt: {
        // The item is the teleport itself.
        const std::string text = safeFormat(getString("city_teleport_prompt"), textOf(item->getName()),
                                            player->getItemCount(kTeleportItem));
        // Nothing is sent yet. The tag comes back to handleMessageResult(), which sends the
        // teleport request after OK.
        MI::sharedMI()->showMessageBox(text.c_str(), 1, 0, nullptr, ScreenTag::kTeleportPrompt);
        break;
    }
    case UseAction::kFeatureLocked:
        ToastSprite::showToast(features->getLockedText(kLeadershipFeature));
        break;
    case UseAction::kAmountChoice:
        MIMainLayer::getCurrentMainLayer()->showPopup(ItemUseAmountSelectPopupLayer::create());
        break;
    case UseAction::kUseOne:
        use(1);
        break;
    }
}

bool InventoryItemDetailLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (MINode::handleMessageResult(buttonTag, messageTag, userData)) return true;
    // Any button other than OK ends here, so a declined prompt sends nothing.
    if (buttonTag != BrennmarMainLayer::kOkButton) return false;
    switch (messageTag) {
    case ScreenTag::kTeleportPrompt: {
        // On the map its window follows the city to the new place.
        auto* screen = dynamic_cast<BrennmarMainLayer*>(MIMainLayer::getCurrentMainLayer());
        // When the main layer is of another kind the cast gives null, and the request goes out
        // without a world map.
        ScreenActions::send(new ProtocolMapTeleport(screen != nullptr ? screen->getWorldMap() : nullptr, -1, -1));
        return true;
    }
    // The amount is carried by the tag alone: one, ten or all. For all, the count is read when the
    // answer arrives, so 37 owned items give use(37).
    case ScreenTag::kUseOnePrompt:
        use(1);
        return true;
    case ScreenTag::kUseTenPrompt:
        use(10);
        return true;
    case ScreenTag::kUseAllPrompt:
        use(m_itemData->getCount());
        return true;
    default:
        return false;
    }
}
