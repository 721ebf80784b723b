/*
 * Redirects ordinary node drawing into a texture through a framebuffer object that has the texture
 * as its colour attachment. Initialisation builds the texture, the framebuffer and an optional
 * depth buffer, then hands the texture to a child sprite that shows it. Between begin and end the
 * saved matrices and framebuffer wait to be put back, so the calls must be paired, and not nested
 * on one object, which has a single slot for the saved framebuffer. Queued quads are flushed
 * before each switch so that they land in the target they were queued for.
 */
#include "scene/CCRenderTexture.h"

#include <cstdlib>

#include "core/CCConfiguration.h"
#include "core/CCDirector.h"
#include "core/math/kmGLMatrix.h"
#include "core/math/kmMat4.h"
#include "core/math/ccUtils.h"
#include "core/shaders/CCQuadQueue.h"
#include "scene/CCSprite.h"

namespace {

constexpr GLuint kDepth24Stencil8 = 0x88F0;

bool hasQcomExtension()
{
    return CCConfiguration::sharedConfiguration()->checkForGLExtension("GL_QCOM");
}

// A new texture of the given size over zeroed pixels; null when GL made none.
CCTexture2D* blankTexture(const void* zeroes, CCTexture2DPixelFormat format, unsigned int wide, unsigned int high,
                          const CCSize& contentSize)
{
    auto* texture = new CCTexture2D();
    texture->initWithData(zeroes, format, wide, high, contentSize);
    if (texture->getName() == 0) {
        texture->release();
        return nullptr;
    }
    return texture;
}

}  // namespace

// The texture is not released here: initialisation gave up its own reference once the sprite held
// one. Members may still be null or 0, since create deletes a target whose initialisation failed.
CCRenderTexture::~CCRenderTexture()
{
    if (m_pSprite) m_pSprite->release();
    if (m_pTextureCopy) m_pTextureCopy->release();
    if (m_uFBO) glDeleteFramebuffers(1, &m_uFBO);
    if (m_uDepthRenderBuffer) glDeleteRenderbuffers(1, &m_uDepthRenderBuffer);
}

CCRenderTexture* CCRenderTexture::create(int width, int height)
{
    return create(width, height, kCCTexture2DPixelFormat_RGBA8888);
}

CCRenderTexture* CCRenderTexture::create(int width, int height, CCTexture2DPixelFormat format)
{
    auto* target = new CCRenderTexture();
    if (!target->initWithWidthAndHeight(width, height, format, 0)) {
        delete target;
        return nullptr;
    }
    target->autorelease();
    return target;
}

bool CCRenderTexture::initWithWidthAndHeight(int width, int height, CCTexture2DPixelFormat format,
                                             GLuint depthStencilFormat)
{
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    // At a scale factor of 2, a target of 100 by 50 points needs 200 by 100 pixels. Without NPOT
    // support the texture grows to 256 by 128, while the content size stays 200 by 100.
    const int pixelsWide = static_cast<int>(static_cast<float>(width) * scale);
    const int pixelsHigh = static_cast<int>(static_cast<float>(height) * scale);

    CCConfiguration* conf = CCConfiguration::sharedConfiguration();
    unsigned int textureWide = static_cast<unsigned int>(pixelsWide);
    unsigned int textureHigh = static_cast<unsigned int>(pixelsHigh);
    if (!conf->supportsNPOT()) {
        textureWide = ccNextPOT(textureWide);
        textureHigh = ccNextPOT(textureHigh);
    }
    // Refused before anything is allocated: GL could not attach such a texture anyway.
    const auto maxSize = static_cast<unsigned int>(conf->getMaxTextureSize());
    if (pixelsWide <= 0 || pixelsHigh <= 0 || textureWide > maxSize || textureHigh > maxSize) return false;

    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);

    void* zeroes = std::calloc(static_cast<size_t>(textureWide) * textureHigh, 4);
    if (!zeroes) return false;

    m_ePixelFormat = format;
    const CCSize contentSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    m_pTexture = blankTexture(zeroes, format, textureWide, textureHigh, contentSize);
    if (!m_pTexture) {
        std::free(zeroes);
        return false;
    }

    GLint oldRenderBuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRenderBuffer);

    // It shares the zeroed pixels, so they are freed after it. When it cannot be made the pointer
    // stays null and begin skips the step that needs it.
    if (hasQcomExtension()) m_pTextureCopy = blankTexture(zeroes, format, textureWide, textureHigh, contentSize);
    std::free(zeroes);

    glGenFramebuffers(1, &m_uFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);

    if (depthStencilFormat != 0) {
        glGenRenderbuffers(1, &m_uDepthRenderBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthRenderBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, static_cast<GLsizei>(textureWide),
                              static_cast<GLsizei>(textureHigh));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBuffer);
        // This format packs stencil bits beside the depth, so the one renderbuffer is attached a
        // second time.
        if (depthStencilFormat == kDepth24Stencil8) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBuffer);
        }
    }

    // A target GL cannot draw into would swallow everything drawn between begin and end.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Both bindings go back before the result is acted on, so success and failure leave the
    // caller's bindings alike.
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRenderBuffer));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    if (!complete) {
        // Each handle is reset once freed, because create deletes the object next and the
        // destructor frees whatever is not 0 or null.
        glDeleteFramebuffers(1, &m_uFBO);
        m_uFBO = 0;
        if (m_uDepthRenderBuffer) glDeleteRenderbuffers(1, &m_uDepthRenderBuffer);
        m_uDepthRenderBuffer = 0;
        m_pTexture->release();
        m_pTexture = nullptr;
        if (m_pTextureCopy) m_pTextureCopy->release();
        m_pTextureCopy = nullptr;
        return false;
    }

    m_pTexture->setAliasTexParameters();
    setSprite(CCSprite::createWithTexture(m_pTexture));
    m_pTexture->release();
    // GL fills the texture from the bottom row up, whereas a sprite takes the first row as its
    // top; unflipped, the picture would stand on its head.
    m_pSprite->setScaleY(-1);
    // Set after the sprite has its texture, because CCSprite::setTexture picks a blend function of
    // its own.
    m_pSprite->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});

    m_bAutoDraw = false;
    addChild(m_pSprite);
    return true;
}

