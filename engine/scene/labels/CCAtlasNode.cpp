/*
 * Draws a set of textured quads held in a reference-counted atlas, under one colour for the whole
 * node. initWithTexture builds the atlas and derives blending, opacity handling and tile counts
 * from the texture; the quads themselves are left to updateAtlasValues, which is empty here. On
 * each draw the quads are first offered to the shared queue, and drawn directly only if that is
 * refused. The colour is kept twice, as given and as scaled by opacity, so the given one can
 * always be scaled afresh.
 */
#include "scene/labels/CCAtlasNode.h"

#include <algorithm>

#include "core/shaders/CCGLProgram.h"
#include "core/shaders/CCQuadQueue.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/shaders/ccShaders.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureAtlas.h"

namespace {

// The size tiles are cut from: points, or pixels when the content scale is ignored.
CCSize tileSpace(CCTexture2D* texture, bool ignoreContentScale)
{
    // Both the size check in initWithTexture and the counts in calculateMaxItems measure through
    // here, so a texture that passes the check gives at least one tile per row and column.
    if (ignoreContentScale) {
        return CCSize(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    }
    return texture->getContentSize();
}

}  // namespace

CCAtlasNode::~CCAtlasNode()
{
    if (m_pTextureAtlas) m_pTextureAtlas->release();
}

bool CCAtlasNode::initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender)
{
    // Checked before anything changes, so a refused texture leaves the node as it was.
    if (!texture || tileWidth == 0 || tileHeight == 0) return false;
    const CCSize space = tileSpace(texture, m_bIgnoreContentScaleFactor);
    if (space.width < static_cast<float>(tileWidth) || space.height < static_cast<float>(tileHeight)) return false;

    const unsigned int capacity = std::min(itemsToRender, CCTextureAtlas::kMaxQuads);
    auto* atlas = new CCTextureAtlas();
    atlas->initWithTexture(texture, capacity);

    // The update calls below read these fields and the new atlas, so they must come after the
    // assignments.
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    m_tColorUnmodified = ccColor3B{255, 255, 255};
    m_bIsOpacityModifyRGB = true;
    // Stands for premultiplied textures; updateBlendFunc replaces it only when the alpha is
    // straight.
    m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

    if (m_pTextureAtlas) m_pTextureAtlas->release();
    m_pTextureAtlas = atlas;

    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    m_uQuadsToDraw = capacity;

    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor));
    // A uniform location belongs to one program, so it is looked up after the program is set.
    m_nUniformColor = glGetUniformLocation(getShaderProgram()->getProgram(), "u_color");
    return true;
}

void CCAtlasNode::calculateMaxItems()
{
    // The casts drop partial tiles: a space of 100 by 64 with tiles of 32 by 32 gives 3 per row
    // and 2 per column, leaving a strip 4 wide unused.
    const CCSize space = tileSpace(m_pTextureAtlas->getTexture(), m_bIgnoreContentScaleFactor);
    m_uItemsPerColumn = static_cast<unsigned int>(space.height / static_cast<float>(m_uItemHeight));
    m_uItemsPerRow = static_cast<unsigned int>(space.width / static_cast<float>(m_uItemWidth));
}

void CCAtlasNode::updateAtlasValues() {}

void CCAtlasNode::draw()
{
    if (!m_pTextureAtlas || !m_pShaderProgram) return;
    // True means the quads are already queued, and going on would draw them twice.
    if (queueQuads()) return;
    ccGLEnable(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);

    const GLfloat colour[4] = {m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f,
                               m_displayedColor.b / 255.0f, m_displayedOpacity / 255.0f};
    m_pShaderProgram->setUniformLocationWith4fv(m_nUniformColor, colour, 1);
    m_pTextureAtlas->drawNumberOfQuads(m_uQuadsToDraw, 0);
}

namespace {

constexpr unsigned int kQueuedQuadsAtMost = 256;

}  // namespace

