#pragma once

#include "framework/ui/MINode.h"

class Help;

// The content of the help viewer: the topic's title on its bar, then its texts, titles and
// images from the top down. Grows downward when they do not fit, keeping their order from the
// top.
class HelpScrollViewContainer : public MINode
{
public:
    // Sized by the caller (a height above 0); laid out by layout. Autoreleased.
    static HelpScrollViewContainer* create(const CCSize& size);

    void layout(Help* help);

private:
    // Each returns the height in points it took from the top of the free space at y.
    float addText(CCObject* item, float y);
    float addTitle(CCObject* item, float y);
    float addImage(CCObject* item, float y);
};
