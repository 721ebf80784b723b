/*
 * Stacks a help topic's title, texts, item titles and images from the top down in one node. layout
 * keeps y, in points from the bottom, as the upper edge of the free space; the add methods draw
 * just below y and return the height they used. Items are placed by fractions of the node's
 * height, so that height must not change until the last one is added. Only then does the node
 * grow, if y has fallen below 0.
 */
#include "screens/other/HelpScrollViewContainer.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "data/RecordReader.h"
#include "data/help/Help.h"
#include "data/help/HelpItemImage.h"
#include "data/help/HelpItemText.h"
#include "data/help/HelpItemTitle.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "screens/common/TextOf.h"

namespace {

// The sizes here are fractions of the node's height before it grows.
constexpr float kTitleBarHeight = 0.096f;
constexpr float kTitleFont = 0.048f;
constexpr float kItemTitleBarHeight = 0.0816f;
constexpr float kSpacing = 0.02f;
const ccColor3B kGold{255, 204, 17};

}  // namespace

HelpScrollViewContainer* HelpScrollViewContainer::create(const CCSize& size)
{
    auto* container = new HelpScrollViewContainer();
    container->setContentSize(size);
    container->autorelease();
    return container;
}

void HelpScrollViewContainer::layout(Help* help)
{
    const float h = getContentSize().height;

    // The title is shown as text: a help file is a download and never a format.
    const float barWidth = imageWidthRatio("title_text_bg_1.png", kTitleBarHeight, this);
    const float barCentre = 1 - kTitleBarHeight / 2;
    MISprite::create("title_text_bg_1.png", CCRect(0.5f, barCentre, barWidth, kTitleBarHeight), this, 1);
    // A help whose file did not read has no title: the bar stays empty.
    MILabelTTF* title = MILabelTTF::create(textOf(help->getTitle()), kTitleFont,
                                           CCRect(0.5f, barCentre, 1, kTitleBarHeight), this, 1, 1, 1);
    title->setColor(kGold);

    // With h = 1000 the bar takes 96 and the gap 20, so the first item starts at y = 884.
    float y = h - kTitleBarHeight * h - kSpacing * h;
    CCArray* items = help->getItems();
    for (unsigned int i = 0; i < items->count(); ++i) {
        CCObject* item = items->objectAtIndex(i);
        // Stays negative for an item of another class, and addImage returns -1 for an image it
        // cannot show. In both cases y does not move, and no gap is left either.
        float used = -1;
        if (dynamic_cast<HelpItemText*>(item) != nullptr) {
            used = addText(item, y);
        } else if (dynamic_cast<HelpItemTitle*>(item) != nullptr) {
            used = addTitle(item, y);
        } else if (dynamic_cast<HelpItemImage*>(item) != nullptr) {
            used = addImage(item, y);
        }
        if (used >= 0) y -= used + kSpacing * h;
    }

    if (y < 0) {
        // With h = 1000 and y = -300 the height becomes 1300 and the children move up by 300, so
        // the title is at the top edge again and the overflow lies above 0. The gap after the last
        // item is part of y and counts as content.
        setContentSize(CCSize(getContentSize().width, h - y));
        offsetNodeChildren(this, 0, -y);
    }
}

float HelpScrollViewContainer::addText(CCObject* object, float y)
{
    auto* item = static_cast<HelpItemText*>(object);
    const float h = getContentSize().height;
    const char* text = textOf(item->getText());
    // Measured at width 1, the same width the label gets below, so that the line breaks agree with
    // the height reserved.
    const float fraction = textHeightRatio(text, item->getFontSize(), 1, this);
    // The box is placed by its centre, half its height below y. With h = 1000, y = 884 and a
    // fraction of 0.1 the centre is 0.834, and 100 points are returned.
    MILabelTTF* label = MILabelTTF::create(text, item->getFontSize(), CCRect(0.5f, y / h - fraction / 2, 1, fraction),
                                           this, 1, item->getAlignment(), 1);
    label->setColor(item->getColor());
    return fraction * h;
}

float HelpScrollViewContainer::addTitle(CCObject* object, float y)
{
    auto* item = static_cast<HelpItemTitle*>(object);
    const float h = getContentSize().height;
    // The bar's fixed height decides the room taken; the item's font size has no influence on it.
    const float centre = y / h - kItemTitleBarHeight / 2;
    MISprite::create("bg_text_11.png",
                     CCRect(0.5f, centre, imageWidthRatio("bg_text_11.png", kItemTitleBarHeight, this),
                            kItemTitleBarHeight),
                     this, 1);
    MILabelTTF* label = MILabelTTF::create(textOf(item->getText()), item->getFontSize(),
                                           CCRect(0.5f, centre, 1, kItemTitleBarHeight), this, 1, 1, 1);
    label->setColor(item->getColor());
    return kItemTitleBarHeight * h;
}

float HelpScrollViewContainer::addImage(CCObject* object, float y)
{
    auto* item = static_cast<HelpItemImage*>(object);
    const char* name = textOf(item->getImageName());
    // textureForKey looks only in the cache and loads nothing, so the image must have been loaded
    // before the layout runs.
    CCTexture2D* texture = RecordReader::isBareFileName(name) ? CCTextureCache::sharedTextureCache()->textureForKey(name) : nullptr;
    if (texture == nullptr) {
        // An image the bundle lacks takes no room at all.
        CCLog("help image not shown: %s", name);
        return -1;
    }
    const float h = getContentSize().height;
    // A texture 200 high at scale 0.5 in a node 1000 high gives 0.1; the width is then derived
    // from this height.
    const float height = texture->getContentSize().height / h * item->getScale();
    const float width = imageWidthRatio(name, height, this);
    float x = 0.5f;
    // Alignment 0 puts the image's left edge at 0 and alignment 2 its right edge at 1; other
    // values leave it centred.
    if (item->getAlignment() == 0) x = width / 2;
    if (item->getAlignment() == 2) x = 1 - width / 2;
    MISprite::create(name, CCRect(x, y / h - height / 2, width, height), this, 1);
    return height * h;
}
