#pragma once

#include <string>

#include "core/math/CCGeometry.h"

class BrennmarPopupLayer;
class MILayer;

// The frame the quest, event and boost lists share: the panel with close and help buttons and the
// titled plate.
namespace ListPopupPanel {

// The images of the frame and of the list rows, for the popup to load.
void addImages(MILayer* popup);

// Builds it in the popup with the title key's text; the table's rectangle.
CCRect build(BrennmarPopupLayer* popup, const char* titleKey);

}  // namespace ListPopupPanel
