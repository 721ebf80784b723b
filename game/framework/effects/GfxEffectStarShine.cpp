/*
 * Runs a set of stars that grow, stay, shrink and jump to a new random place. play makes the stars
 * and gives each its first sequence, which ends by calling relaunch; relaunch moves the star, runs
 * another cycle and names itself as the next callback, so the chain goes on without a timer.
 */
#include "framework/effects/GfxEffectStarShine.h"

#include "core/CCLog.h"
#include "core/textures/CCTextureCache.h"
#include "framework/MIRandom.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "scene/CCSpriteBatchNode.h"
#include "scene/actions/CCCallFuncN.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCMoveTo.h"
#include "scene/actions/CCScaleBy.h"
#include "scene/actions/CCSequence.h"

GfxEffectStarShine* GfxEffectStarShine::create(const char* image, const ccColor3B& starColor, float starHeight,
                                               int starCount, float wait, float fadeIn, float keep,
                                               float fadeOut, const CCRect& bounds, CCNode* parent)
{
    auto* effect = new GfxEffectStarShine();
    effect->m_image = image;
    effect->m_starColor = starColor;
    effect->m_starHeight = starHeight;
    effect->m_starCount = starCount;
    effect->m_wait = wait;
    effect->m_fadeIn = fadeIn;
    effect->m_keep = keep;
    effect->m_fadeOut = fadeOut;
    return static_cast<GfxEffectStarShine*>(placeAndPlay(effect, bounds, parent));
}

void GfxEffectStarShine::play()
{
    MIEffect::play();
    // This only looks up a texture already in the cache; it loads nothing.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(m_image.c_str());
    if (texture == nullptr) {
        CCLog("GfxEffectStarShine: image %s is not loaded", m_image.c_str());
        return;
    }
    const float width = imageWidthRatio(m_image.c_str(), m_starHeight, this);
    // The count comes from a data file and may be 0 or less: the batch still takes one.
    const unsigned int capacity = m_starCount > 0 ? static_cast<unsigned int>(m_starCount) : 1u;
    CCSpriteBatchNode* batch = CCSpriteBatchNode::create(texture, capacity);
    batch->setPosition(CCPointZero);
    addChild(batch);
    for (int i = 0; i < m_starCount; ++i) {
        const float x = MIRandom::unit();
        const float y = MIRandom::unit();
        MISprite* star = MISprite::create(m_image.c_str(), CCRect(x, y, width, m_starHeight), this, 0);
        batch->addChild(star);
        // Starts at a tenth so that the cycle's factor of 10 reaches the full size: 0.5 becomes
        // 0.05, then 0.5 again.
        star->setScale(star->getScaleX() / 10);
        star->setColor(m_starColor);
        // The random wait comes only here, which puts the stars out of step; later cycles have
        // equal lengths and follow without a pause.
        star->runAction(CCSequence::create(CCDelayTime::create(m_wait * MIRandom::unit()), cycle(),
                                           CCCallFuncN::create(this, callfuncN_selector(GfxEffectStarShine::relaunch)),
                                           nullptr));
    }
}

CCFiniteTimeAction* GfxEffectStarShine::cycle() const
{
    // The factors must multiply to 1 (10 * 0.1), or the star would end each round larger or
    // smaller than it began.
    return CCSequence::create(CCScaleBy::create(m_fadeIn, 10), CCDelayTime::create(m_keep),
                              CCScaleBy::create(m_fadeOut, 0.1f), nullptr);
}

void GfxEffectStarShine::relaunch(CCNode* star)
{
    // Moves take points in the effect's space, so the random fractions are scaled by its size
    // here, while play hands plain fractions to MISprite.
    const CCSize& size = getContentSize();
    const CCPoint place(MIRandom::unit() * size.width, MIRandom::unit() * size.height);
    star->runAction(CCSequence::create(CCMoveTo::create(0, place), cycle(),
                                       CCCallFuncN::create(this, callfuncN_selector(GfxEffectStarShine::relaunch)),
                                       nullptr));
}
