/*
 * Implements the basic node of the scene tree: its child list, its transform, its actions and
 * schedules, and the walk that draws a frame. visit pushes a matrix, multiplies in the node's
 * transform, sorts the children and visits them around the node's own draw, then pops the matrix.
 * The child list holds references to the children, while m_pParent is a plain back pointer that
 * has to be cleared when the two part. Entering and leaving the running scene passes down the tree
 * and resumes or pauses each node in its scheduler and action manager.
 */
#include "scene/CCNode.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "core/CCActionManager.h"
#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCScheduler.h"
#include "core/CCTouch.h"
#include "core/math/CGAffineToGL.h"
#include "core/math/kmGLMatrix.h"
#include "core/shaders/CCGridBase.h"
#include "core/shaders/CCGLProgram.h"
#include "core/shaders/CCQuadQueue.h"
#include "scene/CCCamera.h"
#include "scene/CCComponentContainer.h"
#include "scene/actions/CCAction.h"

namespace {

// Shared by every node: each addChild and reorderChild hands out the next value.
unsigned int s_globalOrderOfArrival = 1;

// Single-precision pi / 180, as the transform has always used it.
constexpr float kDegreesToRadians = 0.017453292f;

// Reads the backing array directly with no bounds check, so the index must be below count().
CCNode* childAt(CCArray* children, unsigned int index)
{
    return static_cast<CCNode*>(children->data->arr[index]);
}

// Draw order: z-order first, then order of arrival.
bool drawsAfter(CCNode* a, CCNode* b)
{
    // Equal keys give false, which keeps the sort stable. A node with z 0 and arrival 5 draws
    // after one with z 0 and arrival 3, but before one with z 1 and arrival 1.
    return a->getZOrder() > b->getZOrder() ||
           (a->getZOrder() == b->getZOrder() && a->getOrderOfArrival() > b->getOrderOfArrival());
}

}  // namespace

CCNode::CCNode()
{
    CCDirector* director = CCDirector::sharedDirector();
    m_pActionManager = director->getActionManager();
    // Both managers are retained because the node calls them until its end; the destructor or the
    // matching setter releases them.
    m_pActionManager->retain();
    m_pScheduler = director->getScheduler();
    m_pScheduler->retain();
    m_pComponentContainer = new CCComponentContainer(this);
}

CCNode::~CCNode()
{
    // Components unschedule the node's update, which needs the scheduler still held.
    m_pComponentContainer->removeAll();
    delete m_pComponentContainer;
    m_pComponentContainer = nullptr;

    m_pActionManager->release();
    m_pScheduler->release();
    if (m_pCamera) m_pCamera->release();
    if (m_pGrid) m_pGrid->release();
    if (m_pShaderProgram) m_pShaderProgram->release();
    if (m_pUserObject) m_pUserObject->release();

    // A child that is retained elsewhere outlives this node, so its back pointer is cleared before
    // the list lets go of it.
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
            // Directly: a dying parent sends no callbacks.
            childAt(m_pChildren, i)->m_pParent = nullptr;
        }
        m_pChildren->release();
    }
}

void CCNode::update(float dt)
{
    // Components get their frame through the node's own update, so a subclass that overrides
    // update has to call this version to keep them running.
    if (!m_pComponentContainer->isEmpty()) m_pComponentContainer->visit(dt);
}

bool CCNode::init()
{
    return true;
}

void CCNode::setZOrder(int zOrder)
{
    // This write serves a node without a parent. With one, reorderChild also hands out a new
    // arrival number, so even setting the current z-order moves the node in front of its equals.
    _setZOrder(zOrder);
    if (m_pParent) m_pParent->reorderChild(this, zOrder);
}

void CCNode::_setZOrder(int z)
{
    m_nZOrder = z;
}
int CCNode::getZOrder()
{
    return m_nZOrder;
}
void CCNode::setVertexZ(float vertexZ)
{
    m_fVertexZ = vertexZ;
}
float CCNode::getVertexZ()
{
    return m_fVertexZ;
}

void CCNode::setScaleX(float scaleX)
{
    m_fScaleX = scaleX;
    markTransformDirty();
}

float CCNode::getScaleX()
{
    return m_fScaleX;
}

