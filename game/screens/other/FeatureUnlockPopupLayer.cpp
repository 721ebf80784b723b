#include "screens/other/FeatureUnlockPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/features/FeatureUnlock.h"
#include "data/features/FeatureUnlockLevel.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"

namespace {

constexpr float kPictureHeight = 0.2f;
constexpr float kPictureGap = 0.02f;

const char* imageOf(FeatureUnlock* feature)
{
    CCString* image = feature != nullptr ? feature->getImage() : nullptr;
    return image != nullptr ? image->getCString() : "";
}

}  // namespace

FeatureUnlockPopupLayer::FeatureUnlockPopupLayer(FeatureUnlockLevel* entry) : m_entry(entry)
{
    if (m_entry != nullptr) m_entry->retain();
    m_closableAt = currentTimeMillis() + kIgnoreTapsMillis;
    setAnimationStyle(kNoAnimation);
    addImageResource("text_feature_unlocked.png", false);
    addImageResource("shine_orange.png", false);
    CCArray* unlocks = m_entry != nullptr ? m_entry->getUnlocks() : nullptr;
    for (unsigned int i = 0; unlocks != nullptr && i < unlocks->count(); ++i) {
        const char* image = imageOf(dynamic_cast<FeatureUnlock*>(unlocks->objectAtIndex(i)));
        if (*image != '\0') addImageResource(image, false);
    }
}

FeatureUnlockPopupLayer::~FeatureUnlockPopupLayer()
{
    if (m_entry != nullptr) m_entry->release();
}

FeatureUnlockPopupLayer* FeatureUnlockPopupLayer::create(FeatureUnlockLevel* entry)
{
    auto* popup = new FeatureUnlockPopupLayer(entry);
    popup->autorelease();
    return popup;
}

bool FeatureUnlockPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    MISprite::create("text_feature_unlocked.png",
                     CCRect(0.5f, 0.63f, imageWidthRatio("text_feature_unlocked.png", 0.24f, this), 0.24f), this, 1);

    CCArray* unlocks = m_entry != nullptr ? m_entry->getUnlocks() : nullptr;
    const unsigned int n = unlocks != nullptr ? unlocks->count() : 0;
    if (n > 0) {
        // Every picture takes the width of the first one.
        const float w = imageWidthRatio(imageOf(dynamic_cast<FeatureUnlock*>(unlocks->objectAtIndex(0))),
                                        kPictureHeight, this);
        const float rowWidth = static_cast<float>(n) * w + static_cast<float>(n - 1) * kPictureGap;
        float x = 0.5f - rowWidth / 2 + w / 2;
        for (unsigned int i = 0; i < n; ++i, x += w + kPictureGap) {
            auto* feature = dynamic_cast<FeatureUnlock*>(unlocks->objectAtIndex(i));
            if (feature == nullptr) continue;
            const CCRect rect(x, 0.43f, w, kPictureHeight);
            MISprite* shine = MISprite::create("shine_orange.png", rect, this, 1);
            shine->runAction(CCRepeatForever::create(CCRotateBy::create(kShineTurnSeconds, 360)));
            // A picture the bundle lacks stays an empty sprite; the name still shows.
            if (*imageOf(feature) != '\0') MISprite::create(imageOf(feature), rect, this, 1);
            CCString* name = feature->getName();
            MILabelTTF* label = MILabelTTF::create(name != nullptr ? name->getCString() : "", 0.04f,
                                                   CCRect(x, 0.31f, 1.0f, 0.08f), this, 1, 1, 1);
            label->enableOutline();
        }
    }

    MIMenuItemImage* everywhere = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 1),
                                                          this, this, menu_selector(FeatureUnlockPopupLayer::onTapped));
    if (everywhere != nullptr) addMenuWithItems(this, getTouchPriority(), everywhere, nullptr);
    return true;
}

void FeatureUnlockPopupLayer::onTapped(CCObject* /*sender*/)
{
    if (currentTimeMillis() < m_closableAt) return;
    onCloseButton();
}
