#pragma once

#include <cstdint>
#include <string>

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenText.h"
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
using ScreenText::clockText;
using ScreenText::keyValue;
using ScreenText::label;
using ScreenText::placePage;
using ScreenText::setText;
using ScreenText::showFeatureTip;

// A figure row: the key's text right-aligned up to nameEnd, the icon (iconWidth x height) after
// it and a value label (returned) left-aligned after the icon; all white.
MILabelTTF* valueRow(CCNode* parent, const char* key, const char* icon, float nameEnd, float iconWidth, float y,
                     float height, float font);
// A layer the parent's size, centred in it, added, initialised and autoreleased.
void placeFullSize(CCNode* layer, CCNode* parent);
// Declares the image of every troop kind as a resource of the layer.
void addTroopImages(MILayer* layer);

}  // namespace CityScreen