bool CCAtlasNode::queueQuads()
{
    // Under the plain program with the colour in every corner, the quads draw as under the colour
    // uniform, and join the sprites' queue instead of taking a draw of their own.
    CCShaderCache* shaders = CCShaderCache::sharedShaderCache();
    // A node given another program must be drawn with it, so its quads are never queued.
    if (m_pShaderProgram != shaders->programForKey(kCCShader_PositionTexture_uColor)) return false;
    // A long text takes its one draw anyway, from the atlas's own buffer.
    if (m_uQuadsToDraw > kQueuedQuadsAtMost) return false;
    CCGLProgram* plain = shaders->programForKey(kCCShader_PositionTextureColor);
    CCTexture2D* texture = m_pTextureAtlas->getTexture();
    const GLuint name = texture != nullptr ? texture->getName() : 0;
    const ccColor4B colour = {m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity};
    for (unsigned int i = 0; i < m_uQuadsToDraw; ++i) {
        const ccV3F_C4B_T2F_Quad* inUse = m_pTextureAtlas->quadInUse(i);
        // The atlas may have fewer quads in use than m_uQuadsToDraw asks for; the run ends there
        // and still counts as handled.
        if (inUse == nullptr) break;
        // The tint goes into a copy, so the quads in the atlas keep their own corner colours.
        ccV3F_C4B_T2F_Quad quad = *inUse;
        quad.tl.colors = colour;
        quad.bl.colors = colour;
        quad.tr.colors = colour;
        quad.br.colors = colour;
        // Whether the queue takes a quad depends only on the program and the model-view: on the
        // first quad, all or none.
        if (!CCQuadQueue::add(plain, name, m_tBlendFunc.src, m_tBlendFunc.dst, m_eGLServerState, quad)) return false;
    }
    return true;
}

void CCAtlasNode::setColor(const ccColor3B& color)
{
    // A copy is scaled while the given colour is stored untouched. The product is computed as an
    // int before the division: a channel of 200 at opacity 128 becomes 25600 / 255, cut to 100.
    ccColor3B shown = color;
    m_tColorUnmodified = color;
    if (m_bIsOpacityModifyRGB) {
        shown.r = static_cast<GLubyte>(color.r * m_displayedOpacity / 255);
        shown.g = static_cast<GLubyte>(color.g * m_displayedOpacity / 255);
        shown.b = static_cast<GLubyte>(color.b * m_displayedOpacity / 255);
    }
    CCNodeRGBA::setColor(shown);
}

const ccColor3B& CCAtlasNode::getColor()
{
    if (m_bIsOpacityModifyRGB) return m_tColorUnmodified;
    return CCNodeRGBA::getColor();
}

void CCAtlasNode::setOpacity(GLubyte opacity)
{
    CCNodeRGBA::setOpacity(opacity);
    // Scaling starts from the unmodified colour. Starting from the shown one would darken it at
    // each call: 200 at opacity 128 would give 100, then 50.
    if (m_bIsOpacityModifyRGB) setColor(m_tColorUnmodified);
}

void CCAtlasNode::setOpacityModifyRGB(bool value)
{
    // Read under the old flag, which decides where getColor looks, then set again under the new
    // one so that the shown colour is scaled, or left unscaled, to match.
    const ccColor3B color = getColor();
    m_bIsOpacityModifyRGB = value;
    setColor(color);
}

bool CCAtlasNode::isOpacityModifyRGB()
{
    return m_bIsOpacityModifyRGB;
}

void CCAtlasNode::updateOpacityModifyRGB()
{
    m_bIsOpacityModifyRGB = m_pTextureAtlas->getTexture()->hasPremultipliedAlpha();
}

void CCAtlasNode::updateBlendFunc()
{
    if (!m_pTextureAtlas->getTexture()->hasPremultipliedAlpha()) {
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

CCTextureAtlas* CCAtlasNode::getTextureAtlas()
{
    return m_pTextureAtlas;
}

void CCAtlasNode::setTextureAtlas(CCTextureAtlas* atlas)
{
    // Retaining first keeps the atlas alive when the one already held is passed in. Null is
    // accepted: draw then does nothing and getTexture returns null.
    if (atlas) atlas->retain();
    if (m_pTextureAtlas) m_pTextureAtlas->release();
    m_pTextureAtlas = atlas;
}

ccBlendFunc CCAtlasNode::getBlendFunc()
{
    return m_tBlendFunc;
}

void CCAtlasNode::setBlendFunc(ccBlendFunc blendFunc)
{
    m_tBlendFunc = blendFunc;
}

unsigned int CCAtlasNode::getQuadsToDraw()
{
    return m_uQuadsToDraw;
}

void CCAtlasNode::setQuadsToDraw(unsigned int quadsToDraw)
{
    m_uQuadsToDraw = quadsToDraw;
}

CCTexture2D* CCAtlasNode::getTexture()
{
    return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr;
}

void CCAtlasNode::setTexture(CCTexture2D* texture)
{
    m_pTextureAtlas->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}
