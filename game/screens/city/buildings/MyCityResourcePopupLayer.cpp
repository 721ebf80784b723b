/*
 * Shows the mine, market and farm through one popup class: the building id picks a row of
 * pictures, texts and shop group from kKinds, and figuresOf reads the matching numbers from the
 * player. show lays out the widgets on top of the base's order bar and ends with updateByData,
 * which fills them in; updateBySecond then keeps the stock moving. Buying opens a purchase popup
 * at once, while adding workers first queries the server and opens its popup from the reply.
 */
#include "screens/city/buildings/MyCityResourcePopupLayer.h"

#include "data/StringResCache.h"
#include "data/items/Shop.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/city/ProtocolBuildingQueryWorker.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/buildings/MyCityWorkerPopupLayer.h"
#include "screens/main/GameHooks.h"

namespace {

constexpr const char* kPanel = "bg_popup_10.png";
constexpr int32_t kMine = 1;
constexpr int32_t kMarket = 3;
constexpr int32_t kFarm = 4;
constexpr float kRowHeight = 0.084f;
constexpr float kRowFont = 0.042f;

struct ResourceKind
{
    int32_t buildingId;
    const char* background;
    const char* icon;
    const char* helpFile;
    int32_t shopGroup;
    const char* workerText;
    const char* workerIcon;
};

// A further building needs a row here and a case in figuresOf; without the case its figures are
// all zero.
const ResourceKind kKinds[] = {
    {kMine, "bg_popup_17.png", "tag_ore.png", "mine.hlp", 29, "miner", "tag_miner.png"},
    {kMarket, "bg_popup_18.png", "tag_silver.png", "marketplace.hlp", 30, "merchant", "tag_merchant.png"},
    {kFarm, "bg_popup_19.png", "tag_food.png", "farm.hlp", 28, "farmer", "tag_farmer.png"},
};

const ResourceKind* kindOf(int32_t buildingId)
{
    for (const ResourceKind& kind : kKinds) {
        if (kind.buildingId == buildingId) return &kind;
    }
    return nullptr;
}

std::string whole(int64_t value)
{
    return safeFormat("%lld", static_cast<long long>(value));
}

struct Figures
{
    int64_t stock = 0, capacity = 0, production = 0, upkeep = 0;
    int32_t workers = 0;
    int64_t maximum = 0;
};

// Reads the player afresh at each call and keeps nothing. Upkeep is zero except for the farm, and
// an unknown id gives zeros throughout.
Figures figuresOf(Player* player, int32_t buildingId)
{
    Figures f;
    switch (buildingId) {
        case kMine:
            // The values follow the field order of Figures, so swapping two of the same type would
            // still compile.
            f = {player->getOre(), player->getOreCapacity(), player->getOreProductionPerHour(1), 0,
                 player->getMinerCount(), player->getMinerMax()};
            break;
        case kMarket:
            f = {player->getSilver(), player->getSilverCapacity(), player->getSilverProductionPerHour(1), 0,
                 player->getMerchantCount(), player->getMerchantMax()};
            break;
        case kFarm:
            f = {player->getFood(), player->getFoodCapacity(), player->getFoodProductionPerHour(1), player->getFoodUpkeep(1),
                 player->getFarmerCount(), player->getFarmerMax()};
            break;
        default: break;
    }
    return f;
}

}  // namespace

MyCityResourcePopupLayer::MyCityResourcePopupLayer(int32_t buildingId)
{
    // The base's show looks up the running order by this id, so it must be set before show.
    setBuildingId(buildingId);
    setTag(kTag);
    if (const ResourceKind* kind = kindOf(buildingId)) addImageResource(kind->background, false);
    addImageResource("text_starving.png", false);
}

MyCityResourcePopupLayer::~MyCityResourcePopupLayer() = default;

MyCityResourcePopupLayer* MyCityResourcePopupLayer::create(int32_t buildingId)
{
    auto* popup = new MyCityResourcePopupLayer(buildingId);
    popup->autorelease();
    return popup;
}

