#pragma once

#include "framework/ui/BrennmarPopupLayer.h"

// Groups the popups of the start-up flow by type; it adds nothing to the game's popup.
class StartPopupLayer : public BrennmarPopupLayer
{
};
