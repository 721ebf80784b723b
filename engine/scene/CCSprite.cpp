/*
 * Draws a textured rectangle from a quad of positions, texture coordinates and colours that the
 * setters keep up to date. On its own, a sprite holds the corners in node space, and draw passes
 * the quad to CCQuadQueue or, when that refuses it, straight to GL. Under a batch node it has a
 * quad in the shared atlas instead: colours and texture coordinates are written through at once,
 * while changes of geometry wait for updateTransform, which works out batch-space corners from
 * parent to child. Changes to the tree must reach the batch node too, so that the atlas keeps
 * matching it.
 */
#include "scene/CCSprite.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/math/kmGLMatrix.h"
#include "core/shaders/CCGLProgram.h"
#include "core/shaders/CCQuadQueue.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/shaders/ccShaders.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureAtlas.h"
#include "core/textures/CCTextureCache.h"
#include "scene/CCAnimation.h"
#include "scene/CCAnimationCache.h"
#include "scene/CCAnimationFrame.h"
#include "scene/CCSpriteBatchNode.h"
#include "scene/CCSpriteFrame.h"
#include "scene/CCSpriteFrameCache.h"

namespace {

// Reads the array's storage directly, so index must be below count() and the element must be a
// node.
CCNode* childAt(CCArray* children, unsigned int index)
{
    return static_cast<CCNode*>(children->data->arr[index]);
}

ccVertex3F vertex(const CCAffineTransform& t, float x, float y, float z)
{
    return {t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, z};
}

void placeCorners(ccV3F_C4B_T2F_Quad& quad, ccVertex3F bl, ccVertex3F br, ccVertex3F tl, ccVertex3F tr)
{
    quad.bl.vertices = bl;
    quad.br.vertices = br;
    quad.tl.vertices = tl;
    quad.tr.vertices = tr;
}

}  // namespace

CCSprite::CCSprite() = default;

CCSprite::~CCSprite()
{
    if (m_pobTexture) m_pobTexture->release();
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture)
{
    auto* sprite = new CCSprite();
    if (!sprite->initWithTexture(texture)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool CCSprite::init()
{
    return initWithTexture(nullptr, CCRectZero);
}

bool CCSprite::initWithTexture(CCTexture2D* texture)
{
    // Null is refused because the size comes from the texture. The overloads that take a rectangle
    // accept a null texture, which is how init makes a sprite that draws vertex colours alone.
    if (!texture) return false;
    const CCSize size = texture->getContentSize();
    return initWithTexture(texture, CCRect(0.0f, 0.0f, size.width, size.height));
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    return initWithTexture(texture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated)
{
    if (!CCNodeRGBA::init()) return false;

    // Cleared first, since setTexture and setTextureRect below behave differently for a batched
    // sprite.
    m_pobBatchNode = nullptr;
    m_bRecursiveDirty = false;
    setDirty(false);

    m_bOpacityModifyRGB = true;
    m_sBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_bFlipX = false;

    setAnchorPoint(CCPoint(0.5f, 0.5f));

    m_obOffsetPosition = CCPointZero;
    m_bHasChildren = false;

    m_sQuad = {};
    const ccColor4B white = {255, 255, 255, 255};
    m_sQuad.bl.colors = white;
    m_sQuad.br.colors = white;
    m_sQuad.tl.colors = white;
    m_sQuad.tr.colors = white;

    // The texture goes before the rectangle: setTextureCoords divides by the texture's pixel size
    // and returns early when there is no texture.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    setBatchNode(nullptr);
    return true;
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame)
{
    if (!frame) return false;
    const bool initialised = initWithTexture(frame->getTexture(), frame->getRect());
    // The plain rectangle was just a start; this applies the frame's rotation, offset and original
    // size.
    setDisplayFrame(frame);
    return initialised;
}

bool CCSprite::initWithSpriteFrameName(const char* frameName)
{
    return initWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName));
}

bool CCSprite::initWithFile(const char* filename)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture);
}

bool CCSprite::initWithFile(const char* filename, const CCRect& rect)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, rect);
}

// Textures and blending.

void CCSprite::setTexture(CCTexture2D* texture)
{
    // The program is chosen on every call, even for a batched sprite or an unchanged texture, so a
    // program set by hand before is replaced.
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(
        texture ? kCCShader_PositionTextureColor : kCCShader_PositionColor));
    // A batched sprite draws with its batch node's texture.
    if (m_pobBatchNode) return;
    if (texture == m_pobTexture) return;
    if (texture) texture->retain();
    if (m_pobTexture) m_pobTexture->release();
    m_pobTexture = texture;
    // A change of texture therefore also discards a blend function set through setBlendFunc.
    updateBlendFunc();
}

