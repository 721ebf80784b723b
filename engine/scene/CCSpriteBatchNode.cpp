/*
 * Draws many sprites of one texture with a single call by keeping their quads side by side in a
 * texture atlas. Two parallel lists carry the state: slot i of m_pobDescendants and quad i of the
 * atlas belong to the same sprite, which stores i as its atlas index, so code that moves one must
 * move the others. Adding a subtree appends its quads at the end and asks for a sort. On the next
 * visit the sort swaps sprites and quads into drawing order, dirty sprites then rewrite their
 * corners, and the atlas is drawn.
 */
#include "scene/CCSpriteBatchNode.h"

#include <algorithm>
#include <utility>

#include "core/CCArray.h"
#include "core/math/kmGLMatrix.h"
#include "core/shaders/CCGLProgram.h"
#include "core/shaders/CCGridBase.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/shaders/ccShaders.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureAtlas.h"
#include "core/textures/CCTextureCache.h"
#include "scene/CCSprite.h"

namespace {

// Reads the raw array without a bounds check, so index must be below the array's count.
CCNode* childAt(CCArray* children, unsigned int index)
{
    return static_cast<CCNode*>(children->data->arr[index]);
}

CCSprite* spriteAt(CCArray* sprites, unsigned int index)
{
    return static_cast<CCSprite*>(sprites->data->arr[index]);
}

// A batch of thousands of moving sprites outgrows the caches: each sprite's lines are asked for
// a few sprites before its turn, so the walk does not wait on every one of them.
constexpr unsigned int kPrefetchAhead = 4;


// A node without children may have no array at all, which counts as zero; loops bounded by this
// never touch the null pointer.
unsigned int childCount(CCNode* node)
{
    CCArray* children = node->getChildren();
    return children ? children->count() : 0;
}

}  // namespace

CCSpriteBatchNode::~CCSpriteBatchNode()
{
    // Sprites that outlive this node must not keep writing into its atlas.
    if (m_pobDescendants) {
        for (unsigned int i = 0; i < m_pobDescendants->count(); ++i)
            spriteAt(m_pobDescendants, i)->setBatchNode(nullptr);
        m_pobDescendants->release();
    }
    if (m_pobTextureAtlas) m_pobTextureAtlas->release();
}

// The result is autoreleased, so a caller that keeps it beyond the current pool must retain it or
// add it to a parent.
CCSpriteBatchNode* CCSpriteBatchNode::create(CCTexture2D* texture, unsigned int capacity)
{
    auto* batchNode = new CCSpriteBatchNode();
    if (!batchNode->initWithTexture(texture, capacity)) {
        batchNode->release();
        return nullptr;
    }
    batchNode->autorelease();
    return batchNode;
}

CCSpriteBatchNode* CCSpriteBatchNode::create(const char* fileImage, unsigned int capacity)
{
    return create(CCTextureCache::sharedTextureCache()->addImage(fileImage), capacity);
}

bool CCSpriteBatchNode::init()
{
    auto* texture = new CCTexture2D();
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    // A second initialisation is refused, since it would overwrite the atlas and descendants
    // pointers and leak both objects.
    if (!texture || m_pobTextureAtlas) return false;

    m_blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    const unsigned int quads = capacity == 0 ? kDefaultCapacity : std::min(capacity, kMaxQuads);

    m_pobTextureAtlas = new CCTextureAtlas();
    if (!m_pobTextureAtlas->initWithTexture(texture, quads)) {
        m_pobTextureAtlas->release();
        // Back to null, so the destructor does not release the atlas again and initialisation can
        // be retried.
        m_pobTextureAtlas = nullptr;
        return false;
    }
    // Colours not yet multiplied by their alpha need that multiplication during blending, hence
    // GL_SRC_ALPHA as source factor.
    if (!texture->hasPremultipliedAlpha()) m_blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

    if (!m_pChildren) {
        m_pChildren = new CCArray();
        m_pChildren->initWithCapacity(quads);
    }
    m_pobDescendants = new CCArray();
    m_pobDescendants->initWithCapacity(quads);

    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

// Adding.

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag)
{
    if (!child || child->getParent()) return;
    auto* sprite = dynamic_cast<CCSprite*>(child);
    unsigned int quads = 0;
    // Room for the whole subtree is reserved before anything is linked, so appendSubtree cannot
    // run out of quads halfway.
    if (!sprite || !countBatchable(sprite, quads) ||
        !reserveQuads(m_pobTextureAtlas->getTotalQuads() + quads))
        return;
    CCNode::addChild(child, zOrder, tag);
    appendSubtree(sprite);
}

// Touches the batch's own lists and the sprites' batch state but neither parent nor children
// arrays; linking the sprite into the node tree is up to the caller.
bool CCSpriteBatchNode::appendChild(CCSprite* sprite)
{
    unsigned int quads = 0;
    if (!sprite || !countBatchable(sprite, quads) ||
        !reserveQuads(m_pobTextureAtlas->getTotalQuads() + quads)) {
        return false;
    }
    appendSubtree(sprite);
    return true;
}

