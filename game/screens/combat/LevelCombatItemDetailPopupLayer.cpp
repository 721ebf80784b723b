/*
 * Shows a picture with an explaining text, and lends its closing button and blinking hint to other
 * detail popups. Both helpers are static and work on the popup they are given. They are called
 * from show() once the base class has agreed to show the popup.
 */
#include "screens/combat/LevelCombatItemDetailPopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCSequence.h"

// Both texts are copied into strings, because the fight screen passes pointers into local strings
// that are gone when show() runs.
LevelCombatItemDetailPopupLayer::LevelCombatItemDetailPopupLayer(const char* image, const char* text)
    : m_image(image), m_text(text)
{
}

LevelCombatItemDetailPopupLayer* LevelCombatItemDetailPopupLayer::create(const char* image, const char* text)
{
    auto* popup = new LevelCombatItemDetailPopupLayer(image, text);
    popup->autorelease();
    return popup;
}

void LevelCombatItemDetailPopupLayer::addCloseAnywhere(BrennmarPopupLayer* popup)
{
    // The button covers the whole popup and calls the popup's own close handler, so the popup
    // needs no handler of its own for this.
    MIMenuItemImage* anywhere = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 1), popup,
                                                        popup, menu_selector(BrennmarPopupLayer::onCloseButton));
    addMenuWithItems(popup, popup->getTouchPriority(), anywhere, nullptr);
}

void LevelCombatItemDetailPopupLayer::addLongTouchHint(BrennmarPopupLayer* popup)
{
    MILabelTTF* hint = MILabelTTF::create(getString("level_combat_long_touch_tip"), 0.0371f,
                                          CCRect(0.5f, 0.0265f, 1.0f, 0.053f), popup, 1, 1, 1);
    // One round takes two seconds: half a second to appear, one second to stay and half a second
    // to fade.
    hint->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::create(
        CCFadeIn::create(0.5f), CCDelayTime::create(1.0f), CCFadeOut::create(0.5f), nullptr))));
}

bool LevelCombatItemDetailPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    addCloseAnywhere(this);
    // The width follows from the fixed height of 0.16, so the picture keeps its proportions.
    const float w = imageWidthRatio(m_image.c_str(), 0.16f, this);
    MISprite::create(m_image.c_str(), CCRect(0.5f, 0.7f, w, 0.16f), this, 2);
    MILabelTTF::create(m_text.c_str(), 0.04f, CCRect(0.5f, 0.41f, 0.5f, 0.4f), this, 1, 1, 0);
    addLongTouchHint(this);
    return true;
}