CCTexture2D* CCSprite::getTexture()
{
    return m_pobTexture;
}
void CCSprite::setBlendFunc(ccBlendFunc blendFunc)
{
    m_sBlendFunc = blendFunc;
}
ccBlendFunc CCSprite::getBlendFunc()
{
    return m_sBlendFunc;
}

void CCSprite::updateBlendFunc()
{
    // Premultiplied texels already carry their alpha, so the source factor is one and updateColor
    // has to multiply the vertex colours by the opacity too. Otherwise the blend does that
    // multiplication, and doing it twice would darken translucent sprites. A sprite without a
    // texture takes the second branch.
    if (m_pobTexture && m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(true);
    } else {
        m_sBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(false);
    }
}

// Geometry.

void CCSprite::setTextureRect(const CCRect& rect)
{
    setTextureRect(rect, false, rect.size);
}

// The order matters: content size, rectangle and rotation are stored before the texture
// coordinates, the offset and the corners are worked out from them. The rectangle is in points,
// and its width and height are those of the upright image even when rotated is true.
void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize)
{
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    CCPoint relativeOffset = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) relativeOffset.x = -relativeOffset.x;
    // The offset from centre to centre becomes the lower-left corner of the trimmed part. For a
    // 100 by 80 image trimmed to 60 by 40 with an offset of (5, -10), it is 5 + 20 = 25 and -10 +
    // 20 = 10; flipped, x is -5 + 20 = 15.
    m_obOffsetPosition.x = relativeOffset.x + (m_obContentSize.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relativeOffset.y + (m_obContentSize.height - m_obRect.size.height) / 2;

    if (m_pobBatchNode) {
        // Batched corners depend on the transforms of the sprite and its ancestors, so they are
        // left to updateTransform.
        setDirty(true);
        return;
    }
    setQuadPositionsInNodeSpace();
}

void CCSprite::setVertexRect(const CCRect& rect)
{
    m_obRect = rect;
}

void CCSprite::setQuadPositionsInNodeSpace()
{
    setQuadPositions(CCAffineTransformIdentity, 0.0f, m_sQuad);
}

// The corners start from the offset position, not the node's origin, so a trimmed image sits where
// it would in its untrimmed size.
void CCSprite::setQuadPositions(const CCAffineTransform& t, float z, ccV3F_C4B_T2F_Quad& quad)
{
    const float x1 = m_obOffsetPosition.x;
    const float y1 = m_obOffsetPosition.y;
    const float x2 = x1 + m_obRect.size.width;
    const float y2 = y1 + m_obRect.size.height;
    if (t.b != 0.0f || t.c != 0.0f) {
        setTurnedQuadPositions(t, z, quad);
        return;
    }
    // Unturned and unskewed, as nearly every batched sprite: two x and two y values serve all
    // four corners (the same values the full mapping gives, up to the sign of a zero).
    const float left = t.a * x1 + t.tx;
    // With t.a = 2 and t.tx = 10, an x range of 5 to 35 becomes 20 to 80. A negative t.a puts left
    // to the right of right, which mirrors the sprite as intended by a negative scale.
    const float right = t.a * x2 + t.tx;
    const float bottom = t.d * y1 + t.ty;
    const float top = t.d * y2 + t.ty;
    placeCorners(quad, {left, bottom, z}, {right, bottom, z}, {left, top, z}, {right, top, z});
}

void CCSprite::setTurnedQuadPositions(const CCAffineTransform& t, float z, ccV3F_C4B_T2F_Quad& quad)
{
    const float x1 = m_obOffsetPosition.x;
    const float y1 = m_obOffsetPosition.y;
    const float x2 = x1 + m_obRect.size.width;
    const float y2 = y1 + m_obRect.size.height;
    placeCorners(quad, vertex(t, x1, y1, z), vertex(t, x2, y1, z), vertex(t, x1, y2, z), vertex(t, x2, y2, z));
}