const char* MyCityResourcePopupLayer::getHelpFileName()
{
    const ResourceKind* kind = kindOf(getBuildingId());
    return kind != nullptr ? kind->helpFile : "";
}

bool MyCityResourcePopupLayer::show(int argument)
{
    if (!MyCityPopupLayer::show(argument)) return false;
    using namespace CityScreen;
    const ResourceKind* kind = kindOf(getBuildingId());
    const float w = imageWidthRatio(kPanel, 0.8f, this);
    // With w = 0.8 the inner width is 0.68 and its edges lie at 0.16 and 0.84. addOrderBar gets
    // the same 0.85, so its buttons line up with this left edge.
    const float inner = 0.85f * w;
    const float left = 0.5f - inner / 2;
    const float right = 0.5f + inner / 2;
    const float wb = imageWidthRatio("bg_button_7.png", 0.108f, this);
    const float ww = imageWidthRatio("tag_worker.png", 0.081f, this);
    const float wp = imageWidthRatio("tag_plus.png", 0.081f, this);
    const float wi = imageWidthRatio("tag_food.png", 0.084f, this);
    const float ws = imageWidthRatio("text_starving.png", 0.16f, this);
    const float xr = 0.5f - 0.15f * w;

    addTitle("", 0.715f);
    addCloseAndHelpButtons(w, 0.715f);
    if (kind != nullptr) MISprite::create(kind->background, CCRect(0.5f, 0.4575f, w, 0.8f), this, 1);
    addOrderBar(w, 0.85f, 0.7035f, 0.108f);
    const char* icon = kind != nullptr ? kind->icon : "";
    const auto row = [&](const char* key, float y) { return valueRow(this, key, icon, xr, wi, y, kRowHeight, kRowFont); };
    m_stock = row("own", 0.5915f);
    m_capacity = row("capacity", 0.4915f);
    m_production = row("production", 0.3915f);
    // The farm alone has an upkeep row; for the other buildings m_upkeep gets no label.
    if (getBuildingId() == kFarm) m_upkeep = row("upkeep", 0.2915f);

    ButtonLabelTTF* buy = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("buy"),
                                                 CCRect(right - wb / 2, 0.2115f, wb, 0.108f), getTouchPriority(), this,
                                                 this, menu_selector(MyCityResourcePopupLayer::onBuyClicked));
    buy->setTextColor(kWhite);
    m_workerIcon = MISprite::create(kind != nullptr ? kind->workerIcon : "",
                                    CCRect(left + ww / 2, 0.2115f, ww, 0.081f), this, 1);
    // The label is empty and shares its spot with the plus button for now; updateByData places
    // both once the text gives the label a width.
    m_workerLabel = label("", 0.0405f, CCRect(left + ww + wp / 2, 0.2115f, 0, 0.081f), this, 0, kWhite);
    m_plus = MIMenuItemImage::create("tag_plus.png", "tag_plus.png", CCRect(left + ww + wp / 2, 0.2115f, wp, 0.081f), this,
                                     this, menu_selector(MyCityResourcePopupLayer::onAddWorkerClicked));
    if (m_plus != nullptr) addMenuWithItems(this, getTouchPriority(), m_plus.get(), nullptr);
    m_starving = MISprite::create("text_starving.png", CCRect(left + ws / 2, 0.5695f, ws, 0.16f), this, 1);
    if (m_starving != nullptr) m_starving->setVisible(false);
    // Comes last because the base's updateByData sets the visibility of the bar widgets that
    // addOrderBar has just made; it also fills the empty title.
    updateByData();
    return true;
}

bool MyCityResourcePopupLayer::isStarving()
{
    Player* player = Player::sharedPlayer();
    if (getBuildingId() != kFarm) return false;
    // Food must be gone and upkeep above production: 0 food with 300 made and 400 used per hour
    // starves, but with 400 made, or 1 food left, it does not.
    return player->getFood() == 0 && player->getFoodProductionPerHour(1) < player->getFoodUpkeep(1);
}