void CCNode::setScaleY(float scaleY)
{
    m_fScaleY = scaleY;
    markTransformDirty();
}

float CCNode::getScaleY()
{
    return m_fScaleY;
}

void CCNode::setScale(float scale)
{
    m_fScaleX = m_fScaleY = scale;
    markTransformDirty();
}

float CCNode::getScale()
{
    // Reports the X scale, which stands for both only while X and Y are equal.
    return m_fScaleX;
}

const CCPoint& CCNode::getPosition()
{
    return m_obPosition;
}
void CCNode::setPosition(float x, float y)
{
    setPosition(CCPoint(x, y));
}

void CCNode::getPosition(float* x, float* y)
{
    *x = m_obPosition.x;
    *y = m_obPosition.y;
}

void CCNode::setPositionX(float x)
{
    setPosition(CCPoint(x, m_obPosition.y));
}
float CCNode::getPositionX()
{
    return m_obPosition.x;
}
void CCNode::setPositionY(float y)
{
    setPosition(CCPoint(m_obPosition.x, y));
}
float CCNode::getPositionY()
{
    return m_obPosition.y;
}

void CCNode::setSkewX(float skewX)
{
    m_fSkewX = skewX;
    markTransformDirty();
}

float CCNode::getSkewX()
{
    return m_fSkewX;
}

void CCNode::setSkewY(float skewY)
{
    m_fSkewY = skewY;
    markTransformDirty();
}

float CCNode::getSkewY()
{
    return m_fSkewY;
}

void CCNode::setAnchorPoint(const CCPoint& point)
{
    if (point.equals(m_obAnchorPoint)) return;
    m_obAnchorPoint = point;
    // A cached product that setContentSize recomputes by the same formula, so the two must stay in
    // step. A size of 200 by 100 with anchor (0.5, 0.5) gives (100, 50).
    m_obAnchorPointInPoints =
        CCPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
    markTransformDirty();
}

const CCPoint& CCNode::getAnchorPoint()
{
    return m_obAnchorPoint;
}
const CCPoint& CCNode::getAnchorPointInPoints()
{
    return m_obAnchorPointInPoints;
}

void CCNode::setContentSize(const CCSize& size)
{
    if (size.equals(m_obContentSize)) return;
    m_obContentSize = size;
    m_obAnchorPointInPoints =
        CCPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
    markTransformDirty();
}

const CCSize& CCNode::getContentSize()
{
    return m_obContentSize;
}

void CCNode::setVisible(bool visible)
{
    m_bVisible = visible;
}
bool CCNode::isVisible()
{
    return m_bVisible;
}

void CCNode::setRotation(float rotation)
{
    m_fRotationX = m_fRotationY = rotation;
    markTransformDirty();
}

float CCNode::getRotation()
{
    return m_fRotationX;
}

void CCNode::setRotationX(float rotationX)
{
    m_fRotationX = rotationX;
    markTransformDirty();
}

float CCNode::getRotationX()
{
    return m_fRotationX;
}

void CCNode::setRotationY(float rotationY)
{
    m_fRotationY = rotationY;
    markTransformDirty();
}

float CCNode::getRotationY()
{
    return m_fRotationY;
}

void CCNode::setOrderOfArrival(unsigned int orderOfArrival)
{
    m_uOrderOfArrival = orderOfArrival;
}
unsigned int CCNode::getOrderOfArrival()
{
    return m_uOrderOfArrival;
}
void CCNode::setGLServerState(uint32_t state)
{
    m_eGLServerState = state;
}
uint32_t CCNode::getGLServerState()
{
    return m_eGLServerState;
}

