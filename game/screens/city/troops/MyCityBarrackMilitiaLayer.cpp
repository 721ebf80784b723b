/*
 * Shows the militia figures and the officer count, with buttons for assigning officers and buying
 * militia. init builds all nodes and then calls updateByData, which writes the officer line, lays
 * it out again and goes on to updateBySecond for the three militia numbers. updateBySecond can
 * also run alone, leaving the officer line untouched. The plus button only sends a request;
 * MyCityBarrackPopupLayer acts on the answer.
 */
#include "screens/city/troops/MyCityBarrackMilitiaLayer.h"

#include "data/StringResCache.h"
#include "data/items/Shop.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/city/ProtocolBuildingQueryWorker.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/main/GameHooks.h"

namespace {

// Heights and positions are fractions of the page. The font is half a row high, and the officer
// line is centred at half the buy button's height (0.223141 / 2), which puts the button on the
// bottom edge.
constexpr float kRowHeight = 0.173554f;
constexpr float kFont = 0.086777f;
constexpr float kOfficerY = 0.11157f;
constexpr float kOfficerHeight = 0.167355f;
constexpr int32_t kMilitiaShopGroup = 24;

}  // namespace

MyCityBarrackMilitiaLayer::MyCityBarrackMilitiaLayer() = default;

MyCityBarrackMilitiaLayer::~MyCityBarrackMilitiaLayer() = default;

MyCityBarrackMilitiaLayer* MyCityBarrackMilitiaLayer::create(const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    auto* layer = new MyCityBarrackMilitiaLayer();
    CityScreen::placePage(layer, touchPriority, relativeRect, parent);
    return layer;
}

bool MyCityBarrackMilitiaLayer::init()
{
    using namespace CityScreen;
    const float f = imageWidthRatio("tag_food.png", kRowHeight, this);
    const auto row = [&](const char* key, float y) {
        return valueRow(this, key, "tag_militia.png", 0.411765f, f, y, kRowHeight, kFont);
    };
    // The first row ends at the top edge (0.913223 + 0.173554 / 2 = 1), and the rows follow in
    // steps of 0.193554, a row height plus a gap of 0.02.
    m_stock = row("own", 0.913223f);
    m_capacity = row("capacity", 0.719669f);
    m_production = row("production", 0.526116f);

    const float w = imageWidthRatio("tag_worker.png", kOfficerHeight, this);
    m_officerIcon = MISprite::create("tag_officer.png", CCRect(w / 2, kOfficerY, w, kOfficerHeight), this, 1);
    // The text is still empty, so the label's and the plus button's places are provisional until
    // updateByData measures the real width.
    m_officerLabel = label("", 0.083678f, CCRect(w, kOfficerY, 0, kOfficerHeight), this, 0, kWhite);
    const float wp = imageWidthRatio("tag_plus.png", kOfficerHeight, this);
    m_officerPlus = MIMenuItemImage::create("tag_plus.png", "tag_plus.png", CCRect(w + wp / 2, kOfficerY, wp, kOfficerHeight),
                                            this, this, menu_selector(MyCityBarrackMilitiaLayer::onOfficerPlusClicked));
    if (m_officerPlus != nullptr) {
        addMenuWithItems(this, getTouchPriority(), m_officerPlus.get(), nullptr);
    }
    const float d = imageWidthRatio("bg_button_7.png", 0.223141f, this);
    // Centred half its width from the right edge, so the button ends flush with the page.
    ButtonLabelTTF* buy = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("buy"),
                                                 CCRect(1 - d / 2, kOfficerY, d, 0.223141f), getTouchPriority(), this, this,
                                                 menu_selector(MyCityBarrackMilitiaLayer::onBuyClicked));
    buy->setTextColor(kGold);
    // Comes last because it measures and moves the officer nodes made above and fills the empty
    // labels.
    updateByData();
    return true;
}

void MyCityBarrackMilitiaLayer::updateByData()
{
    MINode::updateByData();
    Player* player = Player::sharedPlayer();
    if (m_officerLabel != nullptr && m_officerIcon != nullptr) {
        CityScreen::setText(m_officerLabel, safeFormat("%s:%d/%d", getString("officer"), player->getOfficerCount(),
                                                       static_cast<int>(player->getOfficerMax())));
        // Icon, label and plus side by side, whatever the text's length.
        const float iconRight = m_officerIcon->getPositionX() + m_officerIcon->boundingBox().size.width / 2;
        // Measured after the text is set, since the width depends on the digits. With the icon's
        // right edge at 40 and a label 100 wide, the label is centred at 90, and a plus button 40
        // wide at 90 + 50 + 20 = 160.
        const float labelWidth = m_officerLabel->boundingBox().size.width;
        m_officerLabel->setPositionX(iconRight + labelWidth / 2);
        if (m_officerPlus != nullptr) {
            m_officerPlus->setPositionX(m_officerLabel->getPositionX() + labelWidth / 2 +
                                        m_officerPlus->boundingBox().size.width / 2);
        }
    }
    // Brings the militia numbers up to date in the same call.
    updateBySecond();
}

void MyCityBarrackMilitiaLayer::updateBySecond()
{
    MINode::updateBySecond();
    Player* player = Player::sharedPlayer();
    CityScreen::setText(m_stock, safeFormat("%lld", static_cast<long long>(player->getMilitia())));
    CityScreen::setText(m_capacity, safeFormat("%lld", static_cast<long long>(player->getMilitiaCapacity())));
    CityScreen::setText(m_production, safeFormat("%lld/h", static_cast<long long>(player->getMilitiaWorkerProduction())));
}

void MyCityBarrackMilitiaLayer::onOfficerPlusClicked(CCObject*)
{
    // Opens nothing itself: the barrack popup shows the worker popup once this query has
    // succeeded.
    CityScreen::send(new ProtocolBuildingQueryWorker());
}

void MyCityBarrackMilitiaLayer::onBuyClicked(CCObject*)
{
    // The purchase popup offers the shop's militia group; when none can be made, the click does
    // nothing.
    MIPopupLayer* popup = createPurchasePopup(Shop::sharedShop()->getShopGroup(kMilitiaShopGroup), 1);
    if (popup != nullptr) MIMainLayer::getCurrentMainLayer()->showPopup(popup);
}
