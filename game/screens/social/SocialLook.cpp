/*
 * Builds the shared parts of the mail and contact popups from free functions that keep no state.
 * Each adds its nodes straight to the given parent, except for the measuring and list helpers.
 * Rectangles carry their centre in origin, in fractions of the parent. A form calls
 * fieldLabelWidth() once, passes the result to addFieldRow() for each row, and puts text into the
 * rectangle that it returns.
 */
#include "screens/social/SocialLook.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"

namespace SocialLook {

void addPanel(CCNode* popup, float width, const char* titleKey)
{
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, width, 0.9f), CCRect(25, 25, 26, 15), popup,
                           1);
    // One rectangle serves both the plate and the title, which keeps the text centred on its
    // plate.
    const CCRect plate(0.5f, 0.8735f, imageWidthRatio("title_text_bg_1.png", 0.072f, popup), 0.072f);
    MISprite::create("title_text_bg_1.png", plate, popup, 1);
    label(getString(titleKey), 0.036f, plate, popup, 1, 1, kGold);
}

void addInnerPanel(CCNode* popup, float width)
{
    MIScale9Sprite::create("bg_table_item_1.png", CCRect(0.5f, 0.5f, 0.9f * width, 0.621f),
                           CCRect(16, 16, 10, 15), popup, 1);
}

MILabelTTF* label(const char* text, float font, const CCRect& rect, CCNode* parent, int hAlignment,
                  int vAlignment, const ccColor3B& colour)
{
    MILabelTTF* made = MILabelTTF::create(text, font, rect, parent, 1, hAlignment, vAlignment);
    made->setColor(colour);
    return made;
}

float fieldLabelWidth(CCNode* parent)
{
    const char* recipient = getString("recipient");
    const char* subject = getString("subject");
    // Compared by characters and not bytes, since translated text may need several bytes for one
    // character. On a tie "recipient" is measured. Sharing one width makes the fields of both rows
    // start at the same x.
    const char* longer = utf8Length(recipient) >= utf8Length(subject) ? recipient : subject;
    return textWidthRatio(longer, kRowFont, kRowHeight, parent);
}

CCRect addFieldRow(CCNode* parent, const char* labelKey, float left, float labelWidth, float y,
                   float fieldWidth)
{
    label(getString(labelKey), kRowFont, CCRect(left + labelWidth / 2, y, labelWidth, kRowHeight), parent, 2,
          1, kFieldLabel);
    // With left 0.1, labelWidth 0.2 and fieldWidth 0.5 the label is centred at 0.2 and the field
    // at 0.55, so the field runs from 0.3 to 0.8, right where the label ends.
    const CCRect field(left + labelWidth + fieldWidth / 2, y, fieldWidth, kRowHeight);
    MIScale9Sprite::create("bg_text_4.png", field, CCRect(6, 5, 17, 15), parent, 1);
    return field;
}

MILabelTTF* fieldText(const char* text, const CCRect& field, CCNode* parent)
{
    // The centre is kept while the width shrinks, which leaves a margin of 5% of the field at each
    // end.
    return label(text, kRowFont,
                 CCRect(field.origin.x, field.origin.y, 0.9f * field.size.width, field.size.height), parent,
                 0, 1, kBrown);
}

ButtonLabelTTF* button(const char* key, const CCRect& rect, int touchPriority, CCNode* parent,
                       CCObject* target, SEL_MenuHandler action)
{
    ButtonLabelTTF* made = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString(key), rect,
                                                  touchPriority, parent, target, action);
    made->setTextColor(kWhite);
    return made;
}

CCArray* sameItems(CCArray* items)
{
    CCArray* same = CCArray::create();
    if (items != nullptr) same->addObjectsFromArray(items);
    return same;
}

void addButtonRow(std::initializer_list<RowButton> buttons, float y, float height, float gap,
                  int touchPriority, CCNode* parent, CCObject* target)
{
    const float b = imageWidthRatio("bg_button_7.png", height, parent);
    // Converted to float before 1 is taken off, so an empty list gives -1 here instead of wrapping
    // round; the loop then adds nothing.
    const auto count = static_cast<float>(buttons.size());
    // The centre of the first button. Three buttons 0.2 wide with gaps of 0.05 take 0.7, so x
    // starts at 0.5 - 0.35 + 0.1 = 0.25 and goes on to 0.5 and 0.75.
    float x = 0.5f - (count * b + (count - 1) * gap) / 2 + b / 2;
    for (const RowButton& row : buttons) {
        button(row.key, CCRect(x, y, b, height), touchPriority, parent, target, row.action);
        x += b + gap;
    }
}

}  // namespace SocialLook
