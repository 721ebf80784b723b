#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "core/CCObject.h"
#include "core/CCTimer.h"
#include "core/math/CCAffineTransform.h"
#include "core/math/CCGeometry.h"

class CCAction;
class CCActionManager;
class CCArray;
class CCCamera;
class CCComponent;
class CCComponentContainer;
class CCGLProgram;
class CCGridBase;
class CCScheduler;
class CCTouch;

// Base of everything in the scene graph: a 2D placement with a cached transform to the parent's
// space, children sorted by z-order (ties broken by order of arrival), and the glue that runs the
// node's actions and scheduled callbacks while it is part of the running scene.
class CCNode : public CCObject
{
public:
    CCNode();
    ~CCNode() override;

    // Runs the components' per-frame update once one is scheduled.
    void update(float dt) override;

    virtual bool init();

    // Sets the z-order and asks the parent to re-sort.
    virtual void setZOrder(int zOrder);
    // Stores the z-order only.
    virtual void _setZOrder(int z);
    virtual int getZOrder();
    virtual void setVertexZ(float vertexZ);
    virtual float getVertexZ();

    virtual void setScaleX(float scaleX);
    virtual float getScaleX();
    virtual void setScaleY(float scaleY);
    virtual float getScaleY();
    virtual void setScale(float scale);
    virtual float getScale();

    // Every other position setter ends here, so overriding this one sees every change.
    // Inline: sprites moved every frame reach it through their own override.
    virtual void setPosition(const CCPoint& position)
    {
        m_obPosition = position;
        markTransformDirty();
    }
    virtual const CCPoint& getPosition();
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y);
    virtual void setPositionX(float x);
    virtual float getPositionX();
    virtual void setPositionY(float y);
    virtual float getPositionY();

    virtual void setSkewX(float skewX);
    virtual float getSkewX();
    virtual void setSkewY(float skewY);
    virtual float getSkewY();

    virtual void setAnchorPoint(const CCPoint& point);
    virtual const CCPoint& getAnchorPoint();
    virtual const CCPoint& getAnchorPointInPoints();
    virtual void setContentSize(const CCSize& size);
    virtual const CCSize& getContentSize();

    virtual void setVisible(bool visible);
    virtual bool isVisible();

    virtual void setRotation(float rotation);
    virtual float getRotation();
    virtual void setRotationX(float rotationX);
    virtual float getRotationX();
    virtual void setRotationY(float rotationY);
    virtual float getRotationY();

    virtual void setOrderOfArrival(unsigned int orderOfArrival);
    virtual unsigned int getOrderOfArrival();
    virtual void setGLServerState(uint32_t state);
    virtual uint32_t getGLServerState();
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition();

    // A child that already has a parent (or a null child) is refused.
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    // Null until the first child is added.
    virtual CCArray* getChildren();
    virtual void setParent(CCNode* parent);
    virtual CCNode* getParent();

    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child);
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // The children array is re-sorted at the next visit.
    virtual void reorderChild(CCNode* child, int zOrder);
    virtual void sortAllChildren();

    virtual CCGridBase* getGrid();
    // Retains the new grid and releases the old one.
    virtual void setGrid(CCGridBase* grid);
    virtual int getTag();
    virtual void setTag(int tag);
    virtual void* getUserData();
    virtual void setUserData(void* userData);
    virtual CCObject* getUserObject();
    virtual void setUserObject(CCObject* userObject);
    virtual CCGLProgram* getShaderProgram();
    virtual void setShaderProgram(CCGLProgram* program);
    // Created on first request; lives as long as the node.
    virtual CCCamera* getCamera();
    virtual bool isRunning();

    // No script engine is ever installed: these hooks do nothing.
    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();

    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Drops the node's actions and scheduled callbacks for good, then its children's.
    virtual void cleanup();

    virtual void draw();
    virtual void visit();

    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* getActionManager();
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* getScheduler();

    virtual void updateTransform();
    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();

    virtual bool addComponent(CCComponent* component);
    virtual bool removeComponent(const char* name);
    virtual void removeAllComponents();

    // The content rectangle in the parent's space (axis-aligned bounds).
    CCRect boundingBox();
    // The first child with that tag, in children order; null when none.
    CCNode* getChildByTag(int tag);

    // The action starts paused when the node is not running.
    CCAction* runAction(CCAction* action);
    void stopAction(CCAction* action);
    void stopAllActions();
    CCAction* getActionByTag(int tag);

    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();

    // Multiplies the current model-view matrix by this node's transform.
    void transform();
    // Applies every ancestor's transform, outermost first.
    void transformAncestors();

    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    CCPoint convertTouchToNodeSpace(CCTouch* touch);

