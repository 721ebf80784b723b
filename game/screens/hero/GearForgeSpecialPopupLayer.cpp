/*
 * Lets the player put gear essence into a forging and shows how that shifts the quality chances.
 * The slider's value is the single source: each change runs refreshLabels, which recomputes the
 * chances, and OK sends the same value with the craft's id. updateByData sets the slider's limits
 * and puts it back to 0, so a refresh drops the chosen amount. The popup closes itself when the
 * forging succeeds.
 */
#include "screens/hero/GearForgeSpecialPopupLayer.h"

#include <algorithm>
#include <string>

#include "data/StringResCache.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftData.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISlider.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/gear/ProtocolGearForge.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenText.h"
#include "screens/main/ScreenSeams.h"

namespace {

int64_t essenceHeld()
{
    return Player::sharedPlayer()->getGearEssence();
}

int qualityCount()
{
    return GearCache::sharedGearCache()->getQualityMax();
}

}  // namespace

// Essence pays off the qualities from the lowest up. A paid one drops to 0, the one being paid
// fades with what is left of its cost, and the higher ones keep their full weight. With costs 10,
// 20, 30, weights 50, 30, 20 and 15 invested, the first is paid and 15 of the second's 20 remain:
// masses 0, 30 * 15 = 450 and 20 * 20 = 400, so the chances are 0, 52.9 and 47.1 percent.
std::vector<double> GearForgeSpecialPopupLayer::qualityChances(const std::vector<int32_t>& costs,
                                                               const std::vector<int32_t>& weights, int qualityMax,
                                                               int32_t invested)
{
    std::vector<double> masses(static_cast<size_t>(std::max(qualityMax, 0)), 0);
    int64_t total = 0;
    int64_t firstCost = -1;
    double sum = 0;
    for (size_t i = 0; i < masses.size(); ++i) {
        if (i >= costs.size() || i >= weights.size()) {
            // A quality missing from either list is marked apart from a real chance of 0, so that
            // its label stays empty instead of showing 0.0%.
            masses[i] = kNoChance;
            continue;
        }
        const int64_t cost = costs[i];
        // Strictly greater, so a quality whose cost is met exactly counts as paid.
        if (total + cost > invested) {
            if (firstCost < 0) {
                firstCost = cost;
                masses[i] = static_cast<double>(weights[i]) * static_cast<double>(total + cost - invested);
            } else {
                // The higher weights are scaled by the full cost of the quality being paid, which
                // puts all masses on one scale. With nothing invested, each is then its weight
                // times the same cost, and the chances follow the plain weights.
                masses[i] = static_cast<double>(weights[i]) * static_cast<double>(firstCost);
            }
            sum += masses[i];
        }
        total += cost;
    }
    for (double& mass : masses) {
        if (mass == kNoChance) continue;
        // Weights all 0 give no chances to share out.
        mass = sum > 0 ? mass * 100 / sum : 0;
    }
    return masses;
}

GearForgeSpecialPopupLayer::GearForgeSpecialPopupLayer(GearCraftData* craft) : m_craft(craft)
{
    setAnimationStyle(kScalePop);
}

GearForgeSpecialPopupLayer::~GearForgeSpecialPopupLayer() = default;

GearForgeSpecialPopupLayer* GearForgeSpecialPopupLayer::create(GearCraftData* craft)
{
    auto* popup = new GearForgeSpecialPopupLayer(craft);
    popup->autorelease();
    return popup;
}

