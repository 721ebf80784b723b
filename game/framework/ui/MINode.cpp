/*
 * Passes results, updates and opacity from a container to its direct children, and draws its
 * subtree with or without a scissor box. Each call picks out the children that implement the
 * matching interface; a child that is itself a MINode repeats the step, so a call can travel down
 * a whole tree of them. Results go out through offer, which returns whether a child took them,
 * while updates and opacity are broadcast.
 */
#include "framework/ui/MINode.h"

#include "core/CCDirector.h"
#include "core/CCEGLViewProtocol.h"
#include "core/math/kmGLMatrix.h"
#include "core/shaders/CCQuadQueue.h"
#include "framework/ui/MIChildSnapshot.h"
#include "platform/CCGL.h"

namespace {
// The colour getters return a reference, so the white they hand out has to outlive the call.
const ccColor3B kWhite{255, 255, 255};
}

void MINode::setColor(const ccColor3B& /*color*/) {}

const ccColor3B& MINode::getColor()
{
    return kWhite;
}

const ccColor3B& MINode::getDisplayedColor()
{
    return kWhite;
}

void MINode::setOpacity(GLubyte opacity)
{
    MIChildSnapshot children(this);
    // The value is passed on as it is, not multiplied by the child's own opacity: after
    // setOpacity(128) a child that was at 64 is set to 128.
    children.broadcast<CCRGBAProtocol>([opacity](CCRGBAProtocol* child) { child->setOpacity(opacity); });
    m_opacity = opacity;
}

bool MINode::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    return MIChildSnapshot(this).offer<MICanHandleMessageResult>(
        [&](MICanHandleMessageResult* child) { return child->handleMessageResult(buttonTag, messageTag, userData); });
}

bool MINode::handleNetworkResult(MIProtocol* protocol)
{
    return MIChildSnapshot(this).offer<MICanHandleNetworkResult>(
        [&](MICanHandleNetworkResult* child) { return child->handleNetworkResult(protocol); });
}

bool MINode::handleNotify(MIProtocol* push)
{
    return MIChildSnapshot(this).offer<MICanHandleNetworkResult>(
        [&](MICanHandleNetworkResult* child) { return child->handleNotify(push); });
}

bool MINode::handleSocketEvent(int type, CCObject* object)
{
    return MIChildSnapshot(this).offer<MICanHandleNetworkResult>(
        [&](MICanHandleNetworkResult* child) { return child->handleSocketEvent(type, object); });
}

bool MINode::handleDownloadProgress(int bytes)
{
    return MIChildSnapshot(this).offer<MICanHandleNetworkResult>(
        [&](MICanHandleNetworkResult* child) { return child->handleDownloadProgress(bytes); });
}

void MINode::updateByData()
{
    MIChildSnapshot(this).broadcast<MICanUpdateByData>([](MICanUpdateByData* child) { child->updateByData(); });
}

void MINode::updateBySecond()
{
    MIChildSnapshot(this).broadcast<MICanUpdateByData>([](MICanUpdateByData* child) { child->updateBySecond(); });
}

void MINode::setClippingRect(const CCRect& rect, bool enabled)
{
    if (enabled) m_clipRect = rect;
    m_clippingEnabled = enabled;
}

void MINode::visit()
{
    if (!m_clippingEnabled) {
        CCNode::visit();
        return;
    }
    // The qualified call draws the plain node; an unqualified visit() would dispatch back here and
    // recurse without end.
    visitClipped(m_clipRect, [this] { CCNode::visit(); });
}

void MINode::visitClipped(const CCRect& rect, const std::function<void()>& draw)
{
    kmGLPushMatrix();
    // Quads queued so far belong to nodes outside the rectangle and must be drawn before the
    // scissor test starts cutting.
    CCQuadQueue::flush();
    glEnable(GL_SCISSOR_TEST);
    CCDirector::sharedDirector()->getOpenGLView()->setScissorInPoints(rect.origin.x, rect.origin.y, rect.size.width,
                                                                      rect.size.height);
    draw();
    // Quads queued by draw must go out while the test is still on, or they would appear unclipped.
    CCQuadQueue::flush();
    glDisable(GL_SCISSOR_TEST);
    kmGLPopMatrix();
}
