#pragma once

#include "core/math/CCGeometry.h"

class CCArray;
class CCNode;
class Mail;
class MINode;
class MIScrollView;

// The body of a mail as the detail and the composer show it: a battle report, a scouting report,
// a reward view or the plain text, by the mail's type.
namespace MailContent {

constexpr float kRewardHeight = 0.4f;

// Sized (width, height) in fractions of the parent and not added to it; the labels keep the font
// size, a fraction of the parent's height. Autoreleased; a mail of an unknown type shows its text.
// The mail is one whose detail was read whole; the height is above 0.
CCNode* createMailContentNode(Mail* mail, float width, float height, float fontFraction, CCNode* parent);
// The body in a vertical scroll view covering the rectangle of the parent, its top at the view's
// top. Added to the parent.
MIScrollView* addMailContentView(Mail* mail, const CCRect& rect, float fontFraction, int touchPriority,
                                 CCNode* parent);

// Pieces of the report bodies, in fractions of the node. A full-width brown text whose top is at
// the top less the offset; returns its height.
float addTopText(CCNode* node, const char* text, float fontFraction, float top);
// A row of reward pictures centred at y, each with its amount under it, from the left edge in
// steps; returns the bottom of the last amount, or 1 without rewards. The list holds Rewards.
float addRewardRow(MINode* node, CCArray* rewards, float y, float step, float fontFraction);
// When the bottom lies below the node, the node grows down by that much and its children move up.
void growDown(CCNode* node, float initialHeight, float bottom);

}  // namespace MailContent