void CCSprite::setTextureCoords(const CCRect& rectInPoints)
{
    const float factor = CCDirector::sharedDirector()->getContentScaleFactor();
    const CCRect rect(rectInPoints.origin.x * factor, rectInPoints.origin.y * factor,
                      rectInPoints.size.width * factor, rectInPoints.size.height * factor);

    // A batched sprite is measured against the atlas texture, because that is the one it is drawn
    // with.
    CCTexture2D* texture = m_pobBatchNode ? m_pobTextureAtlas->getTexture() : m_pobTexture;
    if (!texture) return;

    const auto wide = static_cast<float>(texture->getPixelsWide());
    const auto high = static_cast<float>(texture->getPixelsHigh());

    if (m_bRectRotated) {
        // The rectangle lies turned in the texture: its width runs along v.
        const float left = rect.origin.x / wide;
        // A 60 by 40 rectangle covers 40 across and 60 down in the texture. The sprite's bottom
        // edge lies along the left side of that area and its top edge along the right side.
        const float right = (rect.origin.x + rect.size.height) / wide;
        float top = rect.origin.y / high;
        float bottom = (rect.origin.y + rect.size.width) / high;
        // The sprite's horizontal direction is v here, so a horizontal flip swaps the v values
        // instead of the u values.
        if (m_bFlipX) std::swap(top, bottom);
        m_sQuad.bl.texCoords = {left, top};
        m_sQuad.br.texCoords = {left, bottom};
        m_sQuad.tl.texCoords = {right, top};
        m_sQuad.tr.texCoords = {right, bottom};
    } else {
        // At a factor of 2, a rectangle at (10, 20) of 30 by 40 points starts at pixel (20, 40)
        // and measures 60 by 80. In a 320 by 160 texture u runs from 0.0625 to 0.25 and v from
        // 0.25 to 0.75; the bottom corners take the larger v because v grows down the image.
        float left = rect.origin.x / wide;
        float right = (rect.origin.x + rect.size.width) / wide;
        const float top = rect.origin.y / high;
        const float bottom = (rect.origin.y + rect.size.height) / high;
        if (m_bFlipX) std::swap(left, right);
        m_sQuad.bl.texCoords = {left, bottom};
        m_sQuad.br.texCoords = {right, bottom};
        m_sQuad.tl.texCoords = {left, top};
        m_sQuad.tr.texCoords = {right, top};
    }
    // A batched sprite's quad in the atlas takes them at once; one not placed there yet takes
    // the whole quad when it is.
    if (!m_pobBatchNode) return;
    if (m_pobTextureAtlas && m_pobTextureAtlas->quadInUse(m_uAtlasIndex)) {
        ccV3F_C4B_T2F_Quad* quad = m_pobTextureAtlas->quadToRewrite(m_uAtlasIndex);
        quad->bl.texCoords = m_sQuad.bl.texCoords;
        quad->br.texCoords = m_sQuad.br.texCoords;
        quad->tl.texCoords = m_sQuad.tl.texCoords;
        quad->tr.texCoords = m_sQuad.tr.texCoords;
    }
}

void CCSprite::setFlipX(bool flipX)
{
    if (flipX == m_bFlipX) return;
    m_bFlipX = flipX;
    // A flip changes the texture coordinates and also mirrors the trimming offset, so the whole
    // rectangle is set again with its current values.
    setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
}

// Colour.

void CCSprite::updateColor()
{
    ccColor4B color = {m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity};
    if (m_bOpacityModifyRGB) {
        // The products are truncated: a channel of 200 at opacity 128 gives 200 * 0.502 = 100.4,
        // stored as 100.
        const float alpha = static_cast<float>(color.a) / 255.0f;
        color.r = static_cast<GLubyte>(static_cast<float>(color.r) * alpha);
        color.g = static_cast<GLubyte>(static_cast<float>(color.g) * alpha);
        color.b = static_cast<GLubyte>(static_cast<float>(color.b) * alpha);
    }
    m_sQuad.bl.colors = color;
    m_sQuad.br.colors = color;
    m_sQuad.tl.colors = color;
    m_sQuad.tr.colors = color;

    if (!m_pobBatchNode) return;
    if (m_uAtlasIndex != CCSpriteIndexNotInitialized) {
        // The colours alone: the corners there are the batch-space ones.
        if (ccV3F_C4B_T2F_Quad* quad = m_pobTextureAtlas->quadToRewrite(m_uAtlasIndex)) {
            quad->bl.colors = color;
            quad->br.colors = color;
            quad->tl.colors = color;
            quad->tr.colors = color;
        }
    } else {
        setDirty(true);
    }
}

