#pragma once

#include <cstdint>
#include <string>

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "scene/menus/CCMenuItem.h"

class ButtonLabelTTF;
class CCArray;
class CCNode;
class MILabelTTF;
class MILayer;
class MIRadioGroup;
class Player;

// Pieces the alliance screens share: their colours, labels and buttons, the table-row look, the
// player rows of the member and application pages, and the bar fill that must not divide by 0.
namespace AllianceScreenParts {

inline constexpr ccColor3B kWhite{255, 255, 255};
inline constexpr ccColor3B kGold{255, 204, 17};
inline constexpr ccColor3B kBrown{95, 78, 60};
inline constexpr ccColor3B kGreen{89, 122, 32};

// Horizontal alignment 0 left, 1 centre, 2 right, vertically centred; added to the parent.
MILabelTTF* label(const char* text, float font, const CCRect& rect, CCNode* parent, int hAlignment,
                  const ccColor3B& colour, bool shadow = false);
// A button of the image with the text of the key.
ButtonLabelTTF* button(const char* image, const char* key, const CCRect& rect, int touchPriority, CCNode* parent,
                       CCObject* target, SEL_MenuHandler selector, const ccColor3B& colour);
// A tab of the key: the unselected button (with the handler, returned) and the selected one at
// the same place, one item of the group.
ButtonLabelTTF* addTab(MIRadioGroup* group, const char* key, const CCRect& rect, int touchPriority, CCNode* parent,
                       CCObject* target, SEL_MenuHandler selector);
// The usual row background of the alliance tables.
void rowBackground(CCNode* cell);
// The row background with a picture's place at its left (a quality frame's size), the rectangle
// returned through pictureRect; returns the x where the row's texts and plates start.
float pictureRow(CCNode* cell, CCRect& pictureRect);
// Sets the text of the row's label of that tag (the row made it).
void setTaggedText(CCNode* cell, int tag, const std::string& text);
// Removes the child of that tag, if any.
void removeTagged(CCNode* parent, int tag);
// Registers "face_alliance_%d.png" for every portrait id.
void addAlliancePortraits(MILayer* layer);
// A toast of an already made text.
void toastText(const std::string& text);
// value x 100 / need as a bar's percentage (int64 division first); a need of -1 (no next level)
// or 0 shows whenNoNeed.
float barPercent(int64_t value, int64_t need, float whenNoNeed);
bool isCurrentPlayer(const Player* player);
// The name's left edge stays at the label's; the VIP tag and digits follow its right edge. The
// cell holds the tag and digits of those tags (createPlayerRow made them).
void placeVip(CCNode* cell, MILabelTTF* name, float nameLeft, float font, float height, int tagTag, int digitsTag,
              const Player* player);

// The tags of one player row (portrait, level, name, VIP tag and digits).
struct PlayerRowTags
{
    int face;
    int level;
    int name;
    int vipTag;
    int vipDigits;
};
// Builds the row's fixed items; returns the x where the name starts.
float createPlayerRow(CCNode* cell, const PlayerRowTags& tags, float nameGap);
// Fills portrait, level, name and VIP of the player (a member or an applicant).
void fillPlayerRow(CCNode* cell, const PlayerRowTags& tags, float nameLeft, const Player* player, const char* name,
                   float facePosition, int touchPriority);

}  // namespace AllianceScreenParts