bool GearForgeSpecialPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = 0.65f * getAspectScale();
    // The content takes the middle 0.8 of the panel's width, and l is its left edge.
    const float l = 0.5f - 0.4f * w;
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, w, 0.75f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(w, 0.75f);
    MISprite::create("title_text_bg_1.png", CCRect(0.5f, 0.79625f, imageWidthRatio("title_text_bg_1.png", 0.075f, this), 0.075f),
                     this, 1);
    ScreenText::label(getString("special_forge"), 0.0375f, CCRect(0.5f, 0.79625f, w, 0.075f), this, 1, ScreenText::kGold);

    const float u = imageWidthRatio("frame_quality_0.png", 0.165f, this);
    MISprite::create("tag_gear_essence.png", CCRect(l + u / 2, 0.65375f, u, 0.165f), this, 1);
    m_sliderLeft = l + u + 0.03f * w;
    const float sliderRight = l + 0.8f * w;
    // The label and the plus button start at a provisional x; refreshLabels moves them once the
    // text has a width.
    m_essenceLabel = ScreenText::label("", 0.03712f, CCRect(m_sliderLeft, 0.695f, 0, 0.07425f), this, 0, ScreenText::kWhite);
    const float p = imageWidthRatio("tag_plus.png", 0.07425f, this);
    m_plus = MIMenuItemImage::create("tag_plus.png", "tag_plus.png", CCRect(m_sliderLeft, 0.695f, p, 0.07425f), this, this,
                                     menu_selector(GearForgeSpecialPopupLayer::onPlusClicked));
    addMenuWithItems(this, getTouchPriority(), m_plus.get(), nullptr);
    m_slider = MISlider::create("bar_bg_3.png", "bar_green.png", "bar_thumb_0.png",
                                CCRect((m_sliderLeft + sliderRight) / 2, 0.6125f, sliderRight - m_sliderLeft, 0.0495f),
                                getTouchPriority(), this);
    // Connected before updateByData runs at the end of show, because setting the value there is
    // what fills the labels.
    m_slider->addTargetWithActionForControlEvents(
        this, cccontrol_selector(GearForgeSpecialPopupLayer::onSliderChanged), CCControlEventValueChanged);

    MISprite::create("bg_text_11.png", CCRect(0.5f, 0.51163f, imageWidthRatio("bg_text_11.png", 0.0675f, this), 0.0675f),
                     this, 1);
    ScreenText::label(getString("forge_quality"), 0.0405f, CCRect(0.5f, 0.51163f, w, 0.0675f), this, 1, ScreenText::kWhite);
    float y = 0.51163f;
    for (int i = 0; i < qualityCount(); ++i) {
        // Two columns: an even index starts a new row on the left and the odd one joins it on the
        // right. Five qualities make three rows and leave y at 0.28888.
        if (i % 2 == 0) y -= 0.07425f;
        const float x = i % 2 == 0 ? 0.5f - 0.2f * w : 0.5f + 0.2f * w;
        m_qualityLabels.emplace_back(
            ScreenText::label("", 0.03712f, CCRect(x, y, 0.4f * w, 0.07425f), this, 1, ScreenText::kPale));
    }
    const float okHeight = 0.10125f;
    ButtonLabelTTF::create(
        "bg_button_7.png", "bg_button_7.png", getString("ok"),
        CCRect(0.5f, y - 0.03712f - 0.05063f, imageWidthRatio("bg_button_7.png", okHeight, this), okHeight),
        getTouchPriority(), this, this, menu_selector(GearForgeSpecialPopupLayer::onOkClicked))
        ->setTextColor(ScreenText::kWhite);
    // Comes last, as it needs the slider and all labels.
    updateByData();
    return true;
}

int32_t GearForgeSpecialPopupLayer::invested() const
{
    // The fraction is cut off, so a slider at 12.9 invests 12. Labels and request both read the
    // amount here and so agree.
    return static_cast<int32_t>(m_slider->getValue());
}

void GearForgeSpecialPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    // The smaller of what the player holds and what the craft takes: 500 held with a craft maximum
    // of 300 gives 300.
    const int64_t cap = std::min<int64_t>(essenceHeld(), m_craft->getGearCraft()->getGearEssenceMax());
    // The scale is at least 1 long so that it never has zero length, while the allowed maximum
    // stays at the true cap. Without essence the scale runs to 1 but the thumb is held at 0.
    m_slider->setMaximumValue(static_cast<float>(std::max<int64_t>(cap, 1)));
    m_slider->setMaximumAllowedValue(static_cast<float>(cap));
    // Sends the change, which refreshes the labels.
    m_slider->setValue(0);
}

void GearForgeSpecialPopupLayer::onSliderChanged(CCObject*, CCControlEvent)
{
    refreshLabels();
}

void GearForgeSpecialPopupLayer::refreshLabels()
{
    const int32_t v = invested();
    ScreenText::setText(m_essenceLabel, safeFormat("%s:%lld/%d", getString("gear_essence"),
                                                   static_cast<long long>(essenceHeld()), v));
    // Measured after the new text is set, since its width changes with the digits. The label is
    // placed by its centre, so half the width keeps its left edge on the slider's, and the plus
    // button follows its right edge.
    const float width = m_essenceLabel->boundingBox().size.width;
    const float left = m_sliderLeft * getContentSize().width;
    m_essenceLabel->setPositionX(left + width / 2);
    m_plus->setPositionX(left + width + m_plus->boundingBox().size.width / 2);
    GearCraft* craft = m_craft->getGearCraft();
    const std::vector<double> chances =
        qualityChances(craft->getQualityLevelUpGearEssenceCosts(), craft->getQualityWeights(),
                       static_cast<int>(m_qualityLabels.size()), v);
    for (size_t i = 0; i < m_qualityLabels.size(); ++i) {
        std::string text;
        if (chances[i] != kNoChance) {
            // The text keys count from 1, the labels from 0.
            const std::string quality = "gear_quality_" + std::to_string(i + 1);
            text = safeFormat("%s:%.1f%%", getString(quality.c_str()), chances[i]);
        }
        ScreenText::setText(m_qualityLabels[i], text);
    }
}

void GearForgeSpecialPopupLayer::onOkClicked(CCObject*)
{
    const int32_t v = invested();
    // Without essence nothing is sent and the popup stays open.
    if (v == 0) {
        ScreenActions::toast("need_gear_essence");
        return;
    }
    ScreenActions::send(new ProtocolGearForge(m_craft->getGearCraft()->getId(), v));
}

void GearForgeSpecialPopupLayer::onPlusClicked(CCObject*)
{
    // The shop is served by the game server: one without the essence group sells none here.
    ShopGroup* group = Shop::sharedShop()->getShopGroup(kEssenceShopGroup);
    if (group != nullptr) ScreenSeams::showPopup(ScreenNames::kPurchasePopupLayer, 0, group);
}

bool GearForgeSpecialPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    // Forged: the forge below shows the result.
    if (replyOf<ProtocolGearForge>(protocol) != nullptr && protocol->getResult() == 0) onCloseButton();
    return false;
}