void CCSprite::setOpacity(GLubyte opacity)
{
    // The base class goes first here and in the three methods below, because updateColor reads the
    // displayed values it works out.
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCSprite::updateDisplayedOpacity(GLubyte parentOpacity)
{
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCSprite::setColor(const ccColor3B& color)
{
    CCNodeRGBA::setColor(color);
    updateColor();
}

void CCSprite::updateDisplayedColor(const ccColor3B& parentColor)
{
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify)
{
    if (modify == m_bOpacityModifyRGB) return;
    m_bOpacityModifyRGB = modify;
    updateColor();
}

bool CCSprite::isOpacityModifyRGB()
{
    return m_bOpacityModifyRGB;
}

// Batch mode.

CCSpriteBatchNode* CCSprite::getBatchNode()
{
    return m_pobBatchNode;
}

void CCSprite::setBatchNode(CCSpriteBatchNode* batchNode)
{
    // Neither the batch node nor its atlas is retained, so both must outlive the sprite's
    // membership or be cleared by passing null.
    m_pobBatchNode = batchNode;
    if (batchNode) {
        m_transformToBatch = CCAffineTransformIdentity;
        m_pobTextureAtlas = batchNode->getTextureAtlas();
        return;
    }
    m_pobTextureAtlas = nullptr;
    m_uAtlasIndex = CCSpriteIndexNotInitialized;
    m_bRecursiveDirty = false;
    setDirty(false);
    // On its own the sprite draws m_sQuad directly, and updateTransform may have left batch-space
    // corners there, so the node-space ones are made again.
    setQuadPositionsInNodeSpace();
}

void CCSprite::markDirtyRecursively()
{
    // Outside a batch there are no stored batch-space corners to go stale. Within one,
    // m_bRecursiveDirty stops repeats: several setters called between two updates walk the subtree
    // once.
    if (!m_pobBatchNode || m_bRecursiveDirty) return;
    m_bRecursiveDirty = true;
    setDirty(true);
    if (m_bHasChildren) setDirtyRecursively(true);
}

void CCSprite::setDirtyRecursively(bool value)
{
    // The value applies to this sprite alone; the sprites below are marked true whatever is
    // passed.
    m_bRecursiveDirty = value;
    setDirty(value);
    if (!m_bHasChildren || !m_pChildren) return;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        if (auto* sprite = dynamic_cast<CCSprite*>(childAt(m_pChildren, i)))
            sprite->setDirtyRecursively(true);
    }
}

void CCSprite::setZOrder(int zOrder)
{
    // The batch's reorderChild ignores a z-order the child already has, so it must see the change
    // before the z-order is stored; otherwise the atlas would keep the old drawing order.
    if (m_pobBatchNode && m_pParent && zOrder != m_nZOrder) {
        m_pParent->reorderChild(this, zOrder);
        return;
    }
    CCNode::setZOrder(zOrder);
}

void CCSprite::setVertexZ(float vertexZ)
{
    CCNode::setVertexZ(vertexZ);
    // As in the setters that follow, the base class stores the value and the mark makes
    // updateTransform rebuild the corners of this sprite and its descendants.
    markDirtyRecursively();
}

void CCSprite::setScaleX(float scaleX)
{
    CCNode::setScaleX(scaleX);
    markDirtyRecursively();
}

void CCSprite::setScaleY(float scaleY)
{
    CCNode::setScaleY(scaleY);
    markDirtyRecursively();
}

void CCSprite::setScale(float scale)
{
    CCNode::setScale(scale);
    markDirtyRecursively();
}

void CCSprite::setPosition(const CCPoint& position)
{
    // Nothing more: the transform's dirty flag is the batched refresh's cue, so moving a sprite
    // touches its position's cache line alone.
    CCNode::setPosition(position);
}

void CCSprite::setSkewX(float skewX)
{
    CCNode::setSkewX(skewX);
    markDirtyRecursively();
}

void CCSprite::setSkewY(float skewY)
{
    CCNode::setSkewY(skewY);
    markDirtyRecursively();
}

void CCSprite::setAnchorPoint(const CCPoint& point)
{
    CCNode::setAnchorPoint(point);
    markDirtyRecursively();
}

void CCSprite::setVisible(bool visible)
{
    CCNode::setVisible(visible);
    // Visibility needs the mark too: a batched sprite is hidden by collapsing its quad, which
    // happens in updateTransform.
    markDirtyRecursively();
}

void CCSprite::setRotation(float rotation)
{
    CCNode::setRotation(rotation);
    markDirtyRecursively();
}

void CCSprite::setRotationX(float rotationX)
{
    CCNode::setRotationX(rotationX);
    markDirtyRecursively();
}

void CCSprite::setRotationY(float rotationY)
{
    CCNode::setRotationY(rotationY);
    markDirtyRecursively();
}

void CCSprite::ignoreAnchorPointForPosition(bool ignore)
{
    CCNode::ignoreAnchorPointForPosition(ignore);
}

// Runs from the top of the tree down. Each sprite finishes its own corners, then marks its
// children due and passes the call on, because a child reads its parent's m_transformToBatch and
// m_bShouldBeHidden and would otherwise use stale ones.
void CCSprite::updateTransform()
{
    // Only a batched sprite has a quad in its batch node's space to refresh.
    if (m_pobBatchNode && isDirty()) {
        // The corners go to the atlas alone: its quad has the colours and texture coordinates.
        ccV3F_C4B_T2F_Quad* target = m_pobTextureAtlas ? m_pobTextureAtlas->quadToRewrite(m_uAtlasIndex) : nullptr;
        // Without a quad in the atlas the corners are kept in m_sQuad.
        if (!target) target = &m_sQuad;
        // Below a batch node every node is a batched sprite (addChild refuses anything else).
        auto* parentSprite =
            m_pParent && m_pParent != m_pobBatchNode ? static_cast<CCSprite*>(m_pParent) : nullptr;
        if (!m_bVisible || (parentSprite && parentSprite->m_bShouldBeHidden)) {
            // Four corners on one point leave nothing to rasterise, while the quad keeps its place
            // in the atlas and the indices of other sprites stay as they are. Children see
            // m_bShouldBeHidden on their parent and collapse as well, even when their own
            // m_bVisible is true.
            const ccVertex3F origin = {0, 0, 0};
            placeCorners(*target, origin, origin, origin, origin);
            m_bShouldBeHidden = true;
            // Clears the move, which would otherwise keep the sprite due every frame.
            transformToParent();
        } else {
            // Flags are written only when they change: a sprite's fields that nothing changed
            // stay clean in the cache, with no write-back for thousands of moving sprites.
            if (m_bShouldBeHidden) m_bShouldBeHidden = false;
            // The sprite's own transform is applied first and the parent's after it: a child at
            // (5, 0) whose parent is moved to (100, 50) in the batch ends at (105, 50).
            const CCAffineTransform toBatch =
                parentSprite ? CCAffineTransformConcat(transformToParent(), parentSprite->m_transformToBatch)
                             : transformToParent();
            // Kept for the children's corners alone; adding a child makes its parent due first.
            if (m_bHasChildren) m_transformToBatch = toBatch;
            setQuadPositions(toBatch, m_fVertexZ, *target);
        }
        if (m_bDirty || m_bRecursiveDirty) {
            m_bRecursiveDirty = false;
            setDirty(false);
        }
        // The children's corners build on this sprite's placement: they are refreshed next.
        if (m_bHasChildren && m_pChildren) {
            for (unsigned int i = 0; i < m_pChildren->count(); ++i)
                static_cast<CCSprite*>(childAt(m_pChildren, i))->setDirtyRecursively(true);
        }
    }
    // Most batched sprites are leaves: no call to walk an empty child list.
    if (m_pChildren) CCNode::updateTransform();
}

// Children.

void CCSprite::addChild(CCNode* child, int zOrder, int tag)
{
    if (!child || child->getParent()) return;
    if (m_pobBatchNode) {
        // Only sprites of the batch node's texture can share its atlas.
        auto* sprite = dynamic_cast<CCSprite*>(child);
        // Asked before the child is linked, so a refused sprite leaves the child list and the
        // flags untouched.
        if (!sprite || !m_pobBatchNode->appendChild(sprite)) return;
        if (!m_bReorderChildDirty) setReorderChildDirtyRecursively();
        // Refreshed before the child, so the child builds on its transform to the batch.
        setDirty(true);
    }
    CCNode::addChild(child, zOrder, tag);
    m_bHasChildren = true;
}

void CCSprite::removeChild(CCNode* child, bool cleanup)
{
    if (!m_pChildren || !m_pChildren->containsObject(child)) return;
    // The atlas is dealt with while the child is still linked and alive; the base call may drop
    // its last reference. The cast relies on addChild having let nothing but sprites into a
    // batched tree.
    if (m_pobBatchNode) m_pobBatchNode->removeSpriteFromAtlas(static_cast<CCSprite*>(child));
    CCNode::removeChild(child, cleanup);
}

void CCSprite::removeAllChildrenWithCleanup(bool cleanup)
{
    // The base class knows nothing of the atlas, so each child is taken out of it before the list
    // is emptied.
    if (m_pobBatchNode && m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
            if (auto* sprite = dynamic_cast<CCSprite*>(childAt(m_pChildren, i))) {
                m_pobBatchNode->removeSpriteFromAtlas(sprite);
            }
        }
    }
    CCNode::removeAllChildrenWithCleanup(cleanup);
    m_bHasChildren = false;
}

