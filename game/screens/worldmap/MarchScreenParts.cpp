/*
 * Supplies the drawing helpers for march screens: panels, title bars, labels, buttons and table
 * rows. addRowFrame and addRowButton build a row and put tags on its children; setCellText,
 * replaceIcon and showRowButton find those children again by tag to refresh it. showRowButton also
 * stores the row's object on the button's menu item, where rowObjectOf reads it back in a tap
 * handler. Tags must therefore be distinct within a cell.
 */
#include "screens/worldmap/MarchScreenParts.h"

#include <algorithm>

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/MITableView.h"
#include "scene/extensions/CCTableViewCell.h"

namespace MarchScreen {

namespace {

// The stretch rectangle belongs to the art, so an image with other borders needs its own case or
// it gets the last one. image must not be null; the std::string makes the comparison one of
// contents, not pointers.
CCRect capsOf(const char* image)
{
    const std::string name = image;
    if (name == "bg_popup_2.png") return CCRect(6, 6, 16, 19);
    if (name == "bg_table_item_0.png") return CCRect(48, 0, 86, 89);
    return CCRect(25, 25, 26, 15);
}

}  // namespace

void addPanel(BrennmarPopupLayer* popup, const char* image, float width, float height)
{
    MIScale9Sprite::create(image, CCRect(0.5f, 0.5f, width, height), capsOf(image), popup, 1);
}

void addTitleBar(BrennmarPopupLayer* popup, float y, const char* key, float font)
{
    const float height = 0.08f;
    const CCRect rect(0.5f, y, std::max(0.4f, imageWidthRatio("title_text_bg_1.png", height, popup)), height);
    MISprite::create("title_text_bg_1.png", rect, popup, 1);
    addLabel(getString(key), font, rect, popup, 1, kGold);
}

MILabelTTF* addLabel(const char* text, float font, const CCRect& rect, CCNode* parent, int hAlignment,
                     const ccColor3B& colour)
{
    MILabelTTF* label = MILabelTTF::create(text, font, rect, parent, 1, hAlignment, 1);
    label->setColor(colour);
    return label;
}

void setText(MILabelTTF* label, const std::string& text)
{
    // Unchanged text is skipped, so frequent refreshes do not set the label again. A null label is
    // ignored, which setCellText relies on when its tag finds no label.
    if (label != nullptr && text != label->getString()) label->setString(text.c_str());
}

ButtonLabelTTF* addButton(const char* image, const char* key, const CCRect& rect, int touchPriority, CCNode* parent,
                          CCObject* target, SEL_MenuHandler selector)
{
    ButtonLabelTTF* button =
        ButtonLabelTTF::create(image, image, getString(key), rect, touchPriority, parent, target, selector);
    button->setTextColor(kWhite);
    return button;
}

CCRect addRowFrame(CCTableViewCell* cell, int nameTag, int secondTag, float nameFont, const char* sizing, float height)
{
    const float a = imageWidthRatio(sizing, height, cell);
    // With a = 0.15 the frame spans 0.025 to 0.175, the strip starts at 0.185 and both labels at
    // 0.195. The name narrows as a grows, so it ends at 0.985 whatever a is.
    const CCRect place(a / 2 + 0.025f, 0.5f, a, height);
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1.0f, 1.0f), capsOf("bg_table_item_0.png"), cell,
                           1);
    // Order 2 keeps the frame above the icon, which replaceIcon puts at 1, whichever is added
    // later.
    if (CCNode* frame = MISprite::create("frame_quality_0.png", place, cell, 1)) frame->setZOrder(2);
    // The strip takes long names whatever the art's shape.
    const float b = std::max(0.45f, imageWidthRatio("bg_text_1.png", 0.3f, cell));
    MISprite::create("bg_text_1.png", CCRect(a + 0.035f + b / 2, 0.71375f, b, 0.3f), cell, 1);
    // The label reaches past the strip: locations with their times are long.
    const float nameWidth = 0.94f - a;
    if (MILabelTTF* name = addLabel("", nameFont, CCRect(a + 0.045f + nameWidth / 2, 0.71375f, nameWidth, 0.3f), cell, 0,
                                    kWhite)) {
        name->enableShadow();
        name->setTag(nameTag);
    }
    // Clear of the row's buttons at the lower right.
    const float w = 0.35f;
    if (MILabelTTF* second = addLabel("", 0.18f, CCRect(a + 0.045f + w / 2, 0.3f, w, 0.35f), cell, 0, kGreen))
        second->setTag(secondTag);
    return place;
}

// Removes every child with the tag, as each lookup returns only one, so a label or button must not
// share it. A null image just clears the place.
void replaceIcon(CCTableViewCell* cell, const char* image, const CCRect& place, int tag)
{
    while (CCNode* old = cell->getChildByTag(tag)) old->removeFromParentAndCleanup(true);
    if (image == nullptr) return;
    if (MISprite* icon = MISprite::create(image, place, cell, 1)) {
        icon->setTag(tag);
        icon->setZOrder(1);
    }
}

void setCellText(CCTableViewCell* cell, int tag, const std::string& text)
{
    setText(dynamic_cast<MILabelTTF*>(cell->getChildByTag(tag)), text);
}

// Taps go to the table, so the selector must be one of its methods. A narrow button grows about
// its centre: 0.1 wide at 0.8 becomes 0.22, from 0.69 to 0.91. The touch rectangle is read from
// the table here, so the table must already be in its place.
ButtonLabelTTF* addRowButton(MITableView* table, CCTableViewCell* cell, const char* key, const CCRect& rect, int tag,
                             SEL_MenuHandler selector)
{
    // Wide enough for the longer words whatever the art's shape.
    const CCRect wide(rect.origin.x, rect.origin.y, std::max(rect.size.width, 0.22f), rect.size.height);
    ButtonLabelTTF* button = addButton("bg_button_7.png", key, wide, table->getTouchPriority(), cell, table, selector);
    button->setTag(tag);
    // Rows scrolled under the table's borders take no touches.
    button->getMenu()->setTouchRect(table->getWorldBoundingBox());
    return button;
}

void showRowButton(CCTableViewCell* cell, int tag, bool visible, CCObject* object)
{
    auto* button = static_cast<ButtonLabelTTF*>(cell->getChildByTag(tag));
    button->setVisible(visible);
    // Hiding the button also drops the object, so a row filled again does not keep the one it
    // showed before.
    button->getMenuItem()->setUserObject(visible ? object : nullptr);
}

// The sender is the menu item inside the button, where showRowButton stored the object. The caller
// gets a borrowed pointer and must retain it to keep it.
CCObject* rowObjectOf(CCObject* sender)
{
    return static_cast<CCNode*>(sender)->getUserObject();
}

}  // namespace MarchScreen
