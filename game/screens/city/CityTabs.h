#pragma once

#include "screens/common/ScreenTabs.h"

// The building popups' tabs are the screens' usual ones.
namespace CityTabs {
using ScreenTabs::add;
using ScreenTabs::selectBySender;
}  // namespace CityTabs
