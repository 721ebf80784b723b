/*
 * Builds the controls that lie over the city and keeps their numbers current. init creates the
 * widgets and ends with updateByData, which fills them and in turn runs updateBySecond for the
 * amounts. Buttons either open a popup directly or send a query; the map and event replies come
 * back to handleNetworkResult, which then changes the screen. HudLayer gets each refresh, message
 * result and reply first, and what it claims goes no further.
 */
#include "screens/city/hud/MyCityForegroundLayer.h"

#include <initializer_list>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/items/Shop.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "model/map/WorldMap.h"
#include "protocol/gear/ProtocolGemShopQuery.h"
#include "protocol/map/ProtocolMapQuery.h"
#include "protocol/push/ProtocolNotifyOrderChange.h"
#include "protocol/quests/ProtocolEventQuery.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCScaleBy.h"
#include "scene/actions/CCSequence.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/GameHooks.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr ccColor3B kWhite{255, 255, 255};
constexpr ccColor3B kFullColor{255, 204, 17};
constexpr int kOkButton = 1001;
constexpr int32_t kMapFeature = 3;
constexpr int32_t kGemShopFeature = 8;
constexpr float kResourceIconHeight = 0.0936f;
// The pointer belongs to the string object that formatAmount returned, so hand it straight on and
// do not store it.
const char* amount(int64_t value)
{
    return formatAmount(value)->getCString();
}

// Reaching the capacity already counts as full: 999 of 1000 is white, 1000 of 1000 and anything
// above takes the full colour.
void showAmount(MILabelTTF* label, int64_t value, int64_t capacity)
{
    label->setString(amount(value));
    label->setColor(value < capacity ? kWhite : kFullColor);
}

}  // namespace

MyCityForegroundLayer::MyCityForegroundLayer() = default;

MyCityForegroundLayer::~MyCityForegroundLayer() = default;

MyCityForegroundLayer* MyCityForegroundLayer::create(CCNode* parent)
{
    auto* layer = new MyCityForegroundLayer();
    layer->setTag(kTag);
    CityScreen::placeFullSize(layer, parent);
    return layer;
}

MILabelTTF* MyCityForegroundLayer::addResourceSlot(const char* icon, float x0, float y, float slotWidth, float iconWidth)
{
    MISprite::create(icon, CCRect(x0 + iconWidth / 2, y, iconWidth, kResourceIconHeight), this, 1);
    MILabelTTF* label = MILabelTTF::create(
        "", 0.036f, CCRect(x0 + iconWidth + (slotWidth - iconWidth) / 2, y, slotWidth - iconWidth, 0.072f), this, 1, 0, 1);
    label->setColor(kWhite);
    return label;
}

