/*
 * Answers from the feature cache and shows the refusal itself, so a caller need only stop on
 * false.
 */
#include "screens/worldmap/FeatureGate.h"

#include "data/features/FeatureUnlockCache.h"
#include "framework/ui/ToastSprite.h"

bool featureUnlockedOrToast(int32_t feature)
{
    FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
    if (features->isFeatureUnlocked(feature)) return true;
    ToastSprite::showToast(features->getLockedText(feature));
    return false;
}
