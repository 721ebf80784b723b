/*
 * Lays out the forged gear from top to bottom in show: name, level, framed image, one row per
 * effect, the rune text and the OK button. A running y moves down with each row, so the button's
 * place depends on how much text the gear has. Gear data without a gear record still opens, with
 * level 0 and no effects.
 */
#include "screens/hero/GearForgeResultPopupLayer.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "data/campaign/CampaignSkill.h"
#include "data/gear/Gear.h"
#include "data/gear/GearData.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"

namespace {

constexpr ccColor3B kCream{254, 237, 203};
constexpr float kShineTurnSeconds = 10;
// Both the height of a text row and the step from one row to the next.
constexpr float kLine = 0.048f;

}  // namespace

GearForgeResultPopupLayer::GearForgeResultPopupLayer(GearData* gear) : m_gear(gear)
{
    setTag(kTag);
    setAnimationStyle(kNoAnimation);
    addImageResource("shine_orange.png", false);
}

GearForgeResultPopupLayer::~GearForgeResultPopupLayer() = default;

GearForgeResultPopupLayer* GearForgeResultPopupLayer::create(GearData* gear)
{
    // Callers have to check for null; the forge then shows no result popup.
    if (gear == nullptr) return nullptr;
    auto* popup = new GearForgeResultPopupLayer(gear);
    popup->autorelease();
    return popup;
}

bool GearForgeResultPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    Gear* gear = m_gear->getGear();
    ScreenText::label(m_gear->getDisplayName().c_str(), 0.048f, CCRect(0.5f, 0.818f, 1.0f, 0.06f), this, 1, ScreenText::kWhite);
    ScreenText::label(safeFormat("Lv %d", gear != nullptr ? gear->getLevel() : 0).c_str(), 0.0384f,
                      CCRect(0.5f, 0.764f, 1.0f, kLine), this, 1, kCream);
    const float w = imageWidthRatio("frame_quality_0.png", 0.16f, this);
    const CCRect icon(0.5f, 0.66f, w, 0.16f);
    // At 0.4 the shine is larger than the 0.16 image and shows around it from behind, at order 0.
    // It turns 36 degrees a second without end.
    if (MISprite* shine = MISprite::create("shine_orange.png",
                                           CCRect(0.5f, 0.66f, imageWidthRatio("shine_orange.png", 0.4f, this), 0.4f), this, 0)) {
        addChild(shine, 0);
        shine->runAction(CCRepeatForever::create(CCRotateBy::create(kShineTurnSeconds, 360)));
    }
    // Image and frame share order 1, so the one added later lies on top: the frame has to come
    // second.
    if (MISprite* image = MISprite::create(textOf(gear != nullptr ? gear->getImage() : nullptr), icon, this, 0)) addChild(image, 1);
    if (MISprite* frame = MISprite::create(m_gear->getQualityFrameImage().c_str(), icon, this, 0)) addChild(frame, 1);

    // y is the centre of the next free row. Two effects sit at 0.556 and 0.508 and leave y at
    // 0.46.
    float y = 0.556f;
    const unsigned int effects = gear != nullptr && gear->getGearEffects() != nullptr ? gear->getGearEffects()->count() : 0;
    for (unsigned int i = 0; i < effects; ++i) {
        ScreenText::label(m_gear->getEffectText(static_cast<int32_t>(i)).c_str(), 0.0384f, CCRect(0.5f, y, 1.0f, kLine), this, 1,
                          ScreenText::kWhite);
        y -= kLine;
    }
    if (CampaignSkill* rune = m_gear->getRune()) {
        // The box is two rows high, so its centre is half a row below y and its top meets the last
        // row. With y at 0.46 it reaches from 0.484 down to 0.388.
        if (MILabelTTF* text = MILabelTTF::create(rune->getDescription().c_str(), 0.0384f, CCRect(0.5f, y - 0.024f, 0.6f, 0.096f),
                                                  this, 1, 1, 1))
            text->setColor(kCream);
        y -= kLine;
    }
    // After two effects and a rune y is 0.412, so the button's centre is at 0.308 and its top at
    // 0.368, just under the rune text.
    ButtonLabelTTF::create("bg_button_1.png", "bg_button_1.png", getString("ok"),
                           CCRect(0.5f, y - 0.104f, imageWidthRatio("bg_button_1.png", 0.12f, this), 0.12f),
                           getTouchPriority(), this, this, menu_selector(GearForgeResultPopupLayer::onOkClicked));
    return true;
}

void GearForgeResultPopupLayer::onOkClicked(CCObject*)
{
    // Without an animation the popup leaves at once.
    onCloseButton();
}
