#pragma once

#include <cstdint>
#include <string>

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"

class CCNode;
class MILabelTTF;
class MILayer;

// Small pieces the building popups of the city share.
namespace CityScreen {

constexpr ccColor3B kWhite{255, 255, 255};
constexpr ccColor3B kBrown{95, 78, 60};
constexpr ccColor3B kGold{255, 204, 17};
constexpr ccColor3B kFull{242, 192, 112};
constexpr ccColor3B kShort{255, 0, 0};
constexpr int kOk = 1001;

// The screens' shared text and actions, under the names the city's popups use.
using ::textOf;
using ScreenActions::confirm;
using ScreenActions::refreshAll;
using ScreenActions::requestFailed;
using ScreenActions::send;
using ScreenActions::toast;

// "%s:%s" of the key's text and a value.
std::string keyValue(const char* key, const std::string& value);
// Remaining milliseconds as hh:mm:ss.
std::string clockText(int64_t millis);
// A label of the colour, vertically centred, added to the parent.
MILabelTTF* label(const char* text, float font, const CCRect& rect, CCNode* parent, int hAlignment,
                  const ccColor3B& colour);
// The guide tip triggered for a layer id (a popup's tag) and parameter, if any.
void showFeatureTip(int32_t layerId, int32_t param);
// A figure row: the key's text right-aligned up to nameEnd, the icon (iconWidth x height) after
// it and a value label (returned) left-aligned after the icon; all white.
MILabelTTF* valueRow(CCNode* parent, const char* key, const char* icon, float nameEnd, float iconWidth, float y,
                     float height, float font);
// A page node given the priority, laid over the rectangle of the parent, added, initialised and
// autoreleased.
void placePage(CCNode* page, int touchPriority, const CCRect& relativeRect, CCNode* parent);
// A layer the parent's size, centred in it, added, initialised and autoreleased.
void placeFullSize(CCNode* layer, CCNode* parent);
// Declares the image of every troop kind as a resource of the layer.
void addTroopImages(MILayer* layer);
// Sets the text only when it changed (labels re-render on every set).
void setText(MILabelTTF* label, const std::string& text);

}  // namespace CityScreen
