#pragma once

#include "core/textures/CCTexture2D.h"
#include "platform/CCGL.h"
#include "scene/CCNode.h"

class CCSprite;

// An off-screen drawing target: a texture attached to its own framebuffer. Between begin and end
// everything visited lands in the texture; the child sprite shows the texture (flipped
// vertically) in the scene.
class CCRenderTexture : public CCNode
{
public:
    CCRenderTexture() = default;
    ~CCRenderTexture() override;

    // Null when the target cannot be made (see initWithWidthAndHeight).
    static CCRenderTexture* create(int width, int height);
    static CCRenderTexture* create(int width, int height, CCTexture2DPixelFormat format);

    // False, with its GL objects freed and the previous framebuffer still bound, for a size of
    // 0 or beyond the largest texture, when the pixels or the texture cannot be made, or when GL
    // reports the framebuffer incomplete.
    bool initWithWidthAndHeight(int width, int height, CCTexture2DPixelFormat format,
                                GLuint depthStencilFormat = 0);

    // Makes the texture the drawing target until end; the matrices are pushed.
    void begin();
    // Clears the named buffers to the given values, keeping the previous clear values.
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue, GLbitfield flags);
    void beginWithClear(float r, float g, float b, float a);
    // Back to the previous framebuffer, the director's viewport and the pushed matrices.
    void end();
    void clear(float r, float g, float b, float a);

    void draw() override;
    // Shows the sprite only; other children are not visited.
    void visit() override;

    virtual CCSprite* getSprite();
    // Retaining setter.
    virtual void setSprite(CCSprite* sprite);

    GLuint getFramebuffer() const { return m_uFBO; }
    CCTexture2D* getTexture() const { return m_pTexture; }
    CCTexture2D* getTextureCopy() const { return m_pTextureCopy; }

protected:
    CCSprite* m_pSprite = nullptr;
    GLuint m_uFBO = 0;
    GLuint m_uDepthRenderBuffer = 0;
    GLint m_nOldFBO = 0;
    // Kept alive by the sprite.
    CCTexture2D* m_pTexture = nullptr;
    CCTexture2D* m_pTextureCopy = nullptr;
    CCTexture2DPixelFormat m_ePixelFormat = kCCTexture2DPixelFormat_RGBA8888;
    bool m_bAutoDraw = false;
};
