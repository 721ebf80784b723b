/*
 * Draws a texture rectangle at any size by cutting it into nine sprites and stretching all but the
 * corners. The initialisers end in initWithBatchNode, which has updateWithBatchNode do the
 * cutting; changing the frame or the insets cuts again. Cutting and resizing only mark the layout
 * as stale, and the next visit scales and places the pieces before drawing. The batch node is both
 * a child and a retained member, and each piece is held by the batch and by its own member
 * pointer, so references must be dropped on both sides.
 */
#include "scene/extensions/CCScale9Sprite.h"

#include "core/CCArray.h"
#include "core/math/CCAffineTransform.h"
#include "core/textures/CCTexture2D.h"
#include "scene/CCSprite.h"
#include "scene/CCSpriteBatchNode.h"
#include "scene/CCSpriteFrame.h"
#include "scene/CCSpriteFrameCache.h"

namespace {

// Room for exactly the nine pieces.
constexpr unsigned int kPieces = 9;

enum PieceTag
{
    kCentre = 0,
    kTop = 1,
    kLeft = 2,
    kRight = 3,
    kBottom = 4,
    kTopRight = 5,
    kTopLeft = 6,
    kBottomRight = 7,
    kBottomLeft = 8,
};

// The sprite keeps the reference from new besides the one the batch takes. The caller stores the
// pointer in a member, and releasePieces later gives that reference back.
CCSprite* makePiece(CCSpriteBatchNode* batch, const CCRect& rect, bool rotated, int zOrder, int tag)
{
    auto* sprite = new CCSprite();
    sprite->initWithTexture(batch->getTexture(), rect, rotated);
    batch->addChild(sprite, zOrder, tag);
    return sprite;
}

// How far the centre must stretch to fill the sizable extent; nothing stretches when the
// centre is empty.
float stretch(float sizable, float centre)
{
    // For example, 150 to fill over a centre of 30 gives a scale of 5. The test also avoids a
    // division by zero.
    return centre != 0.0f ? sizable / centre : 0.0f;
}

}  // namespace

CCScale9Sprite::CCScale9Sprite() = default;

CCScale9Sprite::~CCScale9Sprite()
{
    releasePieces();
    if (m_scale9Image) m_scale9Image->release();
}

// Gives back the references made by makePiece. Clearing the pointers makes a repeated call
// harmless and lets updatePositions see that there is nothing to lay out.
void CCScale9Sprite::releasePieces()
{
    for (CCSprite** piece : {&m_topLeft, &m_top, &m_topRight, &m_left, &m_centre, &m_right, &m_bottomLeft,
                             &m_bottom, &m_bottomRight}) {
        if (*piece) (*piece)->release();
        *piece = nullptr;
    }
}

