/*
 * Sets a sprite's horizontal flip to a value fixed at creation.
 */
#include "scene/actions/CCFlipX.h"

#include "scene/CCSprite.h"
#include "scene/ccObjectHelpers.h"

CCFlipX* CCFlipX::create(bool flipX)
{
    return ccCreateWith<CCFlipX>([&](CCFlipX* f) { return f->initWithFlipX(flipX); });
}

bool CCFlipX::initWithFlipX(bool flipX)
{
    m_bFlipX = flipX;
    return true;
}

CCObject* CCFlipX::copyWithZone(CCZone* zone)
{
    CCFlipX* copy = ccCopyTarget<CCFlipX>(zone);
    CCZone base(copy);
    CCActionInstant::copyWithZone(&base);
    copy->initWithFlipX(m_bFlipX);
    return copy;
}

void CCFlipX::update(float)
{
    // This sets a state and does not toggle, so running it again changes nothing. The reverse
    // likewise sets the opposite value, whatever the sprite had before.
    if (auto* sprite = dynamic_cast<CCSprite*>(m_pTarget)) sprite->setFlipX(m_bFlipX);
}

CCFiniteTimeAction* CCFlipX::reverse()
{
    return create(!m_bFlipX);
}
