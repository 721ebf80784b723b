#pragma once

#include "framework/ui/MILayer.h"

class CCLayerColor;

// A layer laid over the current main layer, above everything opened before it, taking every
// touch while it is on stage. Popups stack at z-orders 10, 20, 30 ... with touch priorities
// -10, -20, -30 ..., each with an optional dim layer just behind it.
class MIPopupLayer : public MILayer
{
public:
    MIPopupLayer() = default;
    ~MIPopupLayer() override;

    // Adds itself (and its dim layer) to the current main layer, registers for touches, loads
    // its resources and builds its content. False, with a log line, when no main layer is
    // current.
    bool show(int argument) override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;

    virtual void playShowAnimation(bool returning);
    virtual void close(int mode);
    virtual bool isDimmed() { return m_dimmed; }
    virtual void setDimmed(bool dimmed) { m_dimmed = dimmed; }
    virtual MIPopupLayer* getParentPopup() { return m_parentPopup; }
    virtual void setParentPopup(MIPopupLayer* popup);

    // 0: open the other on top; 1: it opens once this one has closed (removed); 2: as 1, but
    // this one only hides and comes back when the other leaves the stage.
    void showChildPopup(MIPopupLayer* other, int mode);
    // 1: the parent popup reappears; otherwise the pending popup (if any) opens.
    void showPendingPopup(int flag);

    CCLayerColor* getDimLayer() { return m_dimLayer; }
    MIPopupLayer* getPendingPopup() { return m_pendingPopup; }

    // The z-order of the newest popup on stage; shared by every main layer.
    static int getZOrderCounter();
    static void resetZOrderCounter();
    // How many popups have been shown so far: tells a watcher that one came and went between two
    // of its looks.
    static unsigned long shownCount();

private:
    void setPendingPopup(MIPopupLayer* popup);

    bool m_dimmed = true;
    CCLayerColor* m_dimLayer = nullptr;
    MIPopupLayer* m_pendingPopup = nullptr;
    MIPopupLayer* m_parentPopup = nullptr;
};
