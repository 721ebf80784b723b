/*
 * Lays out one order's row of buttons, bar and title, and switches them by what the order allows.
 * build must run first, since show and tick use the widgets it makes; show then sets everything
 * when the order changes, and tick refreshes only the parts that move with time. The bar stores no
 * order, so the caller passes the current one to each call.
 */
#include "screens/city/hud/PendingOrderBar.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "model/orders/PendingOrder.h"
#include "screens/city/CityScreenHelpers.h"

PendingOrderBar::~PendingOrderBar()
{
    // Null entries are those build never made: the optional buttons, or all of them when build
    // never ran. The casts give the list one element type.
    for (CCObject* object :
         {static_cast<CCObject*>(m_accelerate), static_cast<CCObject*>(m_free), static_cast<CCObject*>(m_askHelp),
          static_cast<CCObject*>(m_cancel), static_cast<CCObject*>(m_background), static_cast<CCObject*>(m_progress),
          static_cast<CCObject*>(m_title)}) {
        if (object != nullptr) object->release();
    }
}

void PendingOrderBar::build(CCNode* parent, int touchPriority, const Actions& actions, float x0, float x1, float xc,
                            float y, float buttonHeight, float barWidth, float barHeight, float font)
{
    const float wb = imageWidthRatio("bg_button_7.png", buttonHeight, parent);
    const float wc = imageWidthRatio("button_close.png", buttonHeight, parent);
    // The three buttons share one place at x0, so which of them shows is decided by visibility
    // alone, in show and tick.
    const auto button = [&](const char* key, SEL_MenuHandler action) -> ButtonLabelTTF* {
        // The defence centre's bar has neither free nor ask-for-help.
        if (action == nullptr) return nullptr;
        ButtonLabelTTF* made = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString(key),
                                                      CCRect(x0, y, wb, buttonHeight), touchPriority, parent,
                                                      actions.target, action);
        made->setTextColor(CityScreen::kWhite);
        made->retain();
        return made;
    };
    m_accelerate = button("accelerate", actions.accelerate);
    m_free = button("free", actions.free);
    m_askHelp = button("ask_for_help", actions.askHelp);
    const CCRect barRect(x1, y, barWidth, barHeight);
    m_background = MIProgressTimerEx::create("bar_bg_3.png", barRect, parent, 1);
    m_progress = MIProgressTimerEx::create("bar_purple.png", barRect, parent, 1);
    m_background->retain();
    // The full trough behind the purple bar; it stays at 100 while m_progress moves.
    m_background->setPercentage(100);
    m_progress->retain();
    // A starting value until tick sets the real one.
    m_progress->setPercentage(50);
    m_title = MILabelTTF::createWithNumber(5000, font, barRect, parent, 0, 1, 1, 1);
    m_title->retain();
    m_cancel = ButtonLabelTTF::create("button_close.png", "button_close.png", "", CCRect(xc, y, wc, buttonHeight),
                                      touchPriority, parent, actions.target, actions.cancel);
    m_cancel->retain();
}

void PendingOrderBar::show(PendingOrder* order)
{
    const bool running = order != nullptr;
    m_accelerate->setVisible(running && order->cannotAskForHelp());
    for (CCNode* node : {static_cast<CCNode*>(m_cancel), static_cast<CCNode*>(m_background),
                         static_cast<CCNode*>(m_progress), static_cast<CCNode*>(m_title)})
        node->setVisible(running);
    // The optional buttons are hidden here because tick, which otherwise sets them, does nothing
    // without an order.
    if (!running) {
        if (m_free != nullptr) m_free->setVisible(false);
        if (m_askHelp != nullptr) m_askHelp->setVisible(false);
        return;
    }
    tick(order);
}

void PendingOrderBar::tick(PendingOrder* order)
{
    if (order == nullptr) return;
    // Accelerate keeps what show gave it.
    if (m_free != nullptr) m_free->setVisible(order->canFinishFree());
    if (m_askHelp != nullptr) m_askHelp->setVisible(order->canAskForHelp());
    // An order without a positive duration shows as done rather than dividing by zero.
    const int64_t duration = order->getDuration();
    // Multiplied before dividing to keep the integer result: 30 of 120 gives 3000 / 120 = 25,
    // where 30 / 120 first would give 0.
    const int64_t percent = duration > 0 ? order->getElapsedTime() * 100 / duration : 100;
    // A negative elapsed time gives a negative percent, shown as an empty bar.
    m_progress->setPercentage(static_cast<float>(percent < 0 ? 0 : percent));
    CityScreen::setText(m_title, textOf(order->getTitle()));
}
