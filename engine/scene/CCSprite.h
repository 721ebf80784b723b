#pragma once

#include <cstdint>

#include "core/math/CCAffineTransform.h"
#include "core/math/ccTypes.h"
#include "core/textures/CCTextureAtlas.h"
#include "scene/CCNodeRGBA.h"
#include "scene/CCTextureProtocol.h"

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;

// Atlas index of a sprite that has none.
constexpr unsigned int CCSpriteIndexNotInitialized = 0xffffffff;

// A textured rectangle: a (possibly rotated, trimmed and mirrored) part of a texture, tinted by
// the node's colour and opacity. On its own it draws its quad in node space with one draw call;
// inside a sprite batch node its quad lives in the batch node's atlas, in the batch node's space:
// colours and texture coordinates are written there when they change, the corners only when a
// placement change made the sprite dirty. A move leaves the batch fields alone: the transform's
// dirty flag tells the next refresh.
// Aligned to a cache line: the fields a frame reads of thousands of moving batched sprites then
// fall on the fewest lines (the position with the object's start on one).
class alignas(64) CCSprite : public CCNodeRGBA, public CCTextureProtocol
{
public:
    CCSprite();
    ~CCSprite() override;

    // Null when the sprite cannot be initialised (no texture).
    static CCSprite* createWithTexture(CCTexture2D* texture);

    // No texture and an empty rectangle.
    bool init() override;

    // In batch mode a new z-order goes through the parent's reorderChild, which re-sorts the batch.
    void setZOrder(int zOrder) override;
    void setVertexZ(float vertexZ) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    using CCNode::setPosition;
    void setPosition(const CCPoint& position) override;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setAnchorPoint(const CCPoint& point) override;
    void setVisible(bool visible) override;
    void setRotation(float rotation) override;
    void setRotationX(float rotationX) override;
    void setRotationY(float rotationY) override;
    void ignoreAnchorPointForPosition(bool ignore) override;

    // A batched sprite takes only sprites of its batch node's texture as children.
    using CCNode::addChild;
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(CCNode* child, int zOrder) override;
    void sortAllChildren() override;

    void draw() override;
    // Batch mode: rewrites the quad in the atlas when dirty, then refreshes the children.
    void updateTransform() override;
    // Final: the batched refresh computes it inline. A batched sprite whose transform is computed
    // here after a move stays due for its refresh.
    CCAffineTransform nodeToParentTransform() final
    {
        if (m_bTransformDirty && m_pobBatchNode) setDirty(true);
        return transformToParent();
    }

    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() override;

    // The whole texture; false for a null texture.
    virtual bool initWithTexture(CCTexture2D* texture);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    // The initialiser every other one ends in.
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
    virtual bool initWithSpriteFrame(CCSpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const char* frameName);
    virtual bool initWithFile(const char* filename);
    virtual bool initWithFile(const char* filename, const CCRect& rect);

    void setTexture(CCTexture2D* texture) override;
    CCTexture2D* getTexture() override;
    void setBlendFunc(ccBlendFunc blendFunc) override;
    ccBlendFunc getBlendFunc() override;

    virtual CCSpriteBatchNode* getBatchNode();
    // Non-null enters batch mode (the batch node assigns the atlas index); null returns to
    // self-render mode.
    virtual void setBatchNode(CCSpriteBatchNode* batchNode);

    // The rectangle in points; content size becomes the rectangle's size.
    virtual void setTextureRect(const CCRect& rect);
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    virtual void setVertexRect(const CCRect& rect);

    virtual void setDisplayFrame(CCSpriteFrame* frame);
    virtual bool isFrameDisplayed(CCSpriteFrame* frame);
    // A new autoreleased frame describing what the sprite shows.
    virtual CCSpriteFrame* displayFrame();
    // Shows frame `frameIndex` of a cached animation; an unknown name or index changes nothing.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    // Final: the batch node's walk over its sprites reads and clears the flag without a call.
    // A batched sprite moved since its last refresh is dirty too.
    virtual bool isDirty() final { return m_bDirty || (m_pobBatchNode && m_bTransformDirty); }
    virtual void setDirty(bool dirty) final { m_bDirty = dirty; }
    virtual void setTextureCoords(const CCRect& rect);
    virtual void updateBlendFunc();
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool value);

    void setFlipX(bool flipX);
    bool isFlipX() const { return m_bFlipX; }
    // Rewrites the quad's colours from the displayed colour and opacity.
    void updateColor();

    const CCRect& getTextureRect() const { return m_obRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    const CCPoint& getOffsetPosition() const { return m_obOffsetPosition; }

    // For the batch node.
    unsigned int getAtlasIndex() const { return m_uAtlasIndex; }
    void setAtlasIndex(unsigned int atlasIndex) { m_uAtlasIndex = atlasIndex; }
    // A batched sprite's quad is the one in its batch node's atlas.
    const ccV3F_C4B_T2F_Quad& getQuad() const
    {
        const ccV3F_C4B_T2F_Quad* batched =
            m_pobBatchNode && m_pobTextureAtlas ? m_pobTextureAtlas->quadInUse(m_uAtlasIndex) : nullptr;
        return batched ? *batched : m_sQuad;
    }
    // Asks for the lines of the sprite that refreshing its batched quad reads and writes (the
    // quad kept here is not among them).
    void prefetchForUpdate() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_sTransform);
        __builtin_prefetch(&m_pParent);
        __builtin_prefetch(&m_pobTextureAtlas);
        __builtin_prefetch(&m_obRect.size);
    }
    CCTextureAtlas* getTextureAtlas() const { return m_pobTextureAtlas; }

protected:
    // Every fragment the sprite draws on its own is opaque: an opaque texture, opaque corners and
    // the plain program.
    bool drawsOpaque();
    // Queues the quad without the part over the texture's clear middle, as up to eight parts round
    // it; false when that part cannot be left out unseen or the quad cannot be queued.
    bool queueAroundClearMiddle(const ccBlendFunc& blend);
    // Quad corners in node space from the offset position and the rectangle, z = 0.
    void setQuadPositionsInNodeSpace();
    // The corners of the offset rectangle mapped through t (a, b, c, d, tx, ty), at depth z,
    // written into quad.
    void setQuadPositions(const CCAffineTransform& t, float z, ccV3F_C4B_T2F_Quad& quad);
    // Its path for a turned or skewed t, kept out of line so the common path stays short.
    [[gnu::noinline]] void setTurnedQuadPositions(const CCAffineTransform& t, float z, ccV3F_C4B_T2F_Quad& quad);
    // After a placement change: marks this sprite and, once, its batched descendants dirty.
    void markDirtyRecursively();

    // What refreshing a batched sprite's quad reads and writes comes first and together.
    CCTextureAtlas* m_pobTextureAtlas = nullptr;
    CCSpriteBatchNode* m_pobBatchNode = nullptr;
    unsigned int m_uAtlasIndex = CCSpriteIndexNotInitialized;
    bool m_bDirty = false;
    bool m_bRecursiveDirty = false;
    bool m_bHasChildren = false;
    bool m_bShouldBeHidden = false;
    CCPoint m_obOffsetPosition;
    CCRect m_obRect;
    // Kept up to date for batched sprites with children only.
    CCAffineTransform m_transformToBatch = CCAffineTransformIdentity;
    ccV3F_C4B_T2F_Quad m_sQuad = {};
    ccBlendFunc m_sBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    CCTexture2D* m_pobTexture = nullptr;
    bool m_bRectRotated = false;
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    bool m_bOpacityModifyRGB = false;
    bool m_bFlipX = false;
};