void CCSprite::reorderChild(CCNode* child, int zOrder)
{
    if (zOrder == child->getZOrder()) return;
    // The flag also means that the batch node has been told, so a run of changes asks it for a new
    // order once.
    if (m_pobBatchNode && !m_bReorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_pobBatchNode->reorderBatch(true);
    }
    CCNode::reorderChild(child, zOrder);
}

void CCSprite::setReorderChildDirtyRecursively()
{
    if (m_bReorderChildDirty) return;
    m_bReorderChildDirty = true;
    // The mark climbs as far as the batch node, since a sort starting there has to find its way
    // down to this sprite. Ancestors that are already marked return at once.
    for (CCNode* node = m_pParent; node && node != m_pobBatchNode; node = node->getParent()) {
        auto* sprite = dynamic_cast<CCSprite*>(node);
        if (!sprite) break;
        sprite->setReorderChildDirtyRecursively();
    }
}

void CCSprite::sortAllChildren()
{
    if (!m_bReorderChildDirty) return;
    CCNode::sortAllChildren();
    if (m_pobBatchNode && m_pChildren) {
        // Sprites of a batch share one drawing order in the atlas, so the whole subtree is sorted
        // in one go; a child that is not marked returns at once.
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) childAt(m_pChildren, i)->sortAllChildren();
    }
}

