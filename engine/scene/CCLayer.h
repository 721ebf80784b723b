#pragma once

#include "core/CCAccelerometerDelegate.h"
#include "core/CCKeypadDelegate.h"
#include "core/CCTouchDelegate.h"
#include "scene/CCNode.h"

class CCTouchScriptHandlerEntry;

// Touch modes: a standard delegate that gets whole sets of touches, or a targeted delegate that
// claims single touches (and swallows the ones it claims).
enum ccTouchesMode
{
    kCCTouchesAllAtOnce = 0,
    kCCTouchesOneByOne = 1,
};

// A node that receives touches, accelerometer samples and the back and menu keys. It is
// registered with those sources only while it is in the running scene and the matching switch
// is on, so a layer that leaves the screen stops receiving input (and can be freed: the
// dispatchers retain what is registered).
class CCLayer : public CCNode, public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate
{
public:
    CCLayer();
    ~CCLayer() override;

    // Null when initialisation fails.
    static CCLayer* create();

    // Content size = the director's window size.
    bool init() override;
    // Registers for touches before the children enter, so children of equal priority are
    // asked first.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // The default handlers claim every single touch and ignore everything else.
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void ccTouchesBegan(CCSet* touches, CCEvent* event) override;
    void ccTouchesMoved(CCSet* touches, CCEvent* event) override;
    void ccTouchesEnded(CCSet* touches, CCEvent* event) override;
    void ccTouchesCancelled(CCSet* touches, CCEvent* event) override;
    void didAccelerate(CCAcceleration* acceleration) override;

    // Mode 0: a standard delegate at priority 0 (the touch priority is not used). Otherwise a
    // swallowing targeted delegate at the touch priority.
    virtual void registerWithTouchDispatcher();
    // No script engine is installed: the entry is only kept.
    virtual void registerScriptTouchHandler(int handler, bool isMultiTouches, int priority,
                                            bool swallowsTouches);
    virtual void unregisterScriptTouchHandler();

    // Each switch registers or unregisters at once while the layer is running, and is only
    // recorded for the next onEnter otherwise. Setting the current value does nothing.
    virtual bool isTouchEnabled();
    virtual void setTouchEnabled(bool enabled);
    // A changed mode or priority re-registers a touch-enabled layer.
    virtual void setTouchMode(ccTouchesMode mode);
    virtual int getTouchMode();
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority();
    virtual bool isAccelerometerEnabled();
    virtual void setAccelerometerEnabled(bool enabled);
    // Only while the accelerometer is enabled and the layer is running.
    virtual void setAccelerometerInterval(double interval);
    virtual bool isKeypadEnabled();
    virtual void setKeypadEnabled(bool enabled);
    void keyBackClicked() override;
    void keyMenuClicked() override;

protected:
    bool m_bTouchEnabled = false;
    bool m_bAccelerometerEnabled = false;
    bool m_bKeypadEnabled = false;
    CCTouchScriptHandlerEntry* m_pScriptTouchHandlerEntry = nullptr;
    int m_nTouchPriority = 0;
    ccTouchesMode m_eTouchMode = kCCTouchesAllAtOnce;

private:
    // With touch enabled: unregister, then register with the current mode and priority.
    void registerTouchAgain();
};
