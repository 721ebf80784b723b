/*
 * Shows two rally sizes as rows of text, a name with its figure. Building the page ends with a
 * refresh, so the rows are filled from the start. Both kinds of refresh end in updateBySecond,
 * which reads the figures from the shared player again; the page itself keeps nothing but the
 * labels.
 */
#include "screens/city/war/MyCityHallOfWarDetailLayer.h"

#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "screens/city/CityScreenHelpers.h"

namespace {

// Over the common 121 the font is half the row height, 10.5 to 21.
constexpr float kRowHeight = 21.0f / 121;
constexpr float kFont = 10.5f / 121;
constexpr float kNameEnd = 7.0f / 17;

}  // namespace

MyCityHallOfWarDetailLayer::MyCityHallOfWarDetailLayer() = default;

MyCityHallOfWarDetailLayer::~MyCityHallOfWarDetailLayer() = default;

MyCityHallOfWarDetailLayer* MyCityHallOfWarDetailLayer::create(const CCRect& relativeRect, int touchPriority,
                                                               CCNode* parent)
{
    auto* layer = new MyCityHallOfWarDetailLayer();
    CityScreen::placePage(layer, touchPriority, relativeRect, parent);
    return layer;
}

bool MyCityHallOfWarDetailLayer::init()
{
    using namespace CityScreen;
    const float wi = imageWidthRatio("tag_food.png", kRowHeight, this);
    const auto row = [&](const char* key, float y) {
        return valueRow(this, key, "tag_militia.png", kNameEnd, wi, y, kRowHeight, kFont);
    };
    // The rows lie 0.19355 apart: one row height, 21 / 121 or about 0.17355, and a gap of 0.02.
    m_offensive = row("offensive_rally_size", 0.91322f);
    m_defensive = row("defensive_rally_size", 0.71967f);
    // Comes after the rows because it fills their labels.
    updateByData();
    return true;
}

void MyCityHallOfWarDetailLayer::updateByData()
{
    MINode::updateByData();
    updateBySecond();
}

void MyCityHallOfWarDetailLayer::updateBySecond()
{
    MINode::updateBySecond();
    Player* player = Player::sharedPlayer();
    CityScreen::setText(m_offensive, safeFormat("%lld", static_cast<long long>(player->getEffectValue(13, 1))));
    CityScreen::setText(m_defensive, safeFormat("%lld", static_cast<long long>(player->getEffectValue(14, 1))));
}