// Drawing on its own.

bool CCSprite::drawsOpaque()
{
    if (m_pobTexture == nullptr || !m_pobTexture->isOpaque()) return false;
    // Vertex colours are interpolated, so 255 at all four corners means 255 everywhere between
    // them; a single corner at 254 is enough to keep blending on.
    for (const ccV3F_C4B_T2F* corner : {&m_sQuad.tl, &m_sQuad.bl, &m_sQuad.tr, &m_sQuad.br}) {
        if (corner->colors.a != 255) return false;
    }
    // Only the plain program is known to keep the texel's alpha times the colour's.
    return m_pShaderProgram == CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
}

namespace {

// Gives the vertex at fraction s from left to right and t from top to bottom. The position blends
// all four corners, but u is read from the top edge, v from the left edge and the colour from the
// top left corner. That holds just for quads with upright texture coordinates and one colour,
// which queueAroundClearMiddle checks beforehand.
ccV3F_C4B_T2F quadPoint(const ccV3F_C4B_T2F_Quad& quad, float s, float t)
{
    auto mix = [](float a, float b, float f) { return a + (b - a) * f; };
    ccV3F_C4B_T2F out = quad.tl;
    const ccVertex3F top{mix(quad.tl.vertices.x, quad.tr.vertices.x, s),
                         mix(quad.tl.vertices.y, quad.tr.vertices.y, s),
                         mix(quad.tl.vertices.z, quad.tr.vertices.z, s)};
    const ccVertex3F bottom{mix(quad.bl.vertices.x, quad.br.vertices.x, s),
                            mix(quad.bl.vertices.y, quad.br.vertices.y, s),
                            mix(quad.bl.vertices.z, quad.br.vertices.z, s)};
    out.vertices = {mix(top.x, bottom.x, t), mix(top.y, bottom.y, t), mix(top.z, bottom.z, t)};
    out.texCoords = {mix(quad.tl.texCoords.u, quad.tr.texCoords.u, s),
                     mix(quad.tl.texCoords.v, quad.bl.texCoords.v, t)};
    return out;
}

// The part of the quad between the fractions s0..s1 across and t0..t1 down.
ccV3F_C4B_T2F_Quad quadPart(const ccV3F_C4B_T2F_Quad& quad, float s0, float s1, float t0, float t1)
{
    return {quadPoint(quad, s0, t1), quadPoint(quad, s1, t1), quadPoint(quad, s0, t0),
            quadPoint(quad, s1, t0)};
}

bool sameColour(const ccColor4B& a, const ccColor4B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

// Leaves out the part of the quad that would show the texture's clear rectangle and queues the
// parts around it. False means nothing was queued, so draw can go on with the whole quad; true
// means the sprite is dealt with.
bool CCSprite::queueAroundClearMiddle(const ccBlendFunc& blend)
{
    if (m_pobTexture == nullptr || m_bRectRotated) return false;
    const CCRect& clear = m_pobTexture->getClearRect();
    if (clear.size.width <= 0 || clear.size.height <= 0) return false;
    // A clear texel under the plain program adds nothing, and these blends then keep the framebuffer.
    if ((blend.src != GL_ONE && blend.src != GL_SRC_ALPHA) ||
        (blend.dst != GL_ONE_MINUS_SRC_ALPHA && blend.dst != GL_ONE))
        return false;
    if (m_pShaderProgram != CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor))
        return false;
    // Turned or skewed, the parts' outer edges are not exactly the quad's: a pixel on it could be
    // lost.
    kmMat4 modelView;
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    // The matrix is stored by columns: element 1 carries x into y and element 4 carries y into x.
    // Both are 0 under plain moving and scaling.
    if (modelView.mat[1] != 0 || modelView.mat[4] != 0) return false;
    const ccV3F_C4B_T2F_Quad& q = m_sQuad;
    if (q.tl.texCoords.u != q.bl.texCoords.u || q.tr.texCoords.u != q.br.texCoords.u ||
        q.tl.texCoords.v != q.tr.texCoords.v || q.bl.texCoords.v != q.br.texCoords.v)
        return false;
    if (!sameColour(q.tl.colors, q.bl.colors) || !sameColour(q.tl.colors, q.tr.colors) ||
        !sameColour(q.tl.colors, q.br.colors))
        return false;
    const float uSpan = q.tr.texCoords.u - q.tl.texCoords.u;
    const float vSpan = q.bl.texCoords.v - q.tl.texCoords.v;
    // Both spans are divisors below.
    if (uSpan == 0 || vSpan == 0) return false;
    // The clear middle as fractions of the quad across and down (a mirrored sprite runs backwards).
    const float wide = static_cast<float>(m_pobTexture->getPixelsWide());
    const float high = static_cast<float>(m_pobTexture->getPixelsHigh());
    // Take a texture 100 wide, clear from 30 to 70, on a sprite showing u from 0.2 to 1.0: s0 =
    // 0.1 / 0.8 = 0.125 and s1 = 0.5 / 0.8 = 0.625. Mirrored, u runs from 1.0 to 0.2 and the
    // results are 0.875 and 0.375, which the swap below puts in order.
    float s0 = (clear.getMinX() / wide - q.tl.texCoords.u) / uSpan;
    float s1 = (clear.getMaxX() / wide - q.tl.texCoords.u) / uSpan;
    float t0 = (clear.getMinY() / high - q.tl.texCoords.v) / vSpan;
    float t1 = (clear.getMaxY() / high - q.tl.texCoords.v) / vSpan;
    if (s0 > s1) std::swap(s0, s1);
    if (t0 > t1) std::swap(t0, t1);
    // The sprite may show just part of the texture, so the clear area is cut to the quad. When it
    // lies wholly outside, say from 1.2 to 1.5, the cut leaves s1 = 1 below s0 and the split is
    // given up.
    s0 = std::max(s0, 0.0f);
    t0 = std::max(t0, 0.0f);
    s1 = std::min(s1, 1.0f);
    t1 = std::min(t1, 1.0f);
    if (s1 <= s0 || t1 <= t0) return false;
    const GLuint name = m_pobTexture->getName();
    // Eight cells of a three by three grid round the middle: neighbours share whole edges, so no
    // pixel on a seam is drawn twice or missed.
    const float across[] = {0, s0, s1, 1};
    const float down[] = {0, t0, t1, 1};
    bool first = true;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Cells without width or height are passed over: with s0 = 0 the left column vanishes
            // and five cells remain. If the clear area covers the whole quad no cell is left, and
            // the result is true with nothing queued.
            if ((row == 1 && column == 1) || across[column] == across[column + 1] ||
                down[row] == down[row + 1])
                continue;
            const ccV3F_C4B_T2F_Quad cell =
                quadPart(q, across[column], across[column + 1], down[row], down[row + 1]);
            // Only the first can fail: the program and the matrices are the same for all.
            if (!CCQuadQueue::add(m_pShaderProgram, name, blend.src, blend.dst, m_eGLServerState, cell) &&
                first)
                return false;
            first = false;
        }
    }
    return true;
}