protected:
    // What placing and drawing a node reads comes first, so a frame's walk over many nodes
    // touches two cache lines of each, not four.
    float m_fRotationX = 0.0f;
    float m_fRotationY = 0.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fVertexZ = 0.0f;
    CCPoint m_obPosition;
    // Beside the position: moving a node touches one cache line of it.
    bool m_bRunning = false;
    bool m_bTransformDirty = true;
    bool m_bInverseDirty = true;
    bool m_bVisible = true;
    bool m_bIgnoreAnchorPointForPosition = false;
    bool m_bReorderChildDirty = false;
    float m_fSkewX = 0.0f;
    float m_fSkewY = 0.0f;
    // Always anchor point times content size.
    CCPoint m_obAnchorPointInPoints;
    CCSize m_obContentSize;
    CCAffineTransform m_sTransform = CCAffineTransformIdentity;
    CCArray* m_pChildren = nullptr;
    // Not retained.
    CCNode* m_pParent = nullptr;
    CCPoint m_obAnchorPoint;
    CCAffineTransform m_sInverse = CCAffineTransformIdentity;
    CCCamera* m_pCamera = nullptr;
    CCGridBase* m_pGrid = nullptr;
    int m_nZOrder = 0;
    int m_nTag = -1;
    void* m_pUserData = nullptr;
    CCObject* m_pUserObject = nullptr;
    CCGLProgram* m_pShaderProgram = nullptr;
    uint32_t m_eGLServerState = 0;
    unsigned int m_uOrderOfArrival = 0;
    CCScheduler* m_pScheduler = nullptr;
    CCActionManager* m_pActionManager = nullptr;
    CCComponentContainer* m_pComponentContainer = nullptr;

    // What nodeToParentTransform computes, inline for a class whose override is final: a frame
    // of many moving sprites takes the common path without a call.
    CCAffineTransform transformToParent()
    {
        if (!m_bTransformDirty) return m_sTransform;

        // Unturned, unskewed nodes (most of them) take the scale and the translation alone; the
        // rest is kept out of line. Any of the four other than +0 or -0 (NaN included) leaves a
        // bit beside the sign: one test instead of four float comparisons.
        const uint32_t turned = (std::bit_cast<uint32_t>(m_fRotationX) | std::bit_cast<uint32_t>(m_fRotationY) |
                                 std::bit_cast<uint32_t>(m_fSkewX) | std::bit_cast<uint32_t>(m_fSkewY)) &
                                0x7fffffffu;
        if (turned != 0) return turnedTransform();
        float x = m_obPosition.x;
        float y = m_obPosition.y;
        if (m_bIgnoreAnchorPointForPosition) {
            x += m_obAnchorPointInPoints.x;
            y += m_obAnchorPointInPoints.y;
        }
        // The same test as CCPoint::equals against the origin, without the call.
        if (!(std::fabs(m_obAnchorPointInPoints.x) < FLT_EPSILON &&
              std::fabs(m_obAnchorPointInPoints.y) < FLT_EPSILON)) {
            x -= m_obAnchorPointInPoints.x * m_fScaleX;
            y -= m_obAnchorPointInPoints.y * m_fScaleY;
        }
        // Returned from the registers: reading the member back right after its piecewise stores
        // would stall on store forwarding.
        const CCAffineTransform transform = {m_fScaleX, 0.0f, 0.0f, m_fScaleY, x, y};
        m_sTransform = transform;
        m_bTransformDirty = false;
        return transform;
    }

private:
    // Exit notifications, cleanup and parent reset of a child that is being removed.
    void detachChild(CCNode* child, bool cleanup);
    void markTransformDirty()
    {
        m_bTransformDirty = true;
        m_bInverseDirty = true;
    }
    // nodeToParentTransform's path for rotated or skewed nodes.
    [[gnu::noinline]] CCAffineTransform turnedTransform();
};