bool MyCityForegroundLayer::init()
{
    // Turns a height fraction into the width fraction that keeps the picture's proportions on this
    // layer.
    auto w = [this](const char* image, float h) { return imageWidthRatio(image, h, this); };
    const float wFace = w("frame_face.png", 0.18f);
    const float wDot = w("bg_red_circle.png", 0.0684f);
    const float wEvent = w("tag_event.png", 0.14f);
    const float wGlow = w("bg_yellow_circle_glow.png", 0.16f);
    const float wHelp = w("tag_ally_help.png", 0.14f);
    const float wGem = w("tag_gem_merchant.png", 0.14f);
    const float wPlus = w("tag_plus.png", 0.072f);
    // Measured once from the food icon and used for all the resource icons, so their labels line
    // up the same way.
    const float wRes = w("tag_food.png", kResourceIconHeight);
    Player* player = Player::sharedPlayer();

    addChatStrip();
    m_mapButton = addFunctionRow("button_map.png", menu_selector(MyCityForegroundLayer::onMapClicked));
    addBoostsAndPendingOrders();

    // A centre at half the width puts the tag flush with the left edge.
    m_eventsButton = addButton("tag_event.png", CCRect(wEvent / 2, 0.35f, wEvent, 0.14f),
                               menu_selector(MyCityForegroundLayer::onEventsClicked));
    // The counter sits a quarter of the tag right of and above its centre: 0.35 + 0.14 / 4 =
    // 0.385.
    m_eventsCounter = CircleNumSprite::create(player->getEventValue(),
                                              CCRect(0.75f * wEvent, 0.385f, wDot, 0.0684f), this);
    m_eventsGlow =
        MISprite::create("bg_yellow_circle_glow.png", CCRect(wEvent / 2, 0.35f, wGlow, 0.16f), this, 1);
    // Shrinks to 0.6 in one second and grows back in the next. The second factor must be the exact
    // reciprocal, since scaling is relative and a mismatch would build up with every repeat.
    m_eventsGlow->runAction(CCRepeatForever::create(
        CCSequence::create(CCScaleBy::create(1.0f, 0.6f), CCScaleBy::create(1.0f, 1 / 0.6f), nullptr)));

    addAllyHelp();
    // The centre uses the width of the ally help tag, not the button's own, so the button stands
    // half a help tag from the right edge. The dot below takes the same centre.
    m_gemMerchantButton = addButton("tag_gem_merchant.png", CCRect(1 - wHelp / 2, 0.5f, wGem, 0.14f),
                                    menu_selector(MyCityForegroundLayer::onGemMerchantClicked));
    m_gemMerchantDot = MISprite::create("bg_red_circle.png",
                                        CCRect(1 - wHelp / 2 + wGem / 4, 0.535f, wDot, 0.0684f), this, 1);
    addArmy(menu_selector(MyCityForegroundLayer::onArmyClicked));

    // Width 1.5 * wFace around this centre leaves a gap of 0.01 at the left edge. The resource bar
    // takes the same width as already used up.
    m_heroBadge = addPiece(ScreenNames::kHeroSprite, CCRect(0.75f * wFace + 0.01f, 0.88f, 1.5f * wFace, 0.22f));

    // The resource bar, top right: gold, "+", silver, food, ore, militia.
    const float face = 1.5f * wFace;
    // The bar fills 95% of what the hero badge leaves, flush right. With bar = 0.8 and wPlus =
    // 0.04 the margin is 0.008, a slot is (0.8 - 0.04 - 0.016) / 5 = 0.1488 and left is 0.208.
    // Five slots and the plus then end at 0.992, one margin from the edge.
    const float bar = (1 - face) * 0.95f;
    const float margin = 0.01f * bar;
    const float slot = (bar - wPlus - 2 * margin) / 5;
    const float left = 1 - bar + margin;
    MIScale9Sprite::create("bg_text_7.png", CCRect(1 - bar / 2, 0.96f, bar, 0.08f), CCRect(11, 11, 37, 37), this, 1);
    m_goldLabel = addResourceSlot("tag_gold.png", left, 0.96f, slot, wRes);
    // The plus stands between gold and silver, which is why each later slot is shifted by wPlus.
    m_shopButton = addButton("tag_plus.png", CCRect(left + slot + wPlus / 2, 0.96f, wPlus, 0.072f),
                             menu_selector(MyCityForegroundLayer::onShopClicked));
    m_silverLabel = addResourceSlot("tag_silver.png", left + slot + wPlus, 0.96f, slot, wRes);
    m_foodLabel = addResourceSlot("tag_food.png", left + 2 * slot + wPlus, 0.96f, slot, wRes);
    m_oreLabel = addResourceSlot("tag_ore.png", left + 3 * slot + wPlus, 0.96f, slot, wRes);
    m_militiaLabel = addResourceSlot("tag_militia.png", left + 4 * slot + wPlus, 0.96f, slot, wRes);

    // The energy box on the second row, the main quest left of it.
    const float energy = 2 * margin + slot;
    // One slot and two margins wide and flush right, so the energy slot stands exactly under the
    // militia slot of the bar above.
    MIScale9Sprite::create("bg_text_7.png", CCRect(1 - energy / 2, 0.88f, energy, 0.08f), CCRect(11, 11, 37, 37), this, 1);
    m_energyLabel = addResourceSlot("tag_energy.png", 1 - energy + margin, 0.88f, slot, wRes);
    // Spans from 1 - bar to 1 - energy, so its left end lines up with the resource bar. With the
    // bar of 0.8 above, energy is 0.1648 and the piece runs from 0.2 to 0.8352.
    m_mainQuest =
        addPiece(ScreenNames::kMainQuestSprite, CCRect((1 - energy) - (bar - energy) / 2, 0.88f, bar - energy, 0.072f));

    // Has to stay last: it writes to the labels and sprites created above without checking them.
    updateByData();
    return true;
}

void MyCityForegroundLayer::updateByData()
{
    HudLayer::updateByData();
    Player* player = Player::sharedPlayer();
    // Gold has no capacity, so it is written here without a colour change and is not part of the
    // refresh each second.
    m_goldLabel->setString(safeFormat("%d", player->getGold()).c_str());
    m_gemMerchantDot->setVisible(player->hasGemMerchantBadge());
    setCount(m_eventsCounter, player->getEventValue());
    // Flag and visibility are compared so that the animation is paused or resumed only on a
    // change. The glow starts visible and running; if the flag is off, the first call from init
    // stops and hides it.
    if (player->getEventFlag() && !m_eventsGlow->isVisible()) {
        m_eventsGlow->setVisible(true);
        m_eventsGlow->resumeSchedulerAndActions();
    } else if (!player->getEventFlag() && m_eventsGlow->isVisible()) {
        m_eventsGlow->pauseSchedulerAndActions();
        m_eventsGlow->setVisible(false);
    }
    // Brings the amounts up to date together with the rest instead of leaving them until the next
    // tick.
    updateBySecond();
}