// Recurses depth first, adding one per sprite: a sprite with two children, one of which has a
// child, gives 4. A sprite that already has a batch node fails, so none is listed twice. After a
// false result count holds a partial sum and must not be used.
bool CCSpriteBatchNode::countBatchable(CCSprite* sprite, unsigned int& count)
{
    if (sprite->getBatchNode() || sprite->getTexture() != m_pobTextureAtlas->getTexture()) return false;
    ++count;
    CCArray* children = sprite->getChildren();
    for (unsigned int i = 0; i < childCount(sprite); ++i) {
        auto* child = dynamic_cast<CCSprite*>(childAt(children, i));
        if (!child || !countBatchable(child, count)) return false;
    }
    return true;
}

bool CCSpriteBatchNode::reserveQuads(unsigned int quads)
{
    if (quads > kMaxQuads) return false;
    while (m_pobTextureAtlas->getCapacity() < quads) {
        // The default 29 grows to (29 * 4 + 4) / 3 = 40, then to 54. The + 4 makes even a capacity
        // of 0 grow, to 1.
        const unsigned int capacity = m_pobTextureAtlas->getCapacity();
        // About a third more each time, so that appending one by one stays cheap.
        const unsigned int grown = std::min((capacity * 4 + 4) / 3, kMaxQuads);
        if (grown <= capacity || !m_pobTextureAtlas->resizeCapacity(grown)) return false;
    }
    return true;
}

void CCSpriteBatchNode::appendSubtree(CCSprite* sprite)
{
    // Its own quad, taken before it is batched: the atlas holds it from now on.
    const ccV3F_C4B_T2F_Quad quad = sprite->getQuad();
    // The end of the atlas is a provisional place that ignores z-order; this flag makes the next
    // sortAllChildren assign the real one.
    m_bReorderChildDirty = true;
    sprite->setBatchNode(this);
    // The copied quad still has the corners the sprite used on its own; being dirty makes the next
    // updateTransform rewrite them in the batch node's space.
    sprite->setDirty(true);

    m_pobDescendants->addObject(sprite);
    // With three sprites already listed the new one gets index 3, which is also the first free
    // quad. This holds as long as both lists have equal length.
    const unsigned int index = m_pobDescendants->count() - 1;
    sprite->setAtlasIndex(index);
    m_pobTextureAtlas->insertQuad(&quad, index);

    CCArray* children = sprite->getChildren();
    for (unsigned int i = 0; i < childCount(sprite); ++i)
        appendSubtree(static_cast<CCSprite*>(childAt(children, i)));
}

// Removing.

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup)
{
    // Direct children only: a sprite deeper in the tree is not found here and nothing happens.
    if (!child || !m_pChildren->containsObject(child)) return;
    // Must precede the base call, which may drop the last reference to the child.
    removeSpriteFromAtlas(static_cast<CCSprite*>(child));
    CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite)
{
    if (!sprite || sprite->getBatchNode() != this) return;

    // The index is read before setBatchNode takes the sprite out of batch mode.
    m_pobTextureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    sprite->setBatchNode(nullptr);

    const unsigned int index = m_pobDescendants->indexOfObject(sprite);
    if (index != CC_INVALID_INDEX) {
        m_pobDescendants->removeObjectAtIndex(index);
        // Closes the gap: with five sprites and index 2 removed, the sprites at 3 and 4 become 2
        // and 3. Children removed below therefore already carry their shifted index.
        for (unsigned int i = index; i < m_pobDescendants->count(); ++i) {
            CCSprite* later = spriteAt(m_pobDescendants, i);
            later->setAtlasIndex(later->getAtlasIndex() - 1);
        }
    }

    CCArray* children = sprite->getChildren();
    for (unsigned int i = 0; i < childCount(sprite); ++i) {
        removeSpriteFromAtlas(static_cast<CCSprite*>(childAt(children, i)));
    }
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // Runs over the descendants, not just the children, so deeper sprites leave batch mode too,
    // and does so while the list still holds them.
    for (unsigned int i = 0; i < m_pobDescendants->count(); ++i)
        spriteAt(m_pobDescendants, i)->setBatchNode(nullptr);
    CCNode::removeAllChildrenWithCleanup(cleanup);
    m_pobDescendants->removeAllObjects();
    m_pobTextureAtlas->removeAllQuads();
}

// Drawing order.

void CCSpriteBatchNode::reorderChild(CCNode* child, int zOrder)
{
    if (zOrder == child->getZOrder()) return;
    CCNode::reorderChild(child, zOrder);
}

void CCSpriteBatchNode::sortAllChildren()
{
    if (!m_bReorderChildDirty) return;
    CCNode::sortAllChildren();

    const unsigned int count = m_pChildren->count();
    if (count == 0) return;
    // updateAtlasIndex expects children in ascending z-order, so sorting comes before numbering.
    for (unsigned int i = 0; i < count; ++i) childAt(m_pChildren, i)->sortAllChildren();
    // Shared by reference across all subtrees, so the indices run from 0 without gaps.
    unsigned int runningIndex = 0;
    for (unsigned int i = 0; i < count; ++i)
        updateAtlasIndex(static_cast<CCSprite*>(childAt(m_pChildren, i)), runningIndex);
}

