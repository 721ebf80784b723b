/*
 * Wraps a node's drawing so that it lands in a texture and is then drawn by the subclass's blit.
 * beforeDraw and afterDraw must be paired, because the director's projection is saved in one and
 * restored in the other. initWithTexture supplies the texture and grabber they share.
 */
#include "core/shaders/CCGridBase.h"

#include "core/math/kmGLMatrix.h"
#include "core/math/kmMat4.h"
#include "core/shaders/CCGrabber.h"
#include "core/shaders/CCQuadQueue.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/textures/CCTexture2D.h"
#include "platform/CCGL.h"
#include "scene/CCCamera.h"
#include "scene/CCNode.h"

CCGridBase::~CCGridBase()
{
    if (m_pGrabber) m_pGrabber->release();
    if (m_pTexture) m_pTexture->release();
}

bool CCGridBase::initWithTexture(CCTexture2D* texture)
{
    if (texture == nullptr) return false;
    auto* grabber = new CCGrabber();
    // Tried before any member changes, so a failure leaves the previous texture and grabber in
    // place.
    if (!grabber->grab(texture)) {
        grabber->release();
        return false;
    }
    // Retained before the old one is released, so passing the texture already held does not free
    // it.
    texture->retain();
    if (m_pTexture) m_pTexture->release();
    m_pTexture = texture;
    if (m_pGrabber) m_pGrabber->release();
    m_pGrabber = grabber;
    return true;
}

void CCGridBase::set2DProjection()
{
    // Queued quads must be drawn under the old viewport.
    CCQuadQueue::flush();
    const CCSize size = CCDirector::sharedDirector()->getWinSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));

    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1, 1);
    kmGLMultMatrix(&ortho);

    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    ccSetProjectionMatrixDirty();
}

void CCGridBase::beforeDraw()
{
    // Read before set2DProjection replaces the matrices.
    m_directorProjection = CCDirector::sharedDirector()->getProjection();
    set2DProjection();
    if (m_pGrabber) m_pGrabber->beforeRender(m_pTexture);
}

void CCGridBase::afterDraw(CCNode* target)
{
    if (m_pGrabber) m_pGrabber->afterRender(m_pTexture);
    CCDirector::sharedDirector()->setProjection(m_directorProjection);

    CCCamera* camera = target->getCamera();
    if (camera->isDirty()) {
        // The camera works about the anchor point, as in the node's own transform.
        const CCPoint offset = target->getAnchorPointInPoints();
        // Moves the origin to the anchor, applies the camera there, then moves it back.
        kmGLTranslatef(offset.x, offset.y, 0);
        camera->locate();
        kmGLTranslatef(-offset.x, -offset.y, 0);
    }

    ccGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);
    blit();
}
