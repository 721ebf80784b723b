#pragma once

#include "core/math/CCGeometry.h"
#include "scene/menus/CCMenuItem.h"

class ButtonLabelTTF;
class CCNode;
class MILabelTTF;
class MIProgressTimerEx;
class PendingOrder;

// A second order bar of a building popup (the academy's research, the defence centre's traps):
// accelerate, optional free and ask-for-help buttons, a cancel button, the progress and the
// order's title. It shows what the order allows; the popup keeps the order.
class PendingOrderBar
{
public:
    struct Actions
    {
        CCObject* target = nullptr;
        // Every bar has accelerate and cancel.
        SEL_MenuHandler accelerate = nullptr;
        // Null leaves the button out.
        SEL_MenuHandler free = nullptr;
        SEL_MenuHandler askHelp = nullptr;
        SEL_MenuHandler cancel = nullptr;
    };

    PendingOrderBar() = default;
    ~PendingOrderBar();
    PendingOrderBar(const PendingOrderBar&) = delete;
    PendingOrderBar& operator=(const PendingOrderBar&) = delete;

    // The buttons buttonHeight high at x0, the bar (barWidth x barHeight) centred at x1, the
    // cancel button at xc, all at height y of the parent; the title label's font is `font`.
    void build(CCNode* parent, int touchPriority, const Actions& actions, float x0, float x1, float xc, float y,
               float buttonHeight, float barWidth, float barHeight, float font);
    // Everything for the order (all hidden without one); the accelerate button only here.
    void show(PendingOrder* order);
    // What changes with time: free and ask-for-help, progress and title.
    void tick(PendingOrder* order);

    ButtonLabelTTF* getAccelerate() const { return m_accelerate; }
    ButtonLabelTTF* getFree() const { return m_free; }
    ButtonLabelTTF* getAskHelp() const { return m_askHelp; }
    ButtonLabelTTF* getCancel() const { return m_cancel; }
    MIProgressTimerEx* getBackground() const { return m_background; }
    MIProgressTimerEx* getProgress() const { return m_progress; }
    MILabelTTF* getTitle() const { return m_title; }

private:
    ButtonLabelTTF* m_accelerate = nullptr;
    ButtonLabelTTF* m_free = nullptr;
    ButtonLabelTTF* m_askHelp = nullptr;
    ButtonLabelTTF* m_cancel = nullptr;
    MIProgressTimerEx* m_background = nullptr;
    MIProgressTimerEx* m_progress = nullptr;
    MILabelTTF* m_title = nullptr;
};
