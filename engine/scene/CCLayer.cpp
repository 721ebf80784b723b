/*
 * Connects a scene node to the director's touch, accelerometer and keypad sources. Three switches
 * record what the layer wants; a setter passes a change on at once while the node is running, and
 * onEnter and onExit register and unregister whatever is switched on at that moment. Touch
 * registration goes through registerWithTouchDispatcher, which picks the kind of delegate from the
 * script entry or, without one, from the touch mode. The input handlers at the end are defaults
 * for subclasses to override.
 */
#include "scene/CCLayer.h"

#include "core/CCDirector.h"
#include "core/CCKeypadDispatcher.h"
#include "core/CCTouchDispatcher.h"
#include "core/CCTouchScriptHandlerEntry.h"
#include "platform/linux/CCAccelerometer.h"

namespace {

CCTouchDispatcher* touchDispatcher()
{
    return CCDirector::sharedDirector()->getTouchDispatcher();
}
CCKeypadDispatcher* keypadDispatcher()
{
    return CCDirector::sharedDirector()->getKeypadDispatcher();
}
CCAccelerometer* accelerometer()
{
    return CCDirector::sharedDirector()->getAccelerometer();
}

}  // namespace

CCLayer::CCLayer()
{
    // The node transform then adds the anchor offset to the position, so a layer at (0, 0) has its
    // corner there and still scales and turns about its centre.
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer::~CCLayer()
{
    if (m_pScriptTouchHandlerEntry != nullptr) m_pScriptTouchHandlerEntry->release();
}

CCLayer* CCLayer::create()
{
    CCLayer* layer = new CCLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CCLayer::init()
{
    // setContentSize is virtual, so a subclass's override runs here, before the subclass has
    // finished its own init.
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

void CCLayer::registerWithTouchDispatcher()
{
    CCTouchDispatcher* dispatcher = touchDispatcher();
    // A script entry outranks the layer's own mode and priority. With multi touches it registers
    // at priority 0, whatever priority the entry holds.
    if (m_pScriptTouchHandlerEntry != nullptr) {
        if (m_pScriptTouchHandlerEntry->isMultiTouches()) {
            dispatcher->addStandardDelegate(this, 0);
        } else {
            dispatcher->addTargetedDelegate(this, m_pScriptTouchHandlerEntry->getPriority(),
                                            m_pScriptTouchHandlerEntry->getSwallowsTouches());
        }
    } else if (m_eTouchMode != kCCTouchesAllAtOnce) {
        dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    } else {
        dispatcher->addStandardDelegate(this, 0);
    }
}

void CCLayer::registerScriptTouchHandler(int handler, bool isMultiTouches, int priority, bool swallowsTouches)
{
    unregisterScriptTouchHandler();
    m_pScriptTouchHandlerEntry =
        CCTouchScriptHandlerEntry::create(handler, isMultiTouches, priority, swallowsTouches);
    // This reference is given back in unregisterScriptTouchHandler or in the destructor.
    m_pScriptTouchHandlerEntry->retain();
}

void CCLayer::unregisterScriptTouchHandler()
{
    if (m_pScriptTouchHandlerEntry == nullptr) return;
    m_pScriptTouchHandlerEntry->release();
    m_pScriptTouchHandlerEntry = nullptr;
}

bool CCLayer::isTouchEnabled()
{
    return m_bTouchEnabled;
}

void CCLayer::setTouchEnabled(bool enabled)
{
    if (m_bTouchEnabled == enabled) return;
    m_bTouchEnabled = enabled;
    // Outside the running scene the flag is enough, as onEnter reads it later.
    if (!m_bRunning) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        touchDispatcher()->removeDelegate(this);
    }
}

// Re-registering goes through the dispatcher's queues, so inside a touch callback the new
// registration cancels the pending removal and the old one stays in force.
void CCLayer::registerTouchAgain()
{
    // Switched off and on because setTouchEnabled ignores an unchanged value. While the layer is
    // not running neither call reaches the dispatcher, and the next onEnter uses the new settings.
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::setTouchMode(ccTouchesMode mode)
{
    if (m_eTouchMode == mode) return;
    m_eTouchMode = mode;
    registerTouchAgain();
}

int CCLayer::getTouchMode()
{
    return m_eTouchMode;
}

void CCLayer::setTouchPriority(int priority)
{
    if (m_nTouchPriority == priority) return;
    m_nTouchPriority = priority;
    registerTouchAgain();
}

int CCLayer::getTouchPriority()
{
    return m_nTouchPriority;
}

bool CCLayer::isAccelerometerEnabled()
{
    return m_bAccelerometerEnabled;
}

void CCLayer::setAccelerometerEnabled(bool enabled)
{
    if (m_bAccelerometerEnabled == enabled) return;
    m_bAccelerometerEnabled = enabled;
    if (m_bRunning) accelerometer()->setDelegate(enabled ? this : nullptr);
}

void CCLayer::setAccelerometerInterval(double interval)
{
    // The interval is not stored, so it has to be set after the layer has entered the scene with
    // the accelerometer on.
    if (m_bAccelerometerEnabled && m_bRunning)
        accelerometer()->setAccelerometerInterval(static_cast<float>(interval));
}

bool CCLayer::isKeypadEnabled()
{
    return m_bKeypadEnabled;
}

void CCLayer::setKeypadEnabled(bool enabled)
{
    if (m_bKeypadEnabled == enabled) return;
    m_bKeypadEnabled = enabled;
    if (!m_bRunning) return;
    if (enabled) {
        keypadDispatcher()->addDelegate(this);
    } else {
        keypadDispatcher()->removeDelegate(this);
    }
}

void CCLayer::onEnter()
{
    // The switches alone decide here: m_bRunning turns true only at the end of CCNode::onEnter.
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    CCNode::onEnter();
    if (m_bAccelerometerEnabled) accelerometer()->setDelegate(this);
    if (m_bKeypadEnabled) keypadDispatcher()->addDelegate(this);
}

void CCLayer::onEnterTransitionDidFinish()
{
    // Set a second time because another layer's onExit passes null to the same accelerometer. If
    // that layer left after this one entered, the delegate set in onEnter is gone by now.
    if (m_bAccelerometerEnabled) accelerometer()->setDelegate(this);
    CCNode::onEnterTransitionDidFinish();
}

void CCLayer::onExit()
{
    if (m_bTouchEnabled) touchDispatcher()->removeDelegate(this);
    if (m_bAccelerometerEnabled) accelerometer()->setDelegate(nullptr);
    if (m_bKeypadEnabled) keypadDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

bool CCLayer::ccTouchBegan(CCTouch* /*touch*/, CCEvent* /*event*/)
{
    return true;
}
void CCLayer::ccTouchMoved(CCTouch* /*touch*/, CCEvent* /*event*/) {}
void CCLayer::ccTouchEnded(CCTouch* /*touch*/, CCEvent* /*event*/) {}
void CCLayer::ccTouchCancelled(CCTouch* /*touch*/, CCEvent* /*event*/) {}
void CCLayer::ccTouchesBegan(CCSet* /*touches*/, CCEvent* /*event*/) {}
void CCLayer::ccTouchesMoved(CCSet* /*touches*/, CCEvent* /*event*/) {}
void CCLayer::ccTouchesEnded(CCSet* /*touches*/, CCEvent* /*event*/) {}
void CCLayer::ccTouchesCancelled(CCSet* /*touches*/, CCEvent* /*event*/) {}
void CCLayer::didAccelerate(CCAcceleration* /*acceleration*/) {}
void CCLayer::keyBackClicked() {}
void CCLayer::keyMenuClicked() {}
