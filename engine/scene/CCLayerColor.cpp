/*
 * Keeps four corners and four colours in the object and draws them as one triangle strip. Size
 * changes reach the corner array through setContentSize, colour and opacity changes reach the
 * colour array through updateColor, and draw hands both arrays to GL. The initWithColor overload
 * with a size does the work for the other init and create functions, and it must run before draw
 * because it sets the shader program.
 */
#include "scene/CCLayerColor.h"

#include "core/CCDirector.h"
#include "core/shaders/CCGLProgram.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/shaders/ccShaders.h"

CCLayerColor::CCLayerColor() : m_tBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} {}

CCLayerColor* CCLayerColor::create(const ccColor4B& color, GLfloat width, GLfloat height)
{
    CCLayerColor* layer = new CCLayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color)
{
    CCLayerColor* layer = new CCLayerColor();
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CCLayerColor::init()
{
    return initWithColor(ccColor4B{0, 0, 0, 0});
}

bool CCLayerColor::initWithColor(const ccColor4B& color)
{
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool CCLayerColor::initWithColor(const ccColor4B& color, GLfloat width, GLfloat height)
{
    // Skips CCLayerRGBA::init, so colour and opacity are set below and the cascade flags stay as
    // they are.
    if (!CCLayer::init()) return false;

    // The corner colours are not multiplied by their alpha, so the blend has to do it. With the
    // constructor's GL_ONE, a transparent layer would still add its full colour.
    m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    m_displayedColor = m_realColor = ccColor3B{color.r, color.g, color.b};
    m_displayedOpacity = m_realOpacity = color.a;
    for (ccVertex2F& corner : m_pSquareVertices) corner = {0.0f, 0.0f};

    updateColor();
    setContentSize(CCSize(width, height));
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    return true;
}

ccBlendFunc CCLayerColor::getBlendFunc()
{
    return m_tBlendFunc;
}
void CCLayerColor::setBlendFunc(ccBlendFunc blendFunc)
{
    m_tBlendFunc = blendFunc;
}

void CCLayerColor::updateColor()
{
    // Maps 0..255 to 0..1, so an opacity of 51 becomes 0.2.
    const ccColor4F color = {m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f,
                             m_displayedColor.b / 255.0f, m_displayedOpacity / 255.0f};
    for (ccColor4F& corner : m_pSquareColors) corner = color;
}

void CCLayerColor::setContentSize(const CCSize& size)
{
    // Written even when the size is unchanged: initWithColor zeroes the corners after
    // CCLayer::init has set the window size, so a window-sized layer gets the same size twice. A
    // size of 100 by 50 gives (0, 0), (100, 0), (0, 50), (100, 50).
    m_pSquareVertices[1].x = size.width;
    m_pSquareVertices[2].y = size.height;
    m_pSquareVertices[3].x = size.width;
    m_pSquareVertices[3].y = size.height;
    CCLayerRGBA::setContentSize(size);
}

void CCLayerColor::draw()
{
    CCGLProgram* program = getShaderProgram();
    ccGLEnable(m_eGLServerState);
    program->use();
    program->setUniformsForBuiltins();
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    // GL takes the last argument as a memory address only while no buffer is bound to
    // GL_ARRAY_BUFFER.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pSquareVertices);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_pSquareColors);
    // Wholly opaque, the usual blends give the colour itself: drawn without blending, the
    // rasteriser does not read the framebuffer under the layer.
    const ccBlendFunc blend = m_displayedOpacity == 255 ? ccBlendForOpaque(m_tBlendFunc) : m_tBlendFunc;
    ccGLBlendFunc(blend.src, blend.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++g_uNumberOfDraws;
}

void CCLayerColor::setOpacity(GLubyte opacity)
{
    // The base call may scale the displayed opacity by the parent's, so the corners are refreshed
    // after it.
    CCLayerRGBA::setOpacity(opacity);
    updateColor();
}

void CCLayerColor::setColor(const ccColor3B& color)
{
    CCLayerRGBA::setColor(color);
    updateColor();
}

void CCLayerColor::setOpacityModifyRGB(bool /*value*/) {}
bool CCLayerColor::isOpacityModifyRGB()
{
    return false;
}
