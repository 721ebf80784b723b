/*
 * Provides the frame of a list popup in two steps: addImages registers the pictures with the
 * popup, and build draws the panel, buttons and title plate into it. No state is kept between the
 * two, so the popup passed in holds everything.
 */
#include "screens/other/ListPopupPanel.h"

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "screens/common/ScreenText.h"

namespace ListPopupPanel {

void addImages(MILayer* popup)
{
    for (const char* image : {"bg_popup_1.png", "title_text_bg_1.png", "bg_table_item_0.png", "bg_table_item_8.png",
                              "bg_text_1.png", "bg_button_2.png", "text_claim_reward.png", "frame_quality_0.png",
                              "border_table_upper.png", "border_table_lower.png"})
        popup->addImageResource(image, false);
}

CCRect build(BrennmarPopupLayer* popup, const char* titleKey)
{
    const float a = BrennmarPopupLayer::getAspectScale();
    const float w = 0.7f * a;
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, w, 0.9f), CCRect(25, 25, 26, 15), popup, 1);
    popup->addCloseAndHelpButtons(w, 0.9f);
    MISprite::create("title_text_bg_1.png",
                     CCRect(0.5f, 0.8735f, imageWidthRatio("title_text_bg_1.png", 0.072f, popup), 0.072f), popup, 1);
    ScreenText::label(getString(titleKey), 0.036f, CCRect(0.5f, 0.8735f, 1.0f, 0.072f), popup, 1, ScreenText::kGold);
    // The width is nine tenths of the panel's 0.7 * a, which leaves 0.035 * a free on either side.
    // The upper edge, 0.4505 + 0.36 = 0.8105, stays below the title plate's lower edge at 0.8375.
    return CCRect(0.5f, 0.4505f, 0.63f * a, 0.72f);
}

}  // namespace ListPopupPanel
