/*
 * Shows three buttons that differ only in text, height and tag, and reports the tapped one by its
 * tag. All three share one callback, which passes the tag to the current main layer as an OK
 * answer and then closes the popup. The popup itself uses up nothing.
 */
#include "screens/hero/ItemUseAmountSelectPopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "screens/common/ScreenTags.h"
#include "screens/common/ScreenText.h"
#include "screens/main/BrennmarMainLayer.h"

ItemUseAmountSelectPopupLayer* ItemUseAmountSelectPopupLayer::create()
{
    auto* popup = new ItemUseAmountSelectPopupLayer();
    popup->setAnimationStyle(kScalePop);
    popup->autorelease();
    return popup;
}

bool ItemUseAmountSelectPopupLayer::show(int argument)
{
    // The base class goes first, and nothing is built when it refuses.
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float a = getAspectScale();
    const float c = imageWidthRatio("bg_button_7.png", 0.1f, this);
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, 0.3f * a, 0.4f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(0.3f * a, 0.4f);
    // The rows are 0.12 apart and 0.1 high, which leaves 0.02 between buttons. They cover 0.31 to
    // 0.65 of the height, inside the panel's 0.3 to 0.7.
    const struct
    {
        const char* key;
        float y;
        int tag;
    } choices[] = {
        {"use_1", 0.6f, ScreenTag::kUseOnePrompt},
        {"use_10", 0.48f, ScreenTag::kUseTenPrompt},
        {"use_all", 0.36f, ScreenTag::kUseAllPrompt},
    };
    for (const auto& choice : choices) {
        ButtonLabelTTF* button = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString(choice.key),
                                                        CCRect(0.5f, choice.y, c, 0.1f), getTouchPriority(), this, this,
                                                        menu_selector(ItemUseAmountSelectPopupLayer::onChoiceClicked));
        button->setTextColor(ScreenText::kWhite);
        // The tag goes on the inner menu item because that is the sender the callback receives.
        button->getMenuItem()->setTag(choice.tag);
    }
    return true;
}

void ItemUseAmountSelectPopupLayer::onChoiceClicked(CCObject* sender)
{
    // The answer goes out before the popup closes, while the sender that carries the tag is still
    // part of it.
    MIMainLayer::getCurrentMainLayer()->handleMessageResult(BrennmarMainLayer::kOkButton, static_cast<CCNode*>(sender)->getTag(),
                                                            nullptr);
    onCloseButton();
}
