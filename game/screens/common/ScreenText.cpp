/*
 * Small helpers that build labels, scrolling texts and pages, and refill them later. They keep no
 * state of their own: what they create hangs on the parent passed in, and the caller keeps the
 * pointers. scrollingLabel and setScrollingText form a pair, the first making an empty view and
 * label, the second filling and positioning them.
 */
#include "screens/common/ScreenText.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlockCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MINode.h"
#include "framework/ui/MIScrollView.h"
#include "scene/labels/CCLabelTTF.h"
#include "screens/main/ScreenSeams.h"

namespace ScreenText {

std::string keyValue(const char* key, const std::string& value)
{
    return safeFormat("%s:%s", getString(key), value.c_str());
}

std::string clockText(int64_t millis)
{
    // A negative time, such as a deadline already passed, is shown as zero.
    return formatNumber(millis < 0 ? 0 : millis, 0, 0, 0)->getCString();
}

MILabelTTF* label(const char* text, float font, const CCRect& rect, CCNode* parent, int hAlignment,
                  const ccColor3B& colour)
{
    MILabelTTF* created = MILabelTTF::create(text, font, rect, parent, 1, hAlignment, 1);
    created->setColor(colour);
    return created;
}

void showFeatureTip(int32_t layerId, int32_t param)
{
    FeatureTipGroup* group = FeatureUnlockCache::sharedFeatureUnlockCache()->findTriggeredTipGroup(layerId, param);
    if (group != nullptr) ScreenSeams::showFeatureTip(group->getId());
}

void placePage(MINode* page, int touchPriority, const CCRect& relativeRect, CCNode* parent)
{
    // Priority and size are set before init runs, because an init such as GearCraftDetailLayer's
    // uses both while building its children. autorelease comes last and gives up the reference
    // from new, leaving the parent's.
    page->setTouchPriority(touchPriority);
    coverRelativeRect(page, relativeRect, parent);
    parent->addChild(page);
    page->init();
    page->autorelease();
}

void setText(MILabelTTF* label, const std::string& text)
{
    if (label != nullptr && text != label->getString()) label->setString(text.c_str());
}

void setTextKeepingLeftEdge(MILabelTTF* label, const char* text)
{
    const float oldWidth = label->boundingBox().size.width;
    label->setString(text);
    // A middle-anchored label grows to both sides, so half the growth is added to x: 100 wide at x
    // 200 starts at 150, and at 140 wide it moves to 220 and still starts at 150.
    label->setPositionX(label->getPositionX() + (label->boundingBox().size.width - oldWidth) / 2);
}

MILabelTTF* scrollingLabel(const CCRect& relativeRect, float font, int touchPriority, CCNode* parent, MIScrollView** view)
{
    *view = MIScrollView::create(relativeRect, touchPriority, parent, nullptr, 1);
    (*view)->setDirection(kCCScrollViewDirectionVertical);
    MILabelTTF* label = MILabelTTF::create("", font, relativeRect, parent, 0, 0, 0);
    label->enableShadow();
    (*view)->setContainer(label);
    return label;
}

void setScrollingText(MIScrollView* view, MILabelTTF* label, const char* text)
{
    label->setString(text);
    view->updateInset();
    const CCSize area = view->getViewSize();
    const CCSize size = label->getContentSize();
    // The offset places the label's bottom edge, so a text 300 high in a view 100 high gets y =
    // -200, which brings its top to the view's top.
    view->setContentOffset(CCPoint((area.width - size.width) / 2, area.height - size.height), false);
}

}  // namespace ScreenText
