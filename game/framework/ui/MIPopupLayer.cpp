#include "framework/ui/MIPopupLayer.h"

#include "core/CCDirector.h"
#include "core/CCLog.h"
#include "core/CCTouchDispatcher.h"
#include "framework/net/MIMainLayer.h"
#include "scene/CCLayerColor.h"

namespace {

constexpr int kZOrderStep = 10;
constexpr GLubyte kDimOpacity = 192;
int s_zOrderCounter = 0;
unsigned long s_shown = 0;

}  // namespace

MIPopupLayer::~MIPopupLayer()
{
    if (m_dimLayer != nullptr) m_dimLayer->release();
    if (m_parentPopup != nullptr) m_parentPopup->release();
    if (m_pendingPopup != nullptr) m_pendingPopup->release();
}

int MIPopupLayer::getZOrderCounter()
{
    return s_zOrderCounter;
}

void MIPopupLayer::resetZOrderCounter()
{
    s_zOrderCounter = 0;
}

unsigned long MIPopupLayer::shownCount()
{
    return s_shown;
}

bool MIPopupLayer::show(int argument)
{
    MIMainLayer* mainLayer = MIMainLayer::getCurrentMainLayer();
    if (mainLayer == nullptr) {
        CCLog("no main layer to show a popup on");
        return false;
    }
    s_zOrderCounter += kZOrderStep;
    const int z = s_zOrderCounter;
    if (m_dimmed) {
        if (m_dimLayer != nullptr) m_dimLayer->release();
        const CCSize size = CCDirector::sharedDirector()->getWinSize();
        m_dimLayer = CCLayerColor::create(ccColor4B{0, 0, 0, kDimOpacity}, size.width, size.height);
        m_dimLayer->retain();
        mainLayer->addChild(m_dimLayer, z);
    }
    setZOrder(z);
    setTouchPriority(-z);
    mainLayer->addChild(this, z);
    setTouchEnabled(true);
    MILayer::show(argument);
    setContentSize(mainLayer->getContentSize());
    ++s_shown;
    CCLog("popup shown: %d", getTag());
    return true;
}

void MIPopupLayer::onExit()
{
    CCLog("popup closed: %d", getTag());
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    // A main layer's init resets the counter before the old screen's popups leave; going below
    // 0 would put the next popups under the new screen.
    s_zOrderCounter = s_zOrderCounter > kZOrderStep ? s_zOrderCounter - kZOrderStep : 0;
    if (m_dimLayer != nullptr) {
        // While the whole main layer leaves, its children are being walked by index: removing a
        // sibling then would make the walk skip one. The dim layer goes with its main layer.
        CCNode* parent = m_dimLayer->getParent();
        if (parent != nullptr && parent->isRunning()) m_dimLayer->removeFromParentAndCleanup(true);
        m_dimLayer->release();
        m_dimLayer = nullptr;
    }
    // A parent that left the stage before this one (its whole main layer is leaving) stays away.
    if (m_parentPopup != nullptr && m_parentPopup->isRunning()) m_parentPopup->playShowAnimation(true);
    MILayer::onExit();
}

void MIPopupLayer::registerWithTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
    // The layer's own registration too: a popup that lets a touch pass still hears of it.
    CCLayer::registerWithTouchDispatcher();
}

bool MIPopupLayer::ccTouchBegan(CCTouch* /*touch*/, CCEvent* /*event*/)
{
    return true;
}

void MIPopupLayer::ccTouchMoved(CCTouch* /*touch*/, CCEvent* /*event*/) {}

void MIPopupLayer::ccTouchEnded(CCTouch* /*touch*/, CCEvent* /*event*/) {}

void MIPopupLayer::playShowAnimation(bool /*returning*/) {}

void MIPopupLayer::close(int /*mode*/) {}

void MIPopupLayer::setParentPopup(MIPopupLayer* popup)
{
    if (popup != nullptr) popup->retain();
    if (m_parentPopup != nullptr) m_parentPopup->release();
    m_parentPopup = popup;
}

void MIPopupLayer::setPendingPopup(MIPopupLayer* popup)
{
    if (popup != nullptr) popup->retain();
    if (m_pendingPopup != nullptr) m_pendingPopup->release();
    m_pendingPopup = popup;
}

void MIPopupLayer::showChildPopup(MIPopupLayer* other, int mode)
{
    if (mode == 0) {
        if (other != nullptr && other->show(0)) other->playShowAnimation(false);
        return;
    }
    setPendingPopup(other);
    if (mode == 2 && other != nullptr) other->setParentPopup(this);
    close(mode == 2 ? 2 : 1);
}

void MIPopupLayer::showPendingPopup(int flag)
{
    if (flag == 1) {
        if (m_parentPopup != nullptr) m_parentPopup->playShowAnimation(true);
        return;
    }
    if (m_pendingPopup == nullptr) return;
    // Released only after it has been opened: the main layer holds it from then on.
    MIPopupLayer* pending = m_pendingPopup;
    m_pendingPopup = nullptr;
    if (pending->show(0)) pending->playShowAnimation(false);
    pending->release();
}