void CCSprite::draw()
{
    // Over an opaque fragment the usual blends give the fragment itself: drawn without blending,
    // the rasteriser neither reads the framebuffer nor keeps what the sprite hides.
    const ccBlendFunc blend = drawsOpaque() ? ccBlendForOpaque(m_sBlendFunc) : m_sBlendFunc;
    if (queueAroundClearMiddle(blend)) return;
    if (CCQuadQueue::add(m_pShaderProgram, m_pobTexture ? m_pobTexture->getName() : 0, blend.src, blend.dst,
                         m_eGLServerState, m_sQuad))
        return;
    // Reached when the queue has refused the quad, so the program, blend function, texture and
    // attributes are set here for this one draw.
    ccGLEnable(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(blend.src, blend.dst);

    if (m_pobTexture) {
        ccGLBindTexture2D(m_pobTexture->getName());
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    } else {
        // The texture coordinate attribute is left off, to go with the position and colour program
        // that setTexture chooses for a null texture.
        ccGLBindTexture2D(0);
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    }

    // These are addresses in client memory, which GL takes as such while no array buffer is bound;
    // with one bound they would be read as offsets into it.
    const auto* corner = reinterpret_cast<const char*>(&m_sQuad.tl);
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          corner + offsetof(ccV3F_C4B_T2F, vertices));
    if (m_pobTexture) {
        glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                              corner + offsetof(ccV3F_C4B_T2F, texCoords));
    }
    // GL_TRUE maps the colour bytes from 0..255 onto 0.0..1.0.
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          corner + offsetof(ccV3F_C4B_T2F, colors));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++g_uNumberOfDraws;
}