// Children with negative z-order come before their parent, the others after it.
void CCSpriteBatchNode::updateAtlasIndex(CCSprite* sprite, unsigned int& runningIndex)
{
    const unsigned int count = childCount(sprite);
    if (count == 0) {
        assignAtlasIndex(sprite, runningIndex);
        return;
    }

    CCArray* children = sprite->getChildren();
    bool assigned = false;
    // Sorted children make the first one decisive: if it is not negative, none is, and the parent
    // goes first. For z-orders -1, 0 and 2 the loop below gives the first child index 0, the
    // parent 1 and the others 2 and 3, each child followed by its own subtree.
    if (childAt(children, 0)->getZOrder() >= 0) {
        assignAtlasIndex(sprite, runningIndex);
        assigned = true;
    }
    for (unsigned int i = 0; i < count; ++i) {
        auto* child = static_cast<CCSprite*>(childAt(children, i));
        if (!assigned && child->getZOrder() >= 0) {
            assignAtlasIndex(sprite, runningIndex);
            assigned = true;
        }
        updateAtlasIndex(child, runningIndex);
    }
    // Every child was negative, so the parent is painted last, over them.
    if (!assigned) assignAtlasIndex(sprite, runningIndex);
}

// Slots below runningIndex are final; the sprite trades places with whoever holds the next one. To
// turn A B C into C A B, C swaps with A, giving C B A, then A swaps with B, giving C A B, and B is
// already in place.
void CCSpriteBatchNode::assignAtlasIndex(CCSprite* sprite, unsigned int& runningIndex)
{
    const unsigned int oldIndex = sprite->getAtlasIndex();
    sprite->setAtlasIndex(runningIndex);
    sprite->setOrderOfArrival(0);
    if (oldIndex != runningIndex) swap(oldIndex, runningIndex);
    ++runningIndex;
}

// Updates only the displaced sprite's index; assignAtlasIndex has already set the other's.
// Exchanging raw pointers leaves reference counts untouched, and moving the quads along means
// neither has to be recomputed.
void CCSpriteBatchNode::swap(unsigned int oldIndex, unsigned int newIndex)
{
    CCObject** sprites = m_pobDescendants->data->arr;
    static_cast<CCSprite*>(sprites[newIndex])->setAtlasIndex(oldIndex);
    std::swap(sprites[oldIndex], sprites[newIndex]);

    ccV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->getQuads();
    std::swap(quads[oldIndex], quads[newIndex]);
}

// Drawing.

void CCSpriteBatchNode::visit()
{
    // Returns before the matrix push, so the stack stays balanced.
    if (!m_bVisible) return;

    kmGLPushMatrix();
    // The grab starts from an identity model-view matrix, so the ancestors are applied again.
    CCGridBase* grid = m_pGrid && m_pGrid->isActive() ? m_pGrid : nullptr;
    if (grid) {
        // Keeps the grid alive until afterDraw, even if this node lets go of it while drawing.
        grid->retain();
        grid->beforeDraw();
        transformAncestors();
    }
    // Has to come before draw, where sprites write their quads at their atlas index.
    sortAllChildren();
    transform();
    draw();
    if (grid) {
        grid->afterDraw(this);
        grid->release();
    }
    kmGLPopMatrix();
    setOrderOfArrival(0);
}

void CCSpriteBatchNode::draw()
{
    if (m_pobTextureAtlas->getTotalQuads() == 0) return;

    ccGLEnable(m_eGLServerState);
    // Uniforms go to the program in use, so it is bound first.
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();

    // Dirty sprites rewrite their quads in the atlas.
    CCObject** children = m_pChildren->data->arr;
    // Walks the direct children; each refreshes the sprites below it from its own updateTransform.
    const unsigned int count = m_pChildren->count();
    for (unsigned int i = 0; i < count; ++i) {
        // The bound keeps the look-ahead inside the array: with 10 children, i = 5 prefetches the
        // last one and later turns prefetch nothing.
        if (i + kPrefetchAhead < count) static_cast<const CCSprite*>(children[i + kPrefetchAhead])->prefetchForUpdate();
        static_cast<CCNode*>(children[i])->updateTransform();
    }

    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pobTextureAtlas->drawQuads();
}

// Texture and blending.

CCTexture2D* CCSpriteBatchNode::getTexture()
{
    // The atlas holds the texture, so this needs a successful initialisation first.
    return m_pobTextureAtlas->getTexture();
}

// A texture without premultiplied alpha also replaces a blend function set earlier, so a custom
// one has to be set after the texture.
void CCSpriteBatchNode::setTexture(CCTexture2D* texture)
{
    m_pobTextureAtlas->setTexture(texture);
    if (texture && !texture->hasPremultipliedAlpha()) m_blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void CCSpriteBatchNode::setBlendFunc(ccBlendFunc blendFunc)
{
    m_blendFunc = blendFunc;
}
ccBlendFunc CCSpriteBatchNode::getBlendFunc()
{
    return m_blendFunc;
}
