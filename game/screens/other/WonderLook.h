#pragma once

#include "core/math/CCGeometry.h"

class BrennmarPopupLayer;
class CCNode;
class MILabelTTF;

// What the noble-title and wonder popups share: the large list panel with its title plate, and
// the table row of a framed picture with a banner line and a line under it.
namespace WonderLook {

// The panel width of the list popups.
float listWidth();
// "bg_popup_1.png" of the list width and height 0.9 with close and help buttons, and the title
// plate at the top with the key's text.
void addListPanel(BrennmarPopupLayer* popup, const char* titleKey);
// The table's place in such a panel.
CCRect listTableRect();
// A row: its background, the quality frame at the left, a banner strip at the height with a
// shadowed white label tagged nameTag, and a green label under it tagged lineTag. The width is
// what the row leaves right of the frame for both lines.
// With frameOver the frame is drawn over the picture each fill places; otherwise the picture goes over it.
void addRow(CCNode* cell, float stripY, float textWidth, int nameTag, int lineTag, bool frameOver = false);
// The rectangle of the row's picture (under the frame).
CCRect rowPictureRect(CCNode* cell);
// The label of the tag in a row that addRow made.
MILabelTTF* rowLabel(CCNode* cell, int tag);
// Registers the picture of every title of the wonder data with the popup that draws them: they
// are no item's, so the start-up does not load them.
void addTitlePictures(BrennmarPopupLayer* popup);

}  // namespace WonderLook
