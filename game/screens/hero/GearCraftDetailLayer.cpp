/*
 * Builds the panel for one gear craft once and refills it in place when another craft is chosen.
 * init lays out the fixed parts and empty labels, then calls updateByData, which reads everything
 * that depends on m_craft; setGearCraftData swaps the craft and goes through the same path. The
 * button handlers read m_craft at the moment of the click, so they act on the craft currently
 * shown. Forging and the obtain query go out as protocol requests, while special forging opens its
 * own popup.
 */
#include "screens/hero/GearCraftDetailLayer.h"

#include "data/StringResCache.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftData.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/MISprite.h"
#include "protocol/campaign/ProtocolQueryObtain.h"
#include "protocol/gear/ProtocolGearForge.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/hero/GearForgeSpecialPopupLayer.h"

namespace {

// What a gear craft is called in obtain queries.
constexpr int32_t kObtainGearCraft = 3;

}  // namespace

GearCraftDetailLayer::~GearCraftDetailLayer() = default;

GearCraftDetailLayer* GearCraftDetailLayer::create(GearCraftData* craft, const CCRect& relativeRect, int touchPriority,
                                                   CCNode* parent)
{
    auto* detail = new GearCraftDetailLayer();
    // The craft has to be set before placePage, which runs init, and init already reads the
    // craft's silver cost.
    detail->m_craft = craft;
    detail->setTag(kTag);
    ScreenText::placePage(detail, touchPriority, relativeRect, parent);
    return detail;
}

bool GearCraftDetailLayer::init()
{
    const float b = imageWidthRatio("frame_quality_0.png", 0.17f, this);
    const float f = imageWidthRatio("bg_button_2.png", 0.11f, this);
    // The text column takes what the icon leaves between margins of 0.05: it starts at b + 0.08, a
    // gap of 0.03 after the icon, and ends at b + 0.08 + 0.9 - b - 0.03 = 0.95.
    const float d = 0.9f - b - 0.03f;
    const float textX = b + 0.08f + d / 2;
    MISprite::create("bg_popup_14.png", CCRect(0.5f, 0.5f, 1, 1), this, 1);
    m_iconRect = CCRect(b / 2 + 0.05f, 0.885f, b, 0.17f);
    // The frame is added at z-order 2 so that it stays above the icon, which updateByData creates
    // later and replaces on every refresh.
    addChild(MISprite::create("frame_quality_0.png", m_iconRect, this, 0), 2);
    m_nameLabel = ScreenText::label("", 0.051f, CCRect(textX, 0.919f, d, 0.102f), this, 0, ScreenText::kBrown);
    m_countLabel = ScreenText::label("", 0.0442f, CCRect(textX, 0.834f, d, 0.068f), this, 0, ScreenText::kBrown);

    MIScale9Sprite::create("bg_text_14.png", CCRect(0.5f, 0.6656f, 0.9f, 0.2488f), CCRect(9, 9, 33, 33), this, 1);
    MIScrollView* view = nullptr;
    m_descriptionLabel = ScreenText::scrollingLabel(CCRect(0.5f, 0.6656f, 0.81f, 0.23636f), 0.04136f, getTouchPriority(), this, &view);
    m_scrollView = view;
    auto button = [&](const char* key, float x, float y, SEL_MenuHandler action) {
        ButtonLabelTTF::create("bg_button_2.png", "bg_button_2.png", getString(key), CCRect(x, y, f, 0.11f),
                               getTouchPriority(), this, this, action)
            ->setTextColor(ScreenText::kGold);
    };
    button("obtain_method", 0.5f, 0.4762f, menu_selector(GearCraftDetailLayer::onObtainClicked));

    MIScale9Sprite::create("bg_text_18.png", CCRect(0.5f, 0.2856f, 0.9f, 0.2512f), CCRect(19, 19, 45, 20), this, 1);
    ScreenText::label(getString("forge_cost"), 0.0442f, CCRect(0.5f, 0.3672f, 0.81f, 0.068f), this, 1, ScreenText::kBrown);
    m_craftCountLabel = ScreenText::label("", 0.0408f, CCRect(0.5f, 0.2924f, 0.81f, 0.0816f), this, 0, ScreenText::kBrown);
    m_cost = CostSprite::create(kSilver, m_craft->getGearCraft()->getForgeSilverCost(), 0, 1,
                                CCRect(0.5f, 0.2108f, 0.81f, 0.0816f), getTouchPriority(), this);
    m_cost->setTextColor(ScreenText::kBrown);

    // The two buttons stand evenly about the middle with a tenth of a button width between them:
    // for f = 0.3 their centres are 0.335 and 0.665, which leaves a gap of 0.03.
    button("special_forge", 0.5f - 0.05f * f - f / 2, 0.095f, menu_selector(GearCraftDetailLayer::onSpecialForgeClicked));
    button("forge", 0.5f + 0.05f * f + f / 2, 0.095f, menu_selector(GearCraftDetailLayer::onForgeClicked));
    // This must stay last, as updateByData uses the labels, the scroll view and the cost row
    // without null checks.
    updateByData();
    return true;
}

void GearCraftDetailLayer::setGearCraftData(GearCraftData* craft)
{
    m_craft = craft;
    updateByData();
}

void GearCraftDetailLayer::updateByData()
{
    MINode::updateByData();
    GearCraft* craft = m_craft->getGearCraft();
    // There is no icon yet on the first call from init; later calls take the old one off so that
    // icons do not pile up in the same rectangle.
    if (m_icon != nullptr) m_icon->removeFromParentAndCleanup(true);
    m_icon = MISprite::create(textOf(craft->getImage()), m_iconRect, this, 1);
    ScreenText::setText(m_nameLabel, textOf(craft->getName()));
    ScreenText::setText(m_countLabel, safeFormat(getString("own_item_num"), m_craft->getCount()));
    ScreenText::setScrollingText(m_scrollView, m_descriptionLabel, textOf(craft->getDescription()));
    // Shows the count held against the count needed, so 3 held with 10 needed ends in ":3/10".
    ScreenText::setText(m_craftCountLabel, safeFormat("%s:%d/%d", getString("gear_craft"),
                                                      m_craft->getCount(), craft->getForgeGearCraftCost()));
    m_cost->setRequired(craft->getForgeSilverCost());
}

void GearCraftDetailLayer::onForgeClicked(CCObject*)
{
    GearCraft* craft = m_craft->getGearCraft();
    // Holding exactly the needed number is enough. Only the crafts are checked before sending; the
    // silver cost is not compared here.
    if (m_craft->getCount() < craft->getForgeGearCraftCost()) {
        ScreenActions::toast("not_enough_gear_craft");
        return;
    }
    ScreenActions::send(new ProtocolGearForge(craft->getId(), 0));
}

void GearCraftDetailLayer::onSpecialForgeClicked(CCObject*)
{
    // The popup gets the same craft entry, and the craft count is not checked on this path.
    MIMainLayer::getCurrentMainLayer()->showPopup(GearForgeSpecialPopupLayer::create(m_craft));
}

void GearCraftDetailLayer::onObtainClicked(CCObject*)
{
    ScreenActions::send(new ProtocolQueryObtain(kObtainGearCraft, m_craft->getGearCraft()->getId()));
}