void MyCityResourcePopupLayer::updateByData()
{
    MyCityPopupLayer::updateByData();
    Player* player = Player::sharedPlayer();
    const ResourceKind* kind = kindOf(getBuildingId());
    if (kind == nullptr) return;
    const Figures f = figuresOf(player, getBuildingId());
    if (m_starving != nullptr) m_starving->setVisible(isStarving());
    if (m_workerLabel != nullptr && m_workerIcon != nullptr) {
        CityScreen::setText(m_workerLabel,
                            safeFormat("%s:%d/%d", getString(kind->workerText), f.workers, static_cast<int>(f.maximum)));
        // Lines up icon, text and plus edge to edge, after the text is set because its width
        // varies. An icon centred at 100 and 40 wide ends at 120; a label 200 wide is then centred
        // at 220, and a plus 30 wide at 220 + 100 + 15 = 335.
        const float iconRight = m_workerIcon->getPositionX() + m_workerIcon->boundingBox().size.width / 2;
        const float width = m_workerLabel->boundingBox().size.width;
        m_workerLabel->setPositionX(iconRight + width / 2);
        if (m_plus != nullptr)
            m_plus->setPositionX(m_workerLabel->getPositionX() + width / 2 + m_plus->boundingBox().size.width / 2);
    }
    CityScreen::setText(m_stock, whole(f.stock));
    CityScreen::setText(m_capacity, whole(f.capacity));
    CityScreen::setText(m_production, whole(f.production) + "/h");
    CityScreen::setText(m_upkeep, std::string("-").append(whole(f.upkeep)).append("/h"));
    // At or above capacity counts as full: 5000 of 5000 gets kFull, 4999 gets kWhite.
    if (m_stock != nullptr) m_stock->setColor(f.stock < f.capacity ? CityScreen::kWhite : CityScreen::kFull);
}

void MyCityResourcePopupLayer::updateBySecond()
{
    MyCityPopupLayer::updateBySecond();
    // Of the figures, the stock alone is read again each second; the other rows wait for
    // updateByData.
    showStock();
}

void MyCityResourcePopupLayer::showStock()
{
    Player* player = Player::sharedPlayer();
    if (m_stock == nullptr) return;
    const Figures f = figuresOf(player, getBuildingId());
    CityScreen::setText(m_stock, whole(f.stock));
    // Full is tested before starving, so kFull wins when both hold, as with 0 food and 0 capacity.
    if (f.stock >= f.capacity) {
        m_stock->setColor(CityScreen::kFull);
    } else {
        m_stock->setColor(isStarving() ? CityScreen::kShort : CityScreen::kWhite);
    }
}

void MyCityResourcePopupLayer::showLayerFeatureTip()
{
    CityScreen::showFeatureTip(getTag(), getBuildingId());
}

void MyCityResourcePopupLayer::onBuyClicked(CCObject*)
{
    const ResourceKind* kind = kindOf(getBuildingId());
    if (kind == nullptr) return;
    // The group comes from the kKinds row, 29 for the mine. A null popup opens nothing.
    if (MIPopupLayer* purchase = createPurchasePopup(Shop::sharedShop()->getShopGroup(kind->shopGroup), 1)) showChildPopup(purchase, 0);
}

void MyCityResourcePopupLayer::onAddWorkerClicked(CCObject*)
{
    // The worker popup does not open here; handleNetworkResult opens it once the server has
    // answered.
    CityScreen::send(new ProtocolBuildingQueryWorker());
}

bool MyCityResourcePopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MyCityPopupLayer::handleNetworkResult(protocol)) return true;
    if (protocol->getCode() != ProtocolBuildingQueryWorker::kCode) return false;
    // The query was made without a building id, so the popup's own is used. A failed reply opens
    // nothing yet still counts as handled.
    if (protocol->getResult() == 0) showChildPopup(MyCityWorkerPopupLayer::create(getBuildingId()), 2);
    return true;
}
