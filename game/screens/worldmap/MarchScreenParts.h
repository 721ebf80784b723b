#pragma once

#include <string>

#include "core/math/ccTypes.h"
#include "core/math/CCGeometry.h"
#include "scene/menus/CCMenuItem.h"

class BrennmarPopupLayer;
class CCNode;
class CCObject;
class ButtonLabelTTF;
class CCTableViewCell;
class MILabelTTF;
class MITableView;

// The pieces the march and army screens share: their panels, title bars, labels and buttons, and
// the row frame of their tables.
namespace MarchScreen {

inline const ccColor3B kWhite{255, 255, 255};
inline const ccColor3B kGold{255, 204, 17};
inline const ccColor3B kGreen{89, 122, 32};

// A 9-slice panel centred in the popup.
void addPanel(BrennmarPopupLayer* popup, const char* image, float width, float height);
// "title_text_bg_1.png" at the height with the key's text on it.
void addTitleBar(BrennmarPopupLayer* popup, float y, const char* key, float font);
// A label of the colour (hAlignment 0 left, 1 centre, 2 right), vertically centred.
MILabelTTF* addLabel(const char* text, float font, const CCRect& rect, CCNode* parent, int hAlignment,
                     const ccColor3B& colour);
void setText(MILabelTTF* label, const std::string& text);
// A button of the image with the key's text in white; selector on target.
ButtonLabelTTF* addButton(const char* image, const char* key, const CCRect& rect, int touchPriority, CCNode* parent,
                          CCObject* target, SEL_MenuHandler selector);

// A row of a list: its background, the quality frame at the left (returned: the icon's place), and
// the strip with a white shadowed name label (tagged, of the font fraction of the cell's height)
// above a green label (tagged). The frame is as wide as the sizing picture at the height share.
CCRect addRowFrame(CCTableViewCell* cell, int nameTag, int secondTag, float nameFont = 0.16f,
                   const char* sizing = "frame_quality_0.png", float height = 0.9f);
// The icon in the frame's place, replacing the previous one of the tag; none for a null image.
void replaceIcon(CCTableViewCell* cell, const char* image, const CCRect& place, int tag);
void setCellText(CCTableViewCell* cell, int tag, const std::string& text);
// A button of a row that takes touches only inside the table's visible rows.
ButtonLabelTTF* addRowButton(MITableView* table, CCTableViewCell* cell, const char* key, const CCRect& rect,
                             int tag, SEL_MenuHandler selector);
// Shows or hides the row's button of the tag and hands it the object.
void showRowButton(CCTableViewCell* cell, int tag, bool visible, CCObject* object);
// The object a row button carries; null for another sender.
CCObject* rowObjectOf(CCObject* sender);

}  // namespace MarchScreen