void CCNode::ignoreAnchorPointForPosition(bool ignore)
{
    if (ignore == m_bIgnoreAnchorPointForPosition) return;
    m_bIgnoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

bool CCNode::isIgnoreAnchorPointForPosition()
{
    return m_bIgnoreAnchorPointForPosition;
}

void CCNode::addChild(CCNode* child)
{
    // The checks keep a null child from being read here; the overload with three arguments then
    // ignores it.
    addChild(child, child ? child->m_nZOrder : 0, child ? child->m_nTag : -1);
}
void CCNode::addChild(CCNode* child, int zOrder)
{
    addChild(child, zOrder, child ? child->m_nTag : -1);
}

void CCNode::addChild(CCNode* child, int zOrder, int tag)
{
    // A node in two child lists would be drawn twice and freed while still listed.
    if (!child || child->m_pParent) return;

    if (!m_pChildren) {
        m_pChildren = new CCArray();
        m_pChildren->initWithCapacity(4);
    }
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);

    child->_setZOrder(zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    // Among children of equal z-order the newest gets the highest number and is drawn last, on
    // top. The list itself is sorted later, in visit.
    child->setOrderOfArrival(s_globalOrderOfArrival++);

    // A child added to a running parent has missed the parent's onEnter, so it catches up here.
    // This comes last so that its callbacks already see the parent, tag and z-order.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

CCArray* CCNode::getChildren()
{
    return m_pChildren;
}
void CCNode::setParent(CCNode* parent)
{
    m_pParent = parent;
}
CCNode* CCNode::getParent()
{
    return m_pParent;
}

void CCNode::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void CCNode::removeFromParentAndCleanup(bool cleanup)
{
    // The parent may hold the last reference, so this node can be gone when the call returns and
    // must not be touched after it.
    if (m_pParent) m_pParent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child)
{
    removeChild(child, true);
}

void CCNode::removeChild(CCNode* child, bool cleanup)
{
    if (!m_pChildren || !m_pChildren->containsObject(child)) return;
    // The list still holds its reference here, so the callbacks run on a live node. removeObject
    // may free the child and therefore comes last.
    detachChild(child, cleanup);
    m_pChildren->removeObject(child);
}

void CCNode::detachChild(CCNode* child, bool cleanup)
{
    // The exit callbacks and cleanup run before the parent link is cut, so they can still reach
    // the parent.
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and schedules stay paused in their managers and resume if the node
    // enters a running scene again.
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
}

void CCNode::removeChildByTag(int tag)
{
    removeChildByTag(tag, true);
}

void CCNode::removeChildByTag(int tag, bool cleanup)
{
    CCNode* child = getChildByTag(tag);
    if (child) removeChild(child, cleanup);
}

void CCNode::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void CCNode::removeAllChildrenWithCleanup(bool cleanup)
{
    if (!m_pChildren || m_pChildren->count() == 0) return;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        // The list stays whole during the callbacks and is emptied in one step afterwards.
        detachChild(childAt(m_pChildren, i), cleanup);
    }
    m_pChildren->removeAllObjects();
}

void CCNode::reorderChild(CCNode* child, int zOrder)
{
    m_bReorderChildDirty = true;
    // The new number puts the child after its siblings of the same z-order. The array is not
    // touched until the next sortAllChildren.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->_setZOrder(zOrder);
}

void CCNode::sortAllChildren()
{
    if (!m_bReorderChildDirty) return;
    if (m_pChildren) {
        // Insertion sort: stable, and linear on the usual already-sorted array.
        CCObject** items = m_pChildren->data->arr;
        const unsigned int count = m_pChildren->count();
        for (unsigned int i = 1; i < count; ++i) {
            // Only raw pointers move within the array. It ends with the same objects as before, so
            // no retain or release is needed.
            CCObject* moving = items[i];
            unsigned int j = i;
            // Items that draw later shift one place right until the slot is found. With z-orders
            // 0, 2, 1, at i = 2 the 2 moves to the end, the 0 stops the loop, and the 1 lands
            // between them.
            while (j > 0 && drawsAfter(static_cast<CCNode*>(items[j - 1]), static_cast<CCNode*>(moving))) {
                items[j] = items[j - 1];
                --j;
            }
            items[j] = moving;
        }
    }
    m_bReorderChildDirty = false;
}

CCGridBase* CCNode::getGrid()
{
    return m_pGrid;
}

void CCNode::setGrid(CCGridBase* grid)
{
    // Retains before it releases: if the same grid is set again and this node holds the last
    // reference, the other order would free it.
    if (grid) grid->retain();
    if (m_pGrid) m_pGrid->release();
    m_pGrid = grid;
}

int CCNode::getTag()
{
    return m_nTag;
}
void CCNode::setTag(int tag)
{
    m_nTag = tag;
}
void* CCNode::getUserData()
{
    return m_pUserData;
}
void CCNode::setUserData(void* userData)
{
    m_pUserData = userData;
}
CCObject* CCNode::getUserObject()
{
    return m_pUserObject;
}

void CCNode::setUserObject(CCObject* userObject)
{
    if (userObject) userObject->retain();
    if (m_pUserObject) m_pUserObject->release();
    m_pUserObject = userObject;
}

CCGLProgram* CCNode::getShaderProgram()
{
    return m_pShaderProgram;
}

void CCNode::setShaderProgram(CCGLProgram* program)
{
    if (program) program->retain();
    if (m_pShaderProgram) m_pShaderProgram->release();
    m_pShaderProgram = program;
}

CCCamera* CCNode::getCamera()
{
    // Created on first use with one reference, which the destructor releases. From then on
    // transform applies the camera, even if the caller only wanted to read it.
    if (!m_pCamera) m_pCamera = new CCCamera();
    return m_pCamera;
}

bool CCNode::isRunning()
{
    return m_bRunning;
}

void CCNode::registerScriptHandler(int /*handler*/) {}
void CCNode::unregisterScriptHandler() {}

void CCNode::onEnter()
{
    if (m_pChildren) {
        // m_bRunning is still false here. A child added to this node by one of these callbacks is
        // entered by this loop, which reads the count again, and not a second time by addChild.
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) childAt(m_pChildren, i)->onEnter();
    }
    resumeSchedulerAndActions();
    m_bRunning = true;
}

