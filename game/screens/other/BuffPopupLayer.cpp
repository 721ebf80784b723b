/*
 * Shows the boosts of the shared cache in a four-row table and leads a touched row to its shop.
 * The table calls offer, which first asks the player when a boost of the same effect still runs;
 * the answer returns through handleMessageResult with that boost as user data. The table is
 * created in show, so updateBySecond needs a show that succeeded.
 */
#include "screens/other/BuffPopupLayer.h"

#include "core/CCArray.h"
#include "data/Boost.h"
#include "data/BoostCache.h"
#include "data/EffectData.h"
#include "data/items/Shop.h"
#include "framework/net/MIMainLayer.h"
#include "model/Player.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"
#include "screens/main/GameHooks.h"
#include "screens/other/BuffTableView.h"
#include "screens/other/ListPopupPanel.h"

namespace {

constexpr int kBuffOkButton = 1001;

void openShopOf(Boost* boost)
{
    // A downloaded "shop.xml" may lack the boost's group: then nothing opens.
    if (MIPopupLayer* purchase = createPurchasePopup(Shop::sharedShop()->getShopGroup(boost->getShopGroupType()), 1))
        MIMainLayer::getCurrentMainLayer()->showPopup(purchase);
}

}  // namespace

BuffPopupLayer::BuffPopupLayer()
{
    setTag(kTag);
    ListPopupPanel::addImages(this);
    CCArray* boosts = BoostCache::sharedBoostCache()->getBoosts();
    for (unsigned int i = 0; i < boosts->count(); ++i) {
        const char* image = textOf(static_cast<Boost*>(boosts->objectAtIndex(i))->getImage());
        // A boost without an image is left out, so no empty name is registered as a resource.
        if (*image != '\0') addImageResource(image, false);
    }
}

BuffPopupLayer::~BuffPopupLayer() = default;

BuffPopupLayer* BuffPopupLayer::create()
{
    auto* popup = new BuffPopupLayer();
    popup->autorelease();
    return popup;
}

bool BuffPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const CCRect table = ListPopupPanel::build(this, "boosts");
    m_table = BuffTableView::create(table, 4, getTouchPriority(), this);
    m_table->setData(BoostCache::sharedBoostCache()->getBoosts(), 1);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    return true;
}

void BuffPopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    // Refilling the visible rows moves their clocks on and returns a row to its description once
    // its boost has run out.
    m_table->refreshVisibleCells();
}

EffectData* BuffPopupLayer::runningBoost(int32_t effectType)
{
    EffectData* boost = Player::sharedPlayer()->getBoost(effectType);
    // A record with zero time left counts as not running, so the shop then opens without the
    // prompt.
    return boost != nullptr && boost->getRemainingTime() > 0 ? boost : nullptr;
}

void BuffPopupLayer::offer(Boost* boost)
{
    if (runningBoost(boost->getEffectType()) != nullptr) {
        ScreenActions::confirm("boost_replace_prompt", kReplacePromptTag, boost);
    } else {
        openShopOf(boost);
    }
}

bool BuffPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != kReplacePromptTag) return false;
    // Another button opens nothing, yet the message still counts as handled because its tag was
    // ours.
    if (buttonTag == kBuffOkButton) openShopOf(static_cast<Boost*>(userData));
    return true;
}
