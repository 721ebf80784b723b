/*
 * Presents the features of one unlock entry. The constructor registers the pictures and starts the
 * time during which taps are ignored; show then lays out the banner and a centred row of pictures,
 * and covers it all with one button whose tap closes the popup. The row is worked out in fractions
 * of the popup, with rects given by their centre.
 */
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

const char* imageOf(CCObject* feature)
{
    return static_cast<FeatureUnlock*>(feature)->getImage()->getCString();
}

}  // namespace

FeatureUnlockPopupLayer::FeatureUnlockPopupLayer(FeatureUnlockLevel* entry) : m_entry(entry)
{
    // Held until the destructor, as show and getEntry read the entry long after create has
    // returned.
    m_entry->retain();
    // Counted from construction, not from show, so time spent waiting to be shown uses up part of
    // it.
    m_closableAt = currentTimeMillis() + kIgnoreTapsMillis;
    setAnimationStyle(kNoAnimation);
    addImageResource("text_feature_unlocked.png", false);
    addImageResource("shine_orange.png", false);
    CCArray* unlocks = m_entry->getUnlocks();
    for (unsigned int i = 0; i < unlocks->count(); ++i) {
        // A downloaded file may give a feature no picture: nothing to load.
        const char* image = imageOf(unlocks->objectAtIndex(i));
        if (*image != '\0') addImageResource(image, false);
    }
}

FeatureUnlockPopupLayer::~FeatureUnlockPopupLayer()
{
    m_entry->release();
}

FeatureUnlockPopupLayer* FeatureUnlockPopupLayer::create(FeatureUnlockLevel* entry)
{
    auto* popup = new FeatureUnlockPopupLayer(entry);
    popup->autorelease();
    return popup;
}

bool FeatureUnlockPopupLayer::show(int argument)
{
    // When the base refuses to show, nothing may be built on top of it.
    if (!BrennmarPopupLayer::show(argument)) return false;
    MISprite::create("text_feature_unlocked.png",
                     CCRect(0.5f, 0.63f, imageWidthRatio("text_feature_unlocked.png", 0.24f, this), 0.24f), this, 1);

    CCArray* unlocks = m_entry->getUnlocks();
    const unsigned int n = unlocks->count();
    // A level of a downloaded file may list no feature: no row.
    if (n > 0) {
        // Every picture takes the width of the first one.
        const float w = imageWidthRatio(imageOf(unlocks->objectAtIndex(0)), kPictureHeight, this);
        const float rowWidth = static_cast<float>(n) * w + static_cast<float>(n - 1) * kPictureGap;
        // Centre of the first picture, with the row centred on 0.5: three pictures 0.2 wide make a
        // row of 0.64, with centres at 0.28, 0.5 and 0.72.
        float x = 0.5f - rowWidth / 2 + w / 2;
        for (unsigned int i = 0; i < n; ++i, x += w + kPictureGap) {
            auto* feature = static_cast<FeatureUnlock*>(unlocks->objectAtIndex(i));
            const CCRect rect(x, 0.43f, w, kPictureHeight);
            // Added before the picture in the same place, so it lies behind; only the shine turns,
            // the picture stays upright.
            MISprite* shine = MISprite::create("shine_orange.png", rect, this, 1);
            shine->runAction(CCRepeatForever::create(CCRotateBy::create(kShineTurnSeconds, 360)));
            // No picture, or one the bundle lacks, stays an empty sprite; the name still shows.
            MISprite::create(imageOf(feature), rect, this, 1);
            MILabelTTF* label =
                MILabelTTF::create(feature->getName()->getCString(), 0.04f, CCRect(x, 0.31f, 1.0f, 0.08f), this, 1, 1, 1);
            label->enableOutline();
        }
    }

    MIMenuItemImage* everywhere = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 1),
                                                          this, this, menu_selector(FeatureUnlockPopupLayer::onTapped));
    addMenuWithItems(this, getTouchPriority(), everywhere, nullptr);
    return true;
}

void FeatureUnlockPopupLayer::onTapped(CCObject* /*sender*/)
{
    // The tap is dropped, not put off: the player has to tap again once the time is over.
    if (currentTimeMillis() < m_closableAt) return;
    onCloseButton();
}