void MyCityForegroundLayer::updateBySecond()
{
    HudLayer::updateBySecond();
    Player* player = Player::sharedPlayer();
    showAmount(m_silverLabel, player->getSilver(), player->getSilverCapacity());
    showAmount(m_foodLabel, player->getFood(), player->getFoodCapacity());
    showAmount(m_oreLabel, player->getOre(), player->getOreCapacity());
    showAmount(m_militiaLabel, player->getMilitia(), player->getMilitiaCapacity());
    // The limit for energy comes from the game data, not from the player as the other capacities
    // do; the colour follows the same rule as showAmount.
    const int energyMax = GameData::sharedGameData()->getEnergyMax();
    m_energyLabel->setString(safeFormat("%d", player->getEnergy()).c_str());
    m_energyLabel->setColor(player->getEnergy() < energyMax ? kWhite : kFullColor);
}

void MyCityForegroundLayer::onMapClicked(CCObject*)
{
    FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
    // While the feature is locked the player only gets the explanation, and no query is sent.
    if (!features->isFeatureUnlocked(kMapFeature)) {
        ToastSprite::showToast(features->getLockedText(kMapFeature));
        return;
    }
    Player* player = Player::sharedPlayer();
    // Rows are Y and columns X. Both calls below take the row first, so swapping the two would ask
    // for a different place on the map.
    const int32_t row = player->getCityY();
    const int32_t column = player->getCityX();
    // The call hands over a reference that this method owns, hence the release once the message
    // has been sent.
    WorldMap* window = WorldMap::createAround(row, column);
    MI::sharedMI()->sendProtocol(new ProtocolMapQuery(window, row, column), true);
    // The message keeps the window.
    window->release();
}

void MyCityForegroundLayer::onEventsClicked(CCObject*)
{
    // The popup opens only when the reply arrives in handleNetworkResult.
    MI::sharedMI()->sendProtocol(new ProtocolEventQuery(), true);
}

void MyCityForegroundLayer::onGemMerchantClicked(CCObject*)
{
    FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
    // Same gate as for the map: a toast while locked, the query only afterwards.
    if (!features->isFeatureUnlocked(kGemShopFeature)) {
        ToastSprite::showToast(features->getLockedText(kGemShopFeature));
        return;
    }
    MI::sharedMI()->sendProtocol(new ProtocolGemShopQuery(), true);
}

void MyCityForegroundLayer::onArmyClicked(CCObject*)
{
    ScreenSeams::showPopup(ScreenNames::kArmyListPopupLayer, 1);
}

void MyCityForegroundLayer::onShopClicked(CCObject*)
{
    // The real-money group.
    showOnScreen(createPurchasePopup(Shop::sharedShop()->getShopGroup(0), 0));
}

bool MyCityForegroundLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (HudLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    // Both the button and the message must match; anything else is reported as not handled, so
    // others can still take it.
    if (buttonTag != kOkButton || messageTag != kOrderListEndedTag) return false;
    m_orderSlide->close();
    return true;
}

bool MyCityForegroundLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (HudLayer::handleNetworkResult(protocol)) return true;
    // The condition tests whether there is an answer, not what it is. An empty result means the
    // reply is of another kind and the checks go on; a contained false ends here too and is
    // returned as it is.
    if (std::optional<bool> taken = handleSideReply(protocol)) return *taken;
    const bool success = protocol->getResult() == 0;
    if (auto* map = replyOf<ProtocolMapQuery>(protocol)) {
        // The window created in onMapClicked's query is read back from the reply and handed to the
        // map screen. A failed reply leaves the city open but is still claimed.
        if (success) ScreenSeams::replaceMainLayer(ScreenNames::kWorldMapMainLayer, 0, map->getWorldMap());
        return true;
    }
    if (auto* events = replyOf<ProtocolEventQuery>(protocol)) {
        if (success) {
            // Runs before the popup is shown, so the screens already present are refreshed first.
            // A failed event reply does neither and still returns true.
            ScreenActions::refreshAll();
            ScreenSeams::showPopup(ScreenNames::kEventListPopupLayer, 0, events->getEvents());
        }
        return true;
    }
    return false;
}
