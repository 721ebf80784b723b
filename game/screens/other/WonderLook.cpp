/*
 * Places the parts that the wonder popups have in common, in fractions of the parent's size. The
 * first two values of a rectangle are its centre, so a right edge is origin.x plus half the width.
 * addRow and the code that later fills the row both take the picture's place from rowPictureRect,
 * which keeps picture and frame aligned.
 */
#include "screens/other/WonderLook.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/WonderParam.h"
#include "data/city/WonderTitle.h"
#include "framework/MIUtils.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "screens/common/ScreenText.h"

namespace WonderLook {

float listWidth()
{
    return 0.7f * BrennmarPopupLayer::getAspectScale();
}

void addListPanel(BrennmarPopupLayer* popup, const char* titleKey)
{
    const float w = listWidth();
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, w, 0.9f), CCRect(25, 25, 26, 15), popup, 1);
    popup->addCloseAndHelpButtons(w, 0.9f);
    const CCRect plate(0.5f, 0.8735f, imageWidthRatio("title_text_bg_1.png", 0.072f, popup), 0.072f);
    MISprite::create("title_text_bg_1.png", plate, popup, 1);
    ScreenText::label(getString(titleKey), 0.036f, plate, popup, 1, ScreenText::kGold);
}

CCRect listTableRect()
{
    return CCRect(0.5f, 0.4505f, 0.9f * listWidth(), 0.72f);
}

CCRect rowPictureRect(CCNode* cell)
{
    // The picture starts 0.025 from the row's left edge at any width, since half of the width is
    // added to the centre.
    const float a = imageWidthRatio("frame_quality_0.png", 0.85f, cell);
    return CCRect(a / 2 + 0.025f, 0.5f, a, 0.85f);
}

void addRow(CCNode* cell, float stripY, float textWidth, int nameTag, int lineTag, bool frameOver)
{
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1.0f, 1.0f), CCRect(48, 0, 86, 89), cell, 1);
    const CCRect picture = rowPictureRect(cell);
    // The frame is added by hand so that frameOver can choose its z order.
    if (MISprite* frame = MISprite::create("frame_quality_0.png", picture, cell, 0)) cell->addChild(frame, frameOver ? 1 : 0);
    const float left = picture.origin.x + picture.size.width / 2 + 0.02f;
    // The strip runs under the whole line: a location with its time left is long.
    const float b = textWidth + 0.02f;
    // The strip is 0.02 wider than the text, which starts 0.01 inside it. With left = 0.245 and
    // textWidth = 0.705 the strip covers 0.245 to 0.97 and the text 0.255 to 0.96.
    MISprite::create("bg_text_1.png", CCRect(left + b / 2, stripY, b, 0.3f), cell, 1);
    if (MILabelTTF* name = ScreenText::label("", 0.2f, CCRect(left + 0.01f + textWidth / 2, stripY, textWidth, 0.3f),
                                             cell, 0, ScreenText::kWhite)) {
        name->enableShadow();
        name->setTag(nameTag);
    }
    if (MILabelTTF* line =
            ScreenText::label("", 0.2f, CCRect(left + 0.01f + textWidth / 2, stripY - 0.4f, textWidth, 0.3f), cell, 0,
                              ccColor3B{89, 122, 32}))
        line->setTag(lineTag);
}

MILabelTTF* rowLabel(CCNode* cell, int tag)
{
    // The cast is unchecked, so the tag must be one of the two that addRow was given.
    return static_cast<MILabelTTF*>(cell->getChildByTag(tag));
}

void addTitlePictures(BrennmarPopupLayer* popup)
{
    CCArray* titles = WonderParam::sharedWonderParam()->getTitles();
    for (unsigned int i = 0; i < titles->count(); ++i) {
        auto* title = static_cast<WonderTitle*>(titles->objectAtIndex(i));
        popup->addImageResource(title->getImage()->getCString(), false);
    }
}

}  // namespace WonderLook