void CCNode::onEnterTransitionDidFinish()
{
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
            childAt(m_pChildren, i)->onEnterTransitionDidFinish();
        }
    }
}

void CCNode::onExit()
{
    // The node stops before its children do, so an action that their exit callbacks run on this
    // node starts out paused.
    pauseSchedulerAndActions();
    m_bRunning = false;
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) childAt(m_pChildren, i)->onExit();
    }
}

void CCNode::onExitTransitionDidStart()
{
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
            childAt(m_pChildren, i)->onExitTransitionDidStart();
        }
    }
}

void CCNode::cleanup()
{
    // Goes further than the pause in onExit: actions and schedules are dropped for the whole
    // subtree, and a later onEnter has nothing to resume.
    stopAllActions();
    m_pScheduler->unscheduleAllForTarget(this);
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) childAt(m_pChildren, i)->cleanup();
    }
}

void CCNode::draw() {}

void CCNode::visit()
{
    // Hides the whole subtree. A pending sort waits too, with its dirty flag still set, until the
    // node is shown.
    if (!m_bVisible) return;

    CCQuadQueue::beginVisit();
    kmGLPushMatrix();
    // With an active grid the subtree is drawn into the grid's texture. The grid that began
    // grabbing ends it, even when the visit swaps or switches off the node's grid.
    CCGridBase* grid = m_pGrid && m_pGrid->isActive() ? m_pGrid : nullptr;
    if (grid) {
        // Held for the length of the visit, since a setGrid call made during it could otherwise
        // free the grid before afterDraw.
        grid->retain();
        grid->beforeDraw();
    }
    transform();

    if (m_pChildren && m_pChildren->count() > 0) {
        sortAllChildren();
        // The count is read again after every child: a visit may change the children.
        unsigned int i = 0;
        // Negative z-orders come first in the sorted list and lie behind the node's own drawing.
        // With z-orders -1, 0, 3 this loop visits one child, draw runs, and the second loop goes
        // on from the same i with the other two.
        for (; i < m_pChildren->count(); ++i) {
            CCNode* child = childAt(m_pChildren, i);
            if (!child || child->m_nZOrder >= 0) break;
            child->visit();
        }
        draw();
        for (; i < m_pChildren->count(); ++i) {
            CCNode* child = childAt(m_pChildren, i);
            if (child) child->visit();
        }
    } else {
        draw();
    }

    // Drawn children tie at 0, so later arrivals sort after them.
    m_uOrderOfArrival = 0;
    if (grid) {
        grid->afterDraw(this);
        grid->release();
    }
    // Pairs with the push at the top. A return between the two would leave the matrix stack and
    // the quad queue's visit unbalanced.
    kmGLPopMatrix();
    CCQuadQueue::endVisit();
}

