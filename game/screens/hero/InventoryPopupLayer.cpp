/*
 * Lays out the inventory as a detail panel, an item list and a column of category tabs, and
 * handles the replies to the requests made from the panel. A tab sets the category and reload()
 * fills the list from the player's items; showItemDetail() creates the panel or reuses it. Replies
 * first drop what is used up, then refresh the screens and tell the player the result. In embed
 * mode there is only the gem tab, and a settled embedding closes the popup.
 */
#include "screens/hero/InventoryPopupLayer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "data/StringResCache.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/gear/GearGemEmbedParam.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "data/items/ItemData.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "protocol/gear/ProtocolGearEmbedGem.h"
#include "protocol/gear/ProtocolGemMerge.h"
#include "protocol/items/ProtocolUseItem.h"
#include "protocol/map/ProtocolMapTeleport.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenTabs.h"
#include "screens/common/ScreenText.h"
#include "screens/hero/InventoryItemDetailLayer.h"
#include "screens/hero/InventoryTableView.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"

namespace {

// The tabs take text keys: the category's key, not its translated name, which is no key.
constexpr const char* kCategoryKeys[Item::kCategoryCount] = {"war",     "resource", "build", "accelerate",
                                                             "special", "gem",      "chest"};

int32_t ownedCount(int32_t itemId)
{
    return Player::sharedPlayer()->getItemCount(itemId);
}

}  // namespace

InventoryPopupLayer::InventoryPopupLayer(int mode, GearGemEmbedParam* embedTarget)
    : m_mode(mode), m_embedParam(embedTarget)
{
    setTag(kTag);
    // The sound is played after a successful embedding. The picture is the background of the
    // detail panel, which does not exist until an item is shown.
    addEffectResource("embed_gear.mp3", false);
    addImageResource("bg_popup_14.png", false);
}

InventoryPopupLayer::~InventoryPopupLayer() = default;

InventoryPopupLayer* InventoryPopupLayer::create(int mode, GearGemEmbedParam* embedTarget)
{
    auto* popup = new InventoryPopupLayer(mode, embedTarget);
    popup->autorelease();
    return popup;
}