CCScale9Sprite* CCScale9Sprite::create()
{
    auto* sprite = new CCScale9Sprite();
    if (!sprite->init()) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

CCScale9Sprite* CCScale9Sprite::create(CCRect capInsets, const char* file)
{
    auto* sprite = new CCScale9Sprite();
    if (!sprite->initWithFile(capInsets, file)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* frame)
{
    auto* sprite = new CCScale9Sprite();
    if (!sprite->initWithSpriteFrame(frame)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// Initialisers.

bool CCScale9Sprite::init()
{
    // The null batch node makes this succeed without any pieces; a later setSpriteFrame can supply
    // them.
    return initWithBatchNode(nullptr, CCRectZero, CCRectZero);
}

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, CCRect capInsets)
{
    return initWithBatchNode(batchnode, rect, false, capInsets);
}

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets)
{
    if (batchnode) {
        updateWithBatchNode(batchnode, rect, rotated, capInsets);
        // Only a sprite with an image gets the centred anchor here; an empty one keeps the anchor
        // it had.
        setAnchorPoint(CCPoint(0.5f, 0.5f));
    }
    m_positionsAreDirty = true;
    return true;
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect, CCRect capInsets)
{
    // A null file leads to a null batch node, and so to an empty sprite and a true result, not to
    // a failure.
    CCSpriteBatchNode* batch = file ? CCSpriteBatchNode::create(file, kPieces) : nullptr;
    return initWithBatchNode(batch, rect, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect)
{
    return initWithFile(file, rect, CCRectZero);
}

// The argument order decides what the rectangle means: before the file name it is the cap insets,
// after it the part of the image to cut.
bool CCScale9Sprite::initWithFile(CCRect capInsets, const char* file)
{
    return initWithFile(file, CCRectZero, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file)
{
    return initWithFile(file, CCRectZero, CCRectZero);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets)
{
    if (!spriteFrame) return false;
    CCTexture2D* texture = spriteFrame->getTexture();
    // A frame without a texture still succeeds and leaves the sprite empty; only a null frame
    // fails.
    CCSpriteBatchNode* batch = texture ? CCSpriteBatchNode::create(texture, kPieces) : nullptr;
    return initWithBatchNode(batch, spriteFrame->getRect(), spriteFrame->isRotated(), capInsets);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame)
{
    return initWithSpriteFrame(spriteFrame, CCRectZero);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets)
{
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    // A name the cache does not know ends here with false, before any state has changed.
    if (!frame) return false;
    return initWithSpriteFrame(frame, capInsets);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName)
{
    return initWithSpriteFrameName(spriteFrameName, CCRectZero);
}

// Slicing.

bool CCScale9Sprite::updateWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets)
{
    if (!batchnode) return false;

    // Read before the old pieces go, because the new sprites start with their own defaults and are
    // given these values at the end.
    const GLubyte opacity = getOpacity();
    const ccColor3B color = getColor();

    // This also removes children that a caller added to this node. The batch node survives its
    // removal through the reference held in m_scale9Image, which matters when setCapInsets passes
    // that same node back in.
    removeAllChildrenWithCleanup(true);
    releasePieces();

    // The new node is retained before the old one is released. When it is the same node, the
    // reference already held is kept and the count stays as it is.
    if (m_scale9Image != batchnode) {
        batchnode->retain();
        if (m_scale9Image) m_scale9Image->release();
        m_scale9Image = batchnode;
    }
    // Pieces left in the batch from an earlier cut would be drawn beside the new ones and would
    // also receive colour changes.
    m_scale9Image->removeAllChildrenWithCleanup(true);

    m_capInsets = capInsets;
    m_bSpriteFrameRotated = rotated;

    // A zero rectangle stands for the whole texture, or for an empty area when the batch node has
    // no texture.
    if (rect.equalsToRect(CCRectZero)) {
        CCTexture2D* texture = m_scale9Image->getTexture();
        const CCSize size = texture ? texture->getContentSize() : CCSizeZero;
        rect = CCRect(0, 0, size.width, size.height);
    }

    m_spriteRect = rect;
    m_originalSize = rect.size;
    m_preferredSize = m_originalSize;
    m_capInsetsInternal = capInsets;
    // The default goes into the internal copy only, so getCapInsets still returns the zero
    // rectangle that was passed. A 90 by 60 image gets (30, 20, 30, 20), which makes nine pieces
    // of 30 by 20.
    if (m_capInsetsInternal.equalsToRect(CCRectZero)) {
        m_capInsetsInternal = CCRect(rect.size.width / 3, rect.size.height / 3, rect.size.width / 3,
                                     rect.size.height / 3);
    }

    // The insets describe the centre piece: the origin gives the left and top borders, the size
    // gives the stretchable part, and the right and bottom borders are what remains. In a width of
    // 100, a left of 20 and a centre of 50 leave 30 on the right.
    const float left = m_capInsetsInternal.origin.x;
    const float top = m_capInsetsInternal.origin.y;
    const float centreW = m_capInsetsInternal.size.width;
    const float centreH = m_capInsetsInternal.size.height;
    const float rightW = rect.size.width - (left + centreW);
    const float bottomH = rect.size.height - (top + centreH);

    // In the rectangle's own coordinates, y growing downwards from its top edge.
    CCRect centrebounds(left, top, centreW, centreH);
    CCRect rtop(left, 0, centreW, top);
    CCRect rbottom(left, top + centreH, centreW, bottomH);
    CCRect rleft(0, top, left, centreH);
    CCRect rright(left + centreW, top, rightW, centreH);
    CCRect rtopleft(0, 0, left, top);
    CCRect rtopright(left + centreW, 0, rightW, top);
    CCRect rbottomleft(0, top + centreH, left, bottomH);
    CCRect rbottomright(left + centreW, top + centreH, rightW, bottomH);

    CCRect* pieces[] = {&centrebounds, &rtop,      &rbottom,      &rleft,       &rright,
                        &rtopleft,     &rtopright, &rbottomleft, &rbottomright};
    if (!rotated) {
        // Moves the pieces from the rectangle's own coordinates to its place in the texture.
        const CCAffineTransform t = CCAffineTransformTranslate(CCAffineTransformMakeIdentity(), rect.origin.x,
                                                               rect.origin.y);
        for (CCRect* piece : pieces) *piece = CCRectApplyAffineTransform(*piece, t);
    } else {
        // The rectangle lies turned a quarter in the texture: keep each piece's transformed
        // origin with its own size.
        CCAffineTransform t = CCAffineTransformMakeIdentity();
        // The rotation acts first and the shift second, so a point (x, y) lands at (origin x +
        // height - y, origin y + x). For a 90 by 60 rectangle at (10, 20), the top left piece of
        // 30 by 20 gets the origin (50, 20). Its size stays 30 by 20, since the sprite is told
        // separately that its image is turned.
        t = CCAffineTransformTranslate(t, rect.origin.x + rect.size.height, rect.origin.y);
        t = CCAffineTransformRotate(t, 1.57079633f);
        for (CCRect* piece : pieces) {
            const CCRect turned = CCRectApplyAffineTransform(*piece, t);
            piece->origin = turned.origin;
        }
    }

    // The z-orders put edges above the centre and corners above both, so corners win where pieces
    // overlap. All nine sprites are made even when a border is zero wide, so the pointers are set
    // together.
    m_centre = makePiece(m_scale9Image, centrebounds, rotated, 0, kCentre);
    m_top = makePiece(m_scale9Image, rtop, rotated, 1, kTop);
    m_bottom = makePiece(m_scale9Image, rbottom, rotated, 1, kBottom);
    m_left = makePiece(m_scale9Image, rleft, rotated, 1, kLeft);
    m_right = makePiece(m_scale9Image, rright, rotated, 1, kRight);
    m_topLeft = makePiece(m_scale9Image, rtopleft, rotated, 2, kTopLeft);
    m_topRight = makePiece(m_scale9Image, rtopright, rotated, 2, kTopRight);
    m_bottomLeft = makePiece(m_scale9Image, rbottomleft, rotated, 2, kBottomLeft);
    m_bottomRight = makePiece(m_scale9Image, rbottomright, rotated, 2, kBottomRight);

    // The node takes the size of the source rectangle, and the layout becomes stale. A caller that
    // wants to keep another size must set it again afterwards, as setCapInsets does.
    setContentSize(rect.size);
    addChild(m_scale9Image);

    // Skipped on the first cut; a later cut hands the saved opacity and colour to the new pieces.
    if (m_bSpritesGenerated) {
        setOpacity(opacity);
        setColor(color);
    }
    m_bSpritesGenerated = true;
    return true;
}

void CCScale9Sprite::setSpriteFrame(CCSpriteFrame* spriteFrame)
{
    if (!spriteFrame || !spriteFrame->getTexture()) return;
    CCSpriteBatchNode* batch = CCSpriteBatchNode::create(spriteFrame->getTexture(), kPieces);
    if (!updateWithBatchNode(batch, spriteFrame->getRect(), spriteFrame->isRotated(), CCRectZero)) return;
    // Assigned directly, because the setters would each cut the image again.
    m_insetLeft = m_insetTop = m_insetRight = m_insetBottom = 0.0f;
}

// Layout.

void CCScale9Sprite::setContentSize(const CCSize& size)
{
    CCNode::setContentSize(size);
    // Only the flag is set, so several size changes before a visit cost one layout.
    m_positionsAreDirty = true;
}

void CCScale9Sprite::visit()
{
    if (m_positionsAreDirty) {
        // Has to run before the base visit, which draws the children with the positions they have
        // at that moment.
        updatePositions();
        m_positionsAreDirty = false;
    }
    CCNode::visit();
}

void CCScale9Sprite::updatePositions()
{
    // An empty sprite has no pieces, so there is nothing to place.
    if (!(m_topLeft && m_topRight && m_bottomRight && m_bottomLeft && m_centre)) return;

    const CCSize size = m_obContentSize;
    // A node 210 wide with corners of 30 leaves 150. A centre of 30 is then scaled by 5, and the
    // right column starts at 30 + 150 = 180 and ends at 210.
    const float sizableWidth = size.width - m_topLeft->getContentSize().width - m_topRight->getContentSize().width;
    const float sizableHeight =
        size.height - m_topLeft->getContentSize().height - m_bottomRight->getContentSize().height;
    const float horizontalScale = stretch(sizableWidth, m_centre->getContentSize().width);
    const float verticalScale = stretch(sizableHeight, m_centre->getContentSize().height);

    m_centre->setScaleX(horizontalScale);
    m_centre->setScaleY(verticalScale);

    // This comes back to the sizable width, or to 0 when the centre has no width; the right column
    // then follows the left one directly.
    const float rescaledWidth = m_centre->getContentSize().width * horizontalScale;
    const float rescaledHeight = m_centre->getContentSize().height * verticalScale;
    const float leftWidth = m_bottomLeft->getContentSize().width;
    const float bottomHeight = m_bottomLeft->getContentSize().height;

    for (CCSprite* piece : {m_bottomLeft, m_bottomRight, m_left, m_right, m_centre, m_top, m_topLeft,
                            m_topRight, m_bottom}) {
        // With the anchor in the lower left corner, each position below names that corner of the
        // piece, and scaling extends it to the right and upwards.
        if (piece) piece->setAnchorPoint(CCPoint(0, 0));
    }

    // Here y grows upwards, the reverse of the cutting step: the bottom row sits at 0 and the top
    // row above the stretched centre.
    m_bottomLeft->setPosition(CCPoint(0, 0));
    m_bottomRight->setPosition(CCPoint(leftWidth + rescaledWidth, 0));
    m_topLeft->setPosition(CCPoint(0, bottomHeight + rescaledHeight));
    m_topRight->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight + rescaledHeight));
    if (m_left) {
        m_left->setPosition(CCPoint(0, bottomHeight));
        m_left->setScaleY(verticalScale);
    }
    if (m_right) {
        m_right->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight));
        m_right->setScaleY(verticalScale);
    }
    if (m_bottom) {
        m_bottom->setPosition(CCPoint(leftWidth, 0));
        m_bottom->setScaleX(horizontalScale);
    }
    if (m_top) {
        m_top->setPosition(CCPoint(leftWidth, bottomHeight + rescaledHeight));
        m_top->setScaleX(horizontalScale);
    }
    m_centre->setPosition(CCPoint(leftWidth, bottomHeight));
}