void CCNode::setActionManager(CCActionManager* actionManager)
{
    if (actionManager == m_pActionManager) return;
    // Running actions belong to the old manager and are not carried over, so they are stopped
    // while it is still known.
    stopAllActions();
    actionManager->retain();
    m_pActionManager->release();
    m_pActionManager = actionManager;
}

CCActionManager* CCNode::getActionManager()
{
    return m_pActionManager;
}

void CCNode::setScheduler(CCScheduler* scheduler)
{
    if (scheduler == m_pScheduler) return;
    // Schedules are not moved to the new scheduler; whatever is still needed must be scheduled
    // again.
    m_pScheduler->unscheduleAllForTarget(this);
    scheduler->retain();
    m_pScheduler->release();
    m_pScheduler = scheduler;
}

CCScheduler* CCNode::getScheduler()
{
    return m_pScheduler;
}

void CCNode::updateTransform()
{
    if (!m_pChildren) return;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) childAt(m_pChildren, i)->updateTransform();
}

CCAffineTransform CCNode::nodeToParentTransform()
{
    return transformToParent();
}

CCAffineTransform CCNode::turnedTransform()
{
    float x = m_obPosition.x;
    float y = m_obPosition.y;
    // At scale 1 this cancels the anchor offset subtracted below. With the anchor at (50, 50) and
    // position (0, 0), x is 50 - 50 = 0; at scale 2 it is 50 - 100 = -50, so the node grows about
    // its anchor and not from its corner.
    if (m_bIgnoreAnchorPointForPosition) {
        x += m_obAnchorPointInPoints.x;
        y += m_obAnchorPointInPoints.y;
    }

    // Trigonometry only for rotated nodes: most nodes never turn.
    float cx = 1.0f, sx = 0.0f, cy = 1.0f, sy = 0.0f;
    if (m_fRotationX != 0.0f || m_fRotationY != 0.0f) {
        cx = cosf(m_fRotationX * kDegreesToRadians);
        // The negated angle makes positive degrees turn clockwise when y points up: at 90 degrees
        // and scale 1 the x axis (1, 0) maps to (cy, sy) = (0, -1).
        sx = sinf(-m_fRotationX * kDegreesToRadians);
        cy = cosf(m_fRotationY * kDegreesToRadians);
        sy = sinf(-m_fRotationY * kDegreesToRadians);
    }

    const bool needsSkew = m_fSkewX != 0.0f || m_fSkewY != 0.0f;
    const float ax = m_obAnchorPointInPoints.x;
    const float ay = m_obAnchorPointInPoints.y;
    const bool hasAnchor = !m_obAnchorPointInPoints.equals(CCPointZero);

    // Without skew the anchor offset folds into the translation.
    if (!needsSkew && hasAnchor) {
        // Subtracts the scaled and turned anchor so that the anchor point lands on the position.
        // For anchor (50, 50), scale 2, no rotation and position (200, 200), x becomes 100, and
        // the anchor maps to 100 + 2 * 50 = 200.
        x += -cy * ax * m_fScaleX + sx * ay * m_fScaleY;
        y += -sy * ax * m_fScaleX - cx * ay * m_fScaleY;
    }

    m_sTransform =
        CCAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y);

    if (needsSkew) {
        const float tanX = tanf(m_fSkewX * kDegreesToRadians);
        const float tanY = tanf(m_fSkewY * kDegreesToRadians);
        const CCAffineTransform skew = CCAffineTransformMake(1.0f, tanY, tanX, 1.0f, 0.0f, 0.0f);
        // A point is skewed first, then scaled, turned and moved. The anchor offset has to come
        // off before the skew, which is why it is a separate translation here and is not folded
        // into x and y.
        m_sTransform = CCAffineTransformConcat(skew, m_sTransform);
        if (hasAnchor) m_sTransform = CCAffineTransformTranslate(m_sTransform, -ax, -ay);
    }

    m_bTransformDirty = false;
    return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform()
{
    // The inverse has a flag of its own because turnedTransform clears m_bTransformDirty without
    // computing an inverse.
    if (m_bInverseDirty) {
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform()
{
    CCAffineTransform t = nodeToParentTransform();
    for (CCNode* p = m_pParent; p; p = p->getParent()) {
        // Concat applies its first argument first, so a point passes through the node's own matrix
        // and then through each ancestor's up to the root. Vertex z and cameras play no part in
        // this.
        t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    }
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform()
{
    // Walks to the root and inverts on each call, so keep the result when converting many points
    // in an unchanged tree.
    return CCAffineTransformInvert(nodeToWorldTransform());
}

bool CCNode::addComponent(CCComponent* component)
{
    return m_pComponentContainer->add(component);
}
bool CCNode::removeComponent(const char* name)
{
    return m_pComponentContainer->remove(name);
}
void CCNode::removeAllComponents()
{
    m_pComponentContainer->removeAll();
}

CCRect CCNode::boundingBox()
{
    const CCRect rect(0.0f, 0.0f, m_obContentSize.width, m_obContentSize.height);
    // The box is in the parent's coordinates and ignores the children. A turned node gets the
    // upright box around it: 100 by 100 at 45 degrees is about 141 wide.
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

CCNode* CCNode::getChildByTag(int tag)
{
    if (!m_pChildren) return nullptr;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        CCNode* child = childAt(m_pChildren, i);
        // With duplicate tags the first in list order wins, and sorting can change that order.
        if (child && child->m_nTag == tag) return child;
    }
    return nullptr;
}

CCAction* CCNode::runAction(CCAction* action)
{
    // Added paused while the node is not running; onEnter resumes it. The scheduling calls below
    // pass the same flag.
    m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAction(CCAction* action)
{
    m_pActionManager->removeAction(action);
}
void CCNode::stopAllActions()
{
    m_pActionManager->removeAllActionsFromTarget(this);
}
CCAction* CCNode::getActionByTag(int tag)
{
    return m_pActionManager->getActionByTag(tag, this);
}

void CCNode::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void CCNode::scheduleUpdateWithPriority(int priority)
{
    m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate()
{
    m_pScheduler->unscheduleUpdateForTarget(this);
}
void CCNode::schedule(SEL_SCHEDULE selector)
{
    schedule(selector, 0.0f);
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval)
{
    m_pScheduler->scheduleSelector(selector, this, interval, kCCRepeatForever, 0.0f, !m_bRunning);
}

void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay)
{
    // The repeat count is the number of runs after the first, so 0 means a single call.
    m_pScheduler->scheduleSelector(selector, this, 0.0f, 0, delay, !m_bRunning);
}

void CCNode::unschedule(SEL_SCHEDULE selector)
{
    if (!selector) return;
    m_pScheduler->unscheduleSelector(selector, this);
}

void CCNode::resumeSchedulerAndActions()
{
    m_pScheduler->resumeTarget(this);
    m_pActionManager->resumeTarget(this);
}

void CCNode::pauseSchedulerAndActions()
{
    m_pScheduler->pauseTarget(this);
    m_pActionManager->pauseTarget(this);
}

void CCNode::transform()
{
    kmMat4 matrix;
    const CCAffineTransform t = nodeToParentTransform();
    CGAffineToGL(&t, &matrix);
    // The matrix is stored by columns, so element 14 is the z translation, which the
    // two-dimensional transform cannot carry.
    matrix.mat[14] = m_fVertexZ;
    kmGLMultMatrix(&matrix);

    // The camera works about the anchor point. An active grid applies it when it blits.
    if (m_pCamera && !(m_pGrid && m_pGrid->isActive())) {
        const bool translate = !m_obAnchorPointInPoints.equals(CCPointZero);
        if (translate) kmGLTranslatef(m_obAnchorPointInPoints.x, m_obAnchorPointInPoints.y, 0.0f);
        m_pCamera->locate();
        if (translate) kmGLTranslatef(-m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y, 0.0f);
    }
}

void CCNode::transformAncestors()
{
    if (!m_pParent) return;
    // The recursion comes first because the root's matrix must be multiplied in before those below
    // it. For a chain A, B and this node, A is applied, then B; the node's own transform is left
    // to the caller.
    m_pParent->transformAncestors();
    m_pParent->transform();
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint)
{
    // The result is measured from the corner of the content, not from the anchor point.
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint)
{
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch)
{
    return convertToNodeSpace(touch->getLocation());
}