void CCRenderTexture::begin()
{
    CCQuadQueue::flush();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();

    CCDirector* director = CCDirector::sharedDirector();
    director->setProjection(director->getProjection());

    const CCSize textureSize = m_pTexture->getContentSizeInPixels();
    const CCSize winSize = director->getWinSizeInPixels();
    const float widthRatio = winSize.width / textureSize.width;
    const float heightRatio = winSize.height / textureSize.height;

    glViewport(0, 0, static_cast<GLsizei>(textureSize.width), static_cast<GLsizei>(textureSize.height));

    // Drawing in window coordinates maps onto the texture.
    kmMat4 orthoMatrix;
    // For a 960 by 640 window and a 480 by 320 texture both ratios are 2, the bounds become -0.5
    // and 0.5, and the matrix enlarges by 2. That makes up for the viewport being half the window,
    // so drawing keeps its size in pixels.
    kmMat4OrthographicProjection(&orthoMatrix, -1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio,
                                 1.0f / heightRatio, -1, 1);
    kmGLMultMatrix(&orthoMatrix);

    // Read again at each begin, since the framebuffer bound now may differ from the one at
    // initialisation.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);

    // Clears the framebuffer without clearing the texture.
    if (m_pTextureCopy && hasQcomExtension()) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTextureCopy->getName(), 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
    }
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue,
                                     GLbitfield flags)
{
    CCQuadQueue::flush();
    begin();

    // Clear values are saved and changed just for the buffers named in flags, and restored under
    // the same tests, so these zeroes do not reach GL.
    GLfloat clearColour[4] = {0, 0, 0, 0};
    GLfloat clearDepth = 0;
    GLint clearStencil = 0;
    if (flags & GL_COLOR_BUFFER_BIT) {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        glClearColor(r, g, b, a);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) {
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
        glClearDepthf(depthValue);
    }
    if (flags & GL_STENCIL_BUFFER_BIT) {
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearStencil);
        glClearStencil(stencilValue);
    }

    glClear(flags);

    if (flags & GL_COLOR_BUFFER_BIT) glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    if (flags & GL_DEPTH_BUFFER_BIT) glClearDepthf(clearDepth);
    if (flags & GL_STENCIL_BUFFER_BIT) glClearStencil(clearStencil);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a)
{
    beginWithClear(r, g, b, a, 0, 0, GL_COLOR_BUFFER_BIT);
}

void CCRenderTexture::end()
{
    CCQuadQueue::flush();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    CCDirector::sharedDirector()->setViewport();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    // Popped last, so the modelview stack stays current; visit pushes and pops without choosing a
    // mode.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

void CCRenderTexture::clear(float r, float g, float b, float a)
{
    CCQuadQueue::flush();
    beginWithClear(r, g, b, a);
    end();
}

void CCRenderTexture::draw()
{
    // Nothing turns automatic drawing on.
}

void CCRenderTexture::visit()
{
    if (!m_bVisible) return;
    kmGLPushMatrix();
    transform();
    if (m_pSprite) m_pSprite->visit();
    draw();
    kmGLPopMatrix();
    m_uOrderOfArrival = 0;
}

CCSprite* CCRenderTexture::getSprite()
{
    return m_pSprite;
}

// Retaining before releasing lets the same sprite be set again without being destroyed in between.
// The child list is left alone: visit shows m_pSprite whether or not it is a child.
void CCRenderTexture::setSprite(CCSprite* sprite)
{
    if (sprite) sprite->retain();
    if (m_pSprite) m_pSprite->release();
    m_pSprite = sprite;
}