// Sizes and insets.

CCSize CCScale9Sprite::getOriginalSize()
{
    return m_originalSize;
}

CCSize CCScale9Sprite::getPreferredSize()
{
    return m_preferredSize;
}

void CCScale9Sprite::setPreferredSize(CCSize size)
{
    // The preferred size is recorded besides the content size; a direct call to setContentSize
    // leaves the recorded value alone.
    setContentSize(size);
    m_preferredSize = size;
}

CCRect CCScale9Sprite::getCapInsets()
{
    return m_capInsets;
}

void CCScale9Sprite::setCapInsets(CCRect capInsets)
{
    // Nothing to slice yet: keep the insets for the caller to read back.
    if (!m_scale9Image) {
        m_capInsets = capInsets;
        return;
    }
    // Saved because cutting again resets the content size to that of the source rectangle.
    const CCSize contentSize = m_obContentSize;
    updateWithBatchNode(m_scale9Image, m_spriteRect, m_bSpriteFrameRotated, capInsets);
    setContentSize(contentSize);
}

void CCScale9Sprite::updateCapInset()
{
    CCRect insets;
    if (m_insetLeft == 0 && m_insetTop == 0 && m_insetRight == 0 && m_insetBottom == 0) {
        // Four zero borders select the default thirds, not a centre that covers the whole image.
        insets = CCRectZero;
    } else if (m_bSpriteFrameRotated) {
        insets = CCRect(m_insetBottom, m_insetLeft, m_spriteRect.size.width - m_insetRight - m_insetLeft,
                        m_spriteRect.size.height - m_insetTop - m_insetBottom);
    } else {
        // Turns border widths into the centre rectangle. For a 90 by 60 image with left 10, top 5,
        // right 20 and bottom 15 this is (10, 5, 60, 40).
        insets = CCRect(m_insetLeft, m_insetTop, m_spriteRect.size.width - m_insetLeft - m_insetRight,
                        m_spriteRect.size.height - m_insetTop - m_insetBottom);
    }
    setCapInsets(insets);
}

