/*
 * Builds menus from item lists and runs the two-state touch tracking that highlights and fires
 * their items. A touch is taken only in the waiting state, moves the highlight from item to item
 * while it is tracked, and ends by activating the item highlighted last, or by only clearing the
 * highlight when it is cancelled. m_eState and m_pSelectedItem carry the touch from one callback
 * to the next, so removing items drops the tracked one, and leaving the scene resets both. The
 * creation functions all lead to initWithArray.
 */
#include "scene/menus/CCMenu.h"

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCTouch.h"
#include "core/CCTouchDispatcher.h"
#include "scene/menus/CCMenuItem.h"

CCMenu* CCMenu::create()
{
    return createWithArray(nullptr);
}

CCMenu* CCMenu::create(CCMenuItem* item, ...)
{
    va_list args;
    va_start(args, item);
    CCMenu* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

CCMenu* CCMenu::createWithItems(CCMenuItem* firstItem, va_list args)
{
    CCArray* items = nullptr;
    // A null first item gives an empty menu and the variable arguments are not read.
    if (firstItem) {
        items = CCArray::create();
        for (CCMenuItem* item = firstItem; item; item = va_arg(args, CCMenuItem*)) items->addObject(item);
    }
    return createWithArray(items);
}

CCMenu* CCMenu::createWithArray(CCArray* items)
{
    auto* menu = new CCMenu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool CCMenu::init()
{
    return initWithArray(nullptr);
}

bool CCMenu::initWithArray(CCArray* items)
{
    if (!CCLayer::init()) return false;

    // Registration happens when the menu enters the running scene.
    m_nTouchPriority = kCCMenuHandlerPriority;
    m_eTouchMode = kCCTouchesOneByOne;
    setTouchEnabled(true);
    m_bEnabled = true;

    const CCSize winSize = CCDirector::sharedDirector()->getWinSize();
    // With the anchor ignored, the menu's own origin lies at its position, the window's centre. An
    // item at (0, 0) therefore appears in the middle: in a 480 x 320 window the origin is at (240,
    // 160).
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(winSize);
    setPosition(CCPoint(winSize.width / 2, winSize.height / 2));

    if (items) {
        for (unsigned int i = 0; i < items->count(); ++i) {
            auto* item = static_cast<CCMenuItem*>(items->objectAtIndex(i));
            addChild(item, static_cast<int>(i));
        }
    }

    m_pSelectedItem = nullptr;
    m_eState = kCCMenuStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenu::addChild(CCNode* child)
{
    CCNode::addChild(child);
}

void CCMenu::addChild(CCNode* child, int zOrder)
{
    CCNode::addChild(child, zOrder);
}

void CCMenu::addChild(CCNode* child, int zOrder, int tag)
{
    CCNode::addChild(child, zOrder, tag);
}

void CCMenu::removeChild(CCNode* child, bool cleanup)
{
    // Cleared before the removal, which may drop the last reference to the item; a later move or
    // end would then call a dead object. The state stays tracking, so the touch goes on with no
    // item highlighted.
    if (child && child == m_pSelectedItem) m_pSelectedItem = nullptr;
    CCNode::removeChild(child, cleanup);
}

void CCMenu::removeAllChildrenWithCleanup(bool cleanup)
{
    m_pSelectedItem = nullptr;
    CCNode::removeAllChildrenWithCleanup(cleanup);
}

void CCMenu::onExit()
{
    // A state left at tracking would make ccTouchBegan refuse new touches after the menu returns
    // to a scene.
    if (m_eState == kCCMenuStateTrackingTouch) {
        if (m_pSelectedItem) {
            m_pSelectedItem->unselected();
            m_pSelectedItem = nullptr;
        }
        m_eState = kCCMenuStateWaiting;
    }
    CCLayer::onExit();
}

void CCMenu::registerWithTouchDispatcher()
{
    // A targeted delegate gets the later calls only for touches that its ccTouchBegan claimed by
    // returning true.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_nTouchPriority, true);
}

void CCMenu::setOpacityModifyRGB(bool /*value*/) {}

bool CCMenu::isOpacityModifyRGB()
{
    return false;
}

bool CCMenu::isEnabled()
{
    return m_bEnabled;
}

void CCMenu::setEnabled(bool enabled)
{
    // Checked when a touch begins, so a touch already tracked carries on and can still activate
    // its item.
    m_bEnabled = enabled;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* /*event*/)
{
    if (m_eState != kCCMenuStateWaiting || !m_bVisible || !m_bEnabled) return false;
    // The menu's own flag does not show that an ancestor is hidden, so the whole parent chain is
    // checked.
    for (CCNode* c = m_pParent; c; c = c->getParent()) {
        if (!c->isVisible()) return false;
    }

    m_pSelectedItem = itemForTouch(touch);
    if (!m_pSelectedItem) return false;
    m_eState = kCCMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* /*event*/)
{
    CCMenuItem* current = itemForTouch(touch);
    // Also covers a move across empty space, where both are null. Sliding off the items leaves
    // none selected, and lifting the finger there activates nothing.
    if (current == m_pSelectedItem) return;
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    m_pSelectedItem = current;
    if (m_pSelectedItem) m_pSelectedItem->selected();
}

void CCMenu::ccTouchEnded(CCTouch* /*touch*/, CCEvent* /*event*/)
{
    if (m_pSelectedItem) {
        // The callback may remove the item or the menu: hold the item while it runs.
        CCMenuItem* item = m_pSelectedItem;
        item->retain();
        // The highlight goes first, so the callback finds the item already unselected.
        item->unselected();
        item->activate();
        item->release();
    }
    m_eState = kCCMenuStateWaiting;
}

void CCMenu::ccTouchCancelled(CCTouch* /*touch*/, CCEvent* /*event*/)
{
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    m_eState = kCCMenuStateWaiting;
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch)
{
    if (!m_pChildren) return nullptr;
    const CCPoint location = touch->getLocation();
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        CCObject* object = m_pChildren->objectAtIndex(i);
        if (!object) break;
        auto* item = dynamic_cast<CCMenuItem*>(object);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // In the item's own space its rotation and scale no longer matter, and a plain rectangle
        // from (0, 0) is enough: a 100 x 40 item is hit at (99, 10) and missed at (101, 10).
        const CCPoint local = item->convertToNodeSpace(location);
        const CCSize size = item->getContentSize();
        if (CCRect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}
