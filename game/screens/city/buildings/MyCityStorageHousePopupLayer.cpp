/*
 * Builds the popup of building 8 and keeps its four numbers up to date. show() lays out the panel
 * and the label rows once, then fills them through updateByData(). After that, a data change
 * rewrites all four labels, while the tick of each second rewrites only the two stocks. Every
 * value is read afresh from the shared Player, so the popup holds no copy that could go stale.
 */
#include "screens/city/buildings/MyCityStorageHousePopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "screens/city/CityScreenHelpers.h"

namespace {

constexpr const char* kPanel = "bg_popup_20.png";

std::string whole(int64_t value)
{
    // The cast makes the argument match %lld on platforms where int64_t is a plain long.
    return safeFormat("%lld", static_cast<long long>(value));
}

}  // namespace

MyCityStorageHousePopupLayer::MyCityStorageHousePopupLayer()
{
    // The id is fixed here, which is why create() takes none.
    setBuildingId(8);
    setTag(kTag);
    addImageResource(kPanel, false);
}

MyCityStorageHousePopupLayer::~MyCityStorageHousePopupLayer() = default;

MyCityStorageHousePopupLayer* MyCityStorageHousePopupLayer::create()
{
    auto* popup = new MyCityStorageHousePopupLayer();
    popup->autorelease();
    return popup;
}

bool MyCityStorageHousePopupLayer::show(int argument)
{
    // When the base refuses to show, no child is built and the labels stay unset.
    if (!MyCityPopupLayer::show(argument)) return false;
    using namespace CityScreen;
    const float w = imageWidthRatio(kPanel, 0.8f, this);
    const float wi = imageWidthRatio("tag_food.png", 0.084f, this);
    const float xr = 0.5f - 0.15f * w;
    addTitle("", 0.715f);
    addCloseAndHelpButtons(w, 0.715f);
    MISprite::create(kPanel, CCRect(0.5f, 0.4575f, w, 0.8f), this, 1);
    addOrderBar(w, 0.85f, 0.7075f, 0.1f);
    const auto row = [&](const char* key, const char* icon, float y) {
        return valueRow(this, key, icon, xr, wi, y, 0.084f, 0.042f);
    };
    m_foodStock = row("own", "tag_food.png", 0.5995f);
    m_foodProtection = row("protection_capacity", "tag_food.png", 0.4915f);
    m_oreStock = row("own", "tag_ore.png", 0.3915f);
    m_oreProtection = row("protection_capacity", "tag_ore.png", 0.2915f);
    // Must follow the rows, since it writes into the labels they return.
    updateByData();
    return true;
}

void MyCityStorageHousePopupLayer::showStocks()
{
    Player* player = Player::sharedPlayer();
    CityScreen::setText(m_foodStock, whole(player->getFood()));
    CityScreen::setText(m_oreStock, whole(player->getOre()));
}

void MyCityStorageHousePopupLayer::updateByData()
{
    MyCityPopupLayer::updateByData();
    Player* player = Player::sharedPlayer();
    showStocks();
    CityScreen::setText(m_foodProtection, whole(player->getFoodProtection()));
    CityScreen::setText(m_oreProtection, whole(player->getOreProtection()));
}

// The protected amounts are left out here; they change only through updateByData().
void MyCityStorageHousePopupLayer::updateBySecond()
{
    MyCityPopupLayer::updateBySecond();
    showStocks();
}