float CCScale9Sprite::getInsetLeft()
{
    return m_insetLeft;
}
// Each setter cuts at once with the other three borders as they stand, so setting all four cuts
// four times. With an unrotated image 90 wide and only the left border set to 10, the centre is 80
// wide and the right column has no width.
void CCScale9Sprite::setInsetLeft(float value)
{
    m_insetLeft = value;
    updateCapInset();
}
float CCScale9Sprite::getInsetTop()
{
    return m_insetTop;
}
void CCScale9Sprite::setInsetTop(float value)
{
    m_insetTop = value;
    updateCapInset();
}
float CCScale9Sprite::getInsetRight()
{
    return m_insetRight;
}
void CCScale9Sprite::setInsetRight(float value)
{
    m_insetRight = value;
    updateCapInset();
}
float CCScale9Sprite::getInsetBottom()
{
    return m_insetBottom;
}
void CCScale9Sprite::setInsetBottom(float value)
{
    m_insetBottom = value;
    updateCapInset();
}

// Colour and opacity.

template <typename Apply>
void CCScale9Sprite::forEachPiece(Apply apply)
{
    // Without a batch node or children nothing is called, so an empty sprite just remembers the
    // values its setters store.
    if (!m_scale9Image) return;
    CCArray* children = m_scale9Image->getChildren();
    if (!children) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        // The cast finds the colour interface of each child and skips a child that lacks it.
        if (auto* piece = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) apply(piece);
    }
}

void CCScale9Sprite::setColor(const ccColor3B& color)
{
    // Kept in the node as well, so that a later cut can give the colour to its new sprites.
    m_tColor = color;
    forEachPiece([&](CCRGBAProtocol* piece) { piece->setColor(color); });
}

const ccColor3B& CCScale9Sprite::getColor()
{
    return m_tColor;
}

void CCScale9Sprite::setOpacity(GLubyte opacity)
{
    m_cOpacity = opacity;
    forEachPiece([&](CCRGBAProtocol* piece) { piece->setOpacity(opacity); });
}

GLubyte CCScale9Sprite::getOpacity()
{
    return m_cOpacity;
}

void CCScale9Sprite::setOpacityModifyRGB(bool value)
{
    m_bOpacityModifyRGB = value;
    forEachPiece([&](CCRGBAProtocol* piece) { piece->setOpacityModifyRGB(value); });
}

bool CCScale9Sprite::isOpacityModifyRGB()
{
    return m_bOpacityModifyRGB;
}
