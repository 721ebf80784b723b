#include "screens/main/BrennmarMainLayer.h"

#include "core/CCLog.h"

void BrennmarMainLayer::onPopupShown() {}

void BrennmarMainLayer::onAllPopupsClosed() {}

void BrennmarMainLayer::showLayerFeatureTip() {}

void BrennmarMainLayer::showNotEnoughPrompt(int32_t id)
{
    CCLog("not built yet: not-enough prompt for %d", id);
}
