#pragma once

#include "core/math/ccTypes.h"
#include "core/textures/CCTextureAtlas.h"
#include "scene/CCNode.h"
#include "scene/CCTextureProtocol.h"

class CCArray;
class CCSprite;
class CCTexture2D;

// Draws every sprite below it (all of one texture) with a single draw call from one texture
// atlas. Each batched sprite keeps its quad at an atlas index ordered like a depth-first visit, so
// drawing the atlas in index order paints the sprites in scene-graph order.
class CCSpriteBatchNode : public CCNode, public CCTextureProtocol
{
public:
    // Capacity used when none is asked for.
    static constexpr unsigned int kDefaultCapacity = 29;
    // The atlas draws with 16-bit vertex indices, four vertices per quad: more quads than this
    // would wrap the indices onto the first quads.
    static constexpr unsigned int kMaxQuads = CCTextureAtlas::kMaxQuads;

    CCSpriteBatchNode() = default;
    ~CCSpriteBatchNode() override;

    // Null when the texture is null.
    static CCSpriteBatchNode* create(CCTexture2D* texture, unsigned int capacity = kDefaultCapacity);
    // Null when the image cannot be loaded.
    static CCSpriteBatchNode* create(const char* fileImage, unsigned int capacity = kDefaultCapacity);

    // An empty texture.
    bool init() override;
    // A capacity of 0 means the default; more than kMaxQuads is held to kMaxQuads. False for a
    // null texture or when the atlas cannot be made.
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    // A child must be a sprite of this node's texture (its own children likewise), and the atlas
    // must have room for it and its descendants; anything else is refused and not added.
    using CCNode::addChild;
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(CCNode* child, int zOrder) override;
    // Sorts the children and gives every batched sprite its index in drawing order.
    void sortAllChildren() override;
    // One draw call for all quads; the children are not visited.
    void draw() override;
    void visit() override;

    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override;
    ccBlendFunc getBlendFunc() override;

    // Puts the sprite and its subtree at the end of the atlas, parent first, growing the atlas by
    // about a third when full. False (nothing changed) when the subtree is not all sprites of this
    // texture or would not fit in kMaxQuads.
    bool appendChild(CCSprite* sprite);
    // Takes the sprite and its subtree out of the atlas and back to drawing themselves.
    void removeSpriteFromAtlas(CCSprite* sprite);
    void reorderBatch(bool reorder) { m_bReorderChildDirty = reorder; }

    CCTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas; }
    // Every batched sprite in atlas-index order.
    CCArray* getDescendants() { return m_pobDescendants; }

private:
    // Counts the sprites of a subtree; false when a node of it cannot be batched here.
    bool countBatchable(CCSprite* sprite, unsigned int& count);
    bool reserveQuads(unsigned int quads);
    void appendSubtree(CCSprite* sprite);
    void updateAtlasIndex(CCSprite* sprite, unsigned int& runningIndex);
    void assignAtlasIndex(CCSprite* sprite, unsigned int& runningIndex);
    void swap(unsigned int oldIndex, unsigned int newIndex);

    CCTextureAtlas* m_pobTextureAtlas = nullptr;
    ccBlendFunc m_blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    CCArray* m_pobDescendants = nullptr;
};