// Frames.

void CCSprite::setDisplayFrame(CCSpriteFrame* frame)
{
    if (!frame) return;
    // Stored before setTextureRect, which works out the offset position from it.
    m_obUnflippedOffsetPositionFromCenter = frame->getOffset();
    CCTexture2D* texture = frame->getTexture();
    // Skipping setTexture for the same texture keeps the current program and blend function, so an
    // animation within one texture does not reset them.
    if (texture != m_pobTexture) setTexture(texture);
    m_bRectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame)
{
    if (!frame) return false;
    CCTexture2D* texture = frame->getTexture();
    // Textures are compared by GL name, with 0 standing for none, so a frame and a sprite that
    // both lack a texture match on this point.
    const GLuint frameName = texture ? texture->getName() : 0;
    const GLuint ownName = m_pobTexture ? m_pobTexture->getName() : 0;
    return frame->getRect().equalsToRect(m_obRect) && frameName == ownName &&
           frame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

void CCSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex)
{
    // An unknown animation, a missing frame or an index outside the list leaves the displayed
    // frame as it is. The negative case is caught before the cast, which would turn it into a huge
    // index.
    if (animationName == nullptr || frameIndex < 0) return;
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(animationName);
    if (animation == nullptr) return;
    CCArray* frames = animation->getFrames();
    if (frames == nullptr || static_cast<unsigned int>(frameIndex) >= frames->count()) return;
    auto* frame =
        dynamic_cast<CCAnimationFrame*>(frames->objectAtIndex(static_cast<unsigned int>(frameIndex)));
    if (frame != nullptr) setDisplayFrame(frame->getSpriteFrame());
}

CCSpriteFrame* CCSprite::displayFrame()
{
    // The sprite keeps its geometry in points, and this overload is handed pixels: a width of 50
    // at a factor of 2 is passed as 100. A frame is built anew on each call, so the result is not
    // the object given to setDisplayFrame.
    const float factor = CCDirector::sharedDirector()->getContentScaleFactor();
    return CCSpriteFrame::createWithTexture(
        m_pobTexture,
        CCRect(m_obRect.origin.x * factor, m_obRect.origin.y * factor, m_obRect.size.width * factor,
               m_obRect.size.height * factor),
        m_bRectRotated,
        CCPoint(m_obUnflippedOffsetPositionFromCenter.x * factor,
                m_obUnflippedOffsetPositionFromCenter.y * factor),
        CCSize(m_obContentSize.width * factor, m_obContentSize.height * factor));
}