bool InventoryPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float t = imageWidthRatio("bg_button_5.png", 0.1125f, this);
    // Panels narrower on screens where the whole would be wider than the window.
    const float a = std::min(getAspectScale(), (1 - 0.85f * t) / 0.871f);
    const float l = 0.5f * a;
    const float d = 0.366f * a;
    // The width is the detail panel, a gap of 0.005 * a, the list and 0.85 of a tab, in all 0.871
    // * a + 0.85 * t, which the cap on a keeps within 1. With t = 0.1 and an aspect scale of 1.2,
    // a is cut to about 1.05 and w is 1; with a scale of 1, w is 0.956. Centring w on 0.5 gives
    // the right edge.
    const float w = d + 0.005f * a + l + 0.85f * t;
    const float right = 0.5f + w / 2;
    const float x = right - 0.85f * t - l / 2;
    m_detailRect = CCRect(0.5f - w / 2 + d / 2, 0.5f, d, 0.9f);
    MIScale9Sprite::create("bg_popup_1.png", CCRect(x, 0.5f, l, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    addCloseButton(w - 1.7f * t, 0.9f);
    MISprite::create("title_text_bg_1.png",
                     CCRect(x, 0.8735f, imageWidthRatio("title_text_bg_1.png", 0.072f, this), 0.072f), this, 1);
    ScreenText::label(getString(m_mode == kEmbedMode ? "embed_gem" : "inventory"), 0.036f,
                      CCRect(x, 0.8735f, 1, 0.072f), this, 1, ScreenText::kGold);
    // The table has to exist before the tab is chosen at the end of this method, since that choice
    // fills it through reload().
    m_table = InventoryTableView::create(CCRect(x, 0.4595f, 0.9f * l, 0.729f), 4.35f, getTouchPriority(), this);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");

    auto* tabs = new MIRadioGroup();
    // The field takes hold of the group before release() gives up the reference from new; the
    // other way round the group would be destroyed.
    m_tabs = tabs;
    tabs->release();
    const int32_t gemOnly[] = {Item::kCategoryGem};
    // Tabs are stacked from the bottom up, so this list reads from the lowest tab to the highest:
    // chest at 0.15125, war at 0.82625.
    const int32_t everyCategory[] = {Item::kCategoryChest, Item::kCategoryGem,      Item::kCategorySpecial,
                                     Item::kCategoryTime,  Item::kCategoryBuild,    Item::kCategoryResource,
                                     Item::kCategoryWar};
    const int32_t* categories = m_mode == kEmbedMode ? gemOnly : everyCategory;
    // The counts must match the lengths of the two arrays above, because the loop indexes them
    // through a bare pointer.
    const int count = m_mode == kEmbedMode ? 1 : 7;
    CCNode* last = nullptr;
    for (int i = 0; i < count; ++i) {
        // A tab is t wide but only 0.85 * t was reserved for it, so its left 0.15 * t reaches
        // under the list panel. The z-order of -1 below puts it behind.
        const CCRect rect(right - t / 2, 0.15125f + 0.1125f * static_cast<float>(i), t, 0.1125f);
        CCNode* tab = ScreenTabs::add(m_tabs, kCategoryKeys[categories[i]], rect, getTouchPriority(), this, this,
                                      menu_selector(InventoryPopupLayer::onTabClicked));
        // The category travels with the button, and onTabClicked() reads it back from there.
        tab->setUserObject(CCInteger::create(categories[i]));
        tab->setZOrder(-1);
        last = tab;
    }
    // The popup opens on the tab made last: war in the plain inventory, gem in embed mode. Going
    // through the click handler sets the category, the selection and the list together.
    onTabClicked(last);
    return true;
}

void InventoryPopupLayer::onTabClicked(CCObject* sender)
{
    // The category rides on the tab button; the sender may be its menu item.
    for (auto* node = dynamic_cast<CCNode*>(sender); node != nullptr; node = node->getParent()) {
        if (auto* category = dynamic_cast<CCInteger*>(node->getUserObject())) {
            m_category = category->getValue();
            // The node that carries the category is passed on, not the original sender. The
            // category is already set by then, as reload() reads it. If no ancestor carries one,
            // nothing changes.
            ScreenTabs::selectBySender(m_tabs, node);
            reload();
            return;
        }
    }
}

// Fetches the item list of the current category anew. It is needed when the category changes or a
// kind of item may have come or gone; updateByData() only refreshes the cells in view.
void InventoryPopupLayer::reload()
{
    m_table->setData(Player::sharedPlayer()->getItemsOfCategory(m_category), 1);
}

void InventoryPopupLayer::dropDetail()
{
    if (m_detail == nullptr) return;
    m_detail->removeFromParentAndCleanup(true);
    // Clearing the field makes showItemDetail() build a fresh panel for the next item instead of
    // writing to the removed one.
    m_detail = nullptr;
}

void InventoryPopupLayer::forgetIfUsedUp(int32_t itemId)
{
    // While at least one is left, the list and the panel stay as they are, and a later refresh can
    // update the count.
    if (ownedCount(itemId) > 0) return;
    reload();
    dropDetail();
}

void InventoryPopupLayer::showItemDetail(ItemData* item)
{
    if (m_detail == nullptr) {
        m_detail = InventoryItemDetailLayer::create(item, m_detailRect, getTouchPriority(), this);
    } else {
        m_detail->setItemData(item);
    }
}

void InventoryPopupLayer::updateByData()
{
    m_table->refreshVisibleCells();
    if (m_detail != nullptr) m_detail->updateByData();
}

void InventoryPopupLayer::showLayerFeatureTip()
{
    BrennmarPopupLayer::showLayerFeatureTip();
    CCArray* items = ItemCache::sharedItemCache()->getItems();
    FeatureUnlockCache* tips = FeatureUnlockCache::sharedFeatureUnlockCache();
    for (unsigned int i = 0; items != nullptr && i < items->count(); ++i) {
        auto* item = dynamic_cast<Item*>(items->objectAtIndex(i));
        // Only items the player owns can trigger a tip, and the first match ends the search, so
        // one call shows at most one of these tips.
        if (item == nullptr || ownedCount(item->getId()) <= 0) continue;
        if (FeatureTipGroup* group = tips->findTriggeredTipGroup(kTag, item->getId())) {
            ScreenSeams::showFeatureTip(group->getId());
            return;
        }
    }
}

bool InventoryPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    // The base class goes first, and a reply it takes is not handled here again.
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool success = protocol->getResult() == 0;
    const int32_t error = protocol->getErrorCode();
    if (auto* use = replyOf<ProtocolUseItem>(protocol)) {
        // Running out is the one failure that goes on, because it shows that the counts here were
        // out of date: the list is corrected before the toast. Other failures are consumed without
        // any change.
        if (!success && error != ErrorCode::kNotEnough) return true;
        Item* item = use->getItem();
        // A used-up item leaves the list and the panel before the general refresh, so neither goes
        // on offering it.
        if (item != nullptr) forgetIfUsedUp(item->getId());
        ScreenActions::refreshAll();
        if (!success) {
            ScreenActions::toast("item_use_out");
        } else if (item != nullptr && item->getType() == Item::kTypeTroopSize) {
            CCArray* rewards = use->getRewards();
            // For this type a successful reply without rewards counts as a failed use. For other
            // types it is an ordinary success with a plain toast.
            if (rewards != nullptr && rewards->count() > 0) {
                ToastSprite::showToast(safeFormat(getString("troop_size_reach"), Player::sharedPlayer()->getTroopSize(),
                                                  use->getResultValue())
                                           .c_str());
            } else {
                ScreenActions::toast("use_failed");
            }
        } else if (use->getRewards() != nullptr && use->getRewards()->count() > 0) {
            ScreenSeams::showRewardPopup(use->getRewards());
        } else {
            ScreenActions::toast("use_success");
        }
        return true;
    }
    if (replyOf<ProtocolMapTeleport>(protocol) != nullptr) {
        if (success) {
            ScreenActions::toast("city_teleport_success");
            // The count is checked after the teleport, so the item leaves the list only when that
            // was the last one.
            forgetIfUsedUp(InventoryItemDetailLayer::kTeleportItem);
            ScreenActions::refreshAll();
        } else if (error == ErrorCode::kNotEnough) {
            BrennmarMainLayer::showNotEnoughPrompt(InventoryItemDetailLayer::kTeleportItem);
            // Here the list is reloaded and the panel dropped without a count check, since the
            // server has said that the item is lacking.
            reload();
            dropDetail();
            ScreenActions::refreshAll();
        } else if (error == ErrorCode::kNotNow) {
            ScreenActions::toast("cannot_teleport_due_to_troop_march");
        } else if (error == ErrorCode::kMismatch) {
            ScreenActions::toast("not_enough_free_map_slot");
        }
        // The map screen redraws around the new place too.
        return false;
    }
    if (auto* merge = replyOf<ProtocolGemMerge>(protocol)) {
        if (!success && error != ErrorCode::kNotEnough) return true;
        Item* result = merge->getResultItem();
        const bool mergedOwned = ownedCount(merge->getGemItemId()) > 0;
        // A reload is needed in two cases: the result has no row yet, or the merged gem is gone
        // and its row must go. If 5 gems remain and the result is already listed, the list is left
        // alone. A reply without a result item counts as not listed and also reloads.
        const bool resultListed = result != nullptr && m_table->findItem(result->getId()) != nullptr;
        if (!resultListed || !mergedOwned) reload();
        if (!mergedOwned) dropDetail();
        // Other failures returned above, so what is left here is too few gems, and the toast names
        // the number needed.
        if (!success) {
            ToastSprite::showToast(
                safeFormat(getString("gem_merge_condition"), ItemCache::sharedItemCache()->getGemMergeCost()).c_str());
        } else {
            ScreenSeams::showRewardPopup(merge->getResultRewards());
        }
        ScreenActions::refreshAll();
        return true;
    }
    if (replyOf<ProtocolGearEmbedGem>(protocol) != nullptr) {
        const char* toast = nullptr;
        if (success) {
            toast = "embed_success";
        } else if (error == ErrorCode::kNotEnough) {
            toast = "gem_not_exist";
        } else if (error == ErrorCode::kAlreadyDone) {
            toast = "gear_slot_already_embed";
        }
        // No toast means a failure that is not listed above; the popup then stays open with the
        // slot still chosen. Success, a missing gem and a filled slot all go on to close it.
        if (toast == nullptr) return true;
        ScreenActions::toast(toast);
        ScreenActions::refreshAll();
        onCloseButton();
        // After the close only the local flag and the shared MI object are used, none of the
        // popup's own members.
        if (success) MI::sharedMI()->playEffect("embed_gear.mp3", false);
        return true;
    }
    return false;
}
