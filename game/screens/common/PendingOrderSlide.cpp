/*
 * Slides the pending-order list in and out at the left edge and moves the button and counter along
 * with it. open creates the list and keeps a reference; close only starts the way back, and
 * onClosed drops the list when that move ends. Until then m_list stays set, so open does nothing
 * during the closing slide.
 */
#include "screens/common/PendingOrderSlide.h"

#include "framework/MIUtils.h"
#include "framework/ui/MINode.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCMoveTo.h"
#include "scene/actions/CCSequence.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr float kOrderListSlideSeconds = 0.25f;
constexpr int32_t kOrderStartingCodes[] = {40501, 40511, 40605, 40607, 40608, 40609,
                                           40610, 40322, 40611, 40614, 40615};

}  // namespace

int PendingOrderSlide::listTag()
{
    return ScreenTag::kPendingOrderList;
}

PendingOrderSlide::PendingOrderSlide(MINode* host, CCNode* button, CCNode* counter, const CCRect& listRect)
    : m_host(host), m_button(button), m_counter(counter), m_listRect(listRect)
{
}

PendingOrderSlide::~PendingOrderSlide()
{
    // Reached with a list still open; this gives back the reference taken in open.
    if (m_list != nullptr) m_list->release();
}

bool PendingOrderSlide::startsAnOrder(int32_t code)
{
    for (int32_t starting : kOrderStartingCodes) {
        if (starting == code) return true;
    }
    return false;
}

void PendingOrderSlide::toggle()
{
    if (m_list == nullptr) {
        open();
    } else {
        close();
    }
}

void PendingOrderSlide::open()
{
    if (m_list != nullptr) return;
    CCNode* list = ScreenSeams::createPiece(ScreenNames::kPendingOrderLayer,
                                            {m_listRect, m_host, m_host->getTouchPriority()});
    list->setTag(listTag());
    // This reference keeps m_list valid even if the host removes the list by itself.
    list->retain();
    m_list = list;
    m_closing = false;
    const float width = list->getContentSize().width;
    // Positions are of the list's centre: a list 400 wide starts at x -200, just off the screen,
    // and stops at 200.
    list->setPositionX(-width / 2);
    list->runAction(CCMoveTo::create(kOrderListSlideSeconds, CCPoint(width / 2, list->getPositionY())));
    const float button = m_button->boundingBox().size.width;
    // The button's left edge lands at 98% of the list's width, so the two overlap slightly. With a
    // list of 400 and a button of 80, the button goes to 392 + 40 = 432 and the counter to 392 +
    // 60 = 452.
    m_button->runAction(CCMoveTo::create(kOrderListSlideSeconds, CCPoint(0.98f * width + button / 2, m_button->getPositionY())));
    m_counter->runAction(
        CCMoveTo::create(kOrderListSlideSeconds, CCPoint(0.98f * width + 1.5f * button / 2, m_counter->getPositionY())));
}

void PendingOrderSlide::close()
{
    // A second close during the slide would remove the list twice.
    if (m_list == nullptr || m_closing) return;
    m_closing = true;
    const float width = m_list->getContentSize().width;
    // A close may come while the opening move still runs; left running, both moves would set the
    // position.
    m_list->stopAllActions();
    m_list->runAction(CCMoveTo::create(kOrderListSlideSeconds, CCPoint(-width / 2, m_list->getPositionY())));
    const float button = m_button->boundingBox().size.width;
    m_button->stopAllActions();
    // The callback runs on the button, so the list isn't removed from within an action of its own.
    m_button->runAction(CCSequence::create(CCMoveTo::create(kOrderListSlideSeconds, CCPoint(button / 2, m_button->getPositionY())),
                                           CCCallFunc::create(this, callfunc_selector(PendingOrderSlide::onClosed)),
                                           nullptr));
    m_counter->stopAllActions();
    m_counter->runAction(CCMoveTo::create(kOrderListSlideSeconds, CCPoint(1.5f * button / 2, m_counter->getPositionY())));
}

void PendingOrderSlide::onClosed()
{
    m_closing = false;
    m_list->removeFromParentAndCleanup(true);
    // Released only after the removal, so that the pointer is still good for that call.
    m_list->release();
    m_list = nullptr;
}
