#pragma once

#include <cstdint>
#include <string>

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"

class CCNode;
class CCLabelTTF;
class MILabelTTF;
class MINode;
class MIScrollView;

// Labels, texts and page placing that the screen areas share.
namespace ScreenText {

constexpr ccColor3B kWhite{255, 255, 255};
constexpr ccColor3B kGold{255, 204, 17};
constexpr ccColor3B kBrown{95, 78, 60};
constexpr ccColor3B kPale{242, 192, 112};
constexpr int32_t kGoldProperty = 800000;

// "%s:%s" of the key's text and a value.
std::string keyValue(const char* key, const std::string& value);
// Remaining milliseconds as hh:mm:ss.
std::string clockText(int64_t millis);
// A label of the colour, vertically centred, added to the parent.
MILabelTTF* label(const char* text, float font, const CCRect& rect, CCNode* parent, int hAlignment,
                  const ccColor3B& colour);
// The guide tip triggered for a layer id (a popup's tag) and parameter, if any.
void showFeatureTip(int32_t layerId, int32_t param);
// A page node given the priority, laid over the rectangle of the parent, added, initialised and
// autoreleased.
void placePage(MINode* page, int touchPriority, const CCRect& relativeRect, CCNode* parent);
// Sets the text only when it changed (labels re-render on every set). A row the screen does not
// have (null: the resource popup's upkeep outside the farm) is left alone.
void setText(MILabelTTF* label, const std::string& text);
// A label as wide as its text and anchored at its middle takes the text, never null, with its left
// edge where it was.
void setTextKeepingLeftEdge(MILabelTTF* label, const char* text);
// A vertical scroll view over the rectangle holding a shadowed text label of the font (both added
// to the parent); the label.
MILabelTTF* scrollingLabel(const CCRect& relativeRect, float font, int touchPriority, CCNode* parent, MIScrollView** view);
// The label's new text shown from its top, centred across the view: a view and label that
// scrollingLabel made.
void setScrollingText(MIScrollView* view, MILabelTTF* label, const char* text);

}  // namespace ScreenText
