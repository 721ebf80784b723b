#include "screens/main/BrennmarMainLayer.h"

void BrennmarMainLayer::onPopupShown() {}

void BrennmarMainLayer::onAllPopupsClosed() {}

void BrennmarMainLayer::showLayerFeatureTip() {}
