/*
 * Draws a fixed number of equally sized sprites through one batch node and moves them by a frame
 * counter, so the same count and area give the same positions again. The batch node owns the
 * sprites; m_sprites holds plain pointers, good only while the batch lives.
 */
#include "BareBatch.h"

#include "core/CCArray.h"
#include "core/CCPoolManager.h"
#include "core/math/kmGLMatrix.h"
#include "scene/CCNode.h"
#include "scene/CCSprite.h"
#include "scene/CCSpriteBatchNode.h"

#include "../BenchGL.h"
#include "SolidArt.h"

BareBatch::BareBatch(unsigned int count, float width, float height, int areaWidth, int areaHeight)
    : m_areaWidth(areaWidth > 0 ? areaWidth : benchgl::kWindowSize),
      m_areaHeight(areaHeight > 0 ? areaHeight : benchgl::kWindowSize)
{
    const unsigned char grey[4] = {150, 150, 150, 255};
    CCTexture2D* texture = SolidArt::texture("bench_bare_batch.png", 16, 16, grey);
    m_batch = CCSpriteBatchNode::create(texture, count > 0 ? count : 1);
    // create() returns an autoreleased batch, so it must be retained before the pool is popped
    // below.
    m_batch->retain();
    for (unsigned int i = 0; i < count; ++i) {
        auto* sprite = new CCSprite();
        sprite->initWithTexture(texture);
        sprite->setScaleX(width / 16);
        sprite->setScaleY(height / 16);
        m_batch->addChild(sprite);
        // addChild has retained the sprite, so this leaves the batch as its owner.
        sprite->release();
        m_sprites.push_back(sprite);
    }
    CCPoolManager::sharedPoolManager()->pop();
}

BareBatch::~BareBatch()
{
    m_batch->release();
}

void BareBatch::frame()
{
    benchgl::setOrthographicProjection(m_areaWidth, m_areaHeight);
    ++m_frame;
    const auto wide = static_cast<unsigned int>(m_areaWidth);
    const auto high = static_cast<unsigned int>(m_areaHeight);
    // In a 100 by 100 area, sprite 2 stands at (77, 84) on the first frame, as m_frame is already
    // 1.
    for (unsigned int i = 0; i < m_sprites.size(); ++i)
        m_sprites[i]->setPosition(CCPoint(static_cast<float>((i * 37 + m_frame * 3) % wide),
                                          static_cast<float>((i * 91 + m_frame * 2) % high)));
    kmGLPushMatrix();
    m_batch->visit();
    kmGLPopMatrix();
}

unsigned int BareBatch::visibleSprites(CCNode* node)
{
    // A hidden node hides its whole subtree, so its children are not counted either.
    if (!node->isVisible()) return 0;
    unsigned int count = dynamic_cast<CCSprite*>(node) != nullptr ? 1 : 0;
    CCArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
        count += visibleSprites(static_cast<CCNode*>(children->objectAtIndex(i)));
    return count;
}
