/*
 * Draws a progress bar from pieces of one image, and computes the percentage for a timed task.
 * Init only stores the image name and lays out the widget; each setPercentage then discards the
 * old pieces and builds new ones from the texture cache, so the image has to be loaded by then.
 */
#include "framework/ui/MIProgressTimerEx.h"

#include <algorithm>

#include "core/CCLog.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"

MIProgressTimerEx* MIProgressTimerEx::create(const char* image, const CCRect& relativeRect, CCNode* parent, int add)
{
    auto* bar = new MIProgressTimerEx();
    if (!bar->initWithImage(image, relativeRect, parent, add)) {
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

float MIProgressTimerEx::percentageOfTime(int64_t elapsed, int64_t duration)
{
    // Tested first, so a zero duration never reaches the division and gives 100 even when elapsed
    // is negative.
    if (duration <= 0) return 100;
    if (elapsed <= 0) return 0;
    if (elapsed >= duration) return 100;
    // Working in double avoids overflowing the 64-bit product; 30 of 120 gives 25.
    return static_cast<float>(static_cast<double>(elapsed) * 100.0 / static_cast<double>(duration));
}

bool MIProgressTimerEx::initWithImage(const char* image, const CCRect& relativeRect, CCNode* parent, int add)
{
    CCNode::init();
    m_image = image;
    coverRelativeRect(this, relativeRect, parent);
    if (add == 1) parent->addChild(this);
    return true;
}

void MIProgressTimerEx::setPercentage(float percentage)
{
    m_percentage = std::min(percentage, 100.0f);
    rebuild();
}

void MIProgressTimerEx::rebuild()
{
    for (MISprite** piece : {&m_leftCap, &m_rightCap, &m_middle}) {
        if (*piece != nullptr) (*piece)->removeFromParentAndCleanup(true);
        *piece = nullptr;
    }
    const float p = m_percentage / 100;
    // Written as a negation so that NaN also ends here, along with zero and negative values.
    if (!(p > 0)) return;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(m_image.c_str());
    const float c = imageWidthRatio(m_image.c_str(), 1.0f, this);
    if (texture == nullptr || !(c > 0)) {
        CCLog("MIProgressTimerEx: image %s is not loaded", m_image.c_str());
        return;
    }
    const float tw = texture->getContentSize().width;
    const float th = texture->getContentSize().height;
    // c is the image's width as a fraction of the widget's, k the share of the image each cap
    // shows, e each cap's width in the widget. With c = 0.4 and p = 0.2, k is 0.25 and e is 0.1:
    // the caps narrow by cropping, not squeezing.
    const float k = std::min(0.5f, p / (2 * c));
    const float e = std::min(p, c) / 2;

    m_leftCap = MISprite::create(m_image.c_str(), CCRect(0.5f, 0.5f, 1, 1), this, 1);
    // Cropping changes the sprite's content size, so it has to come before the placing that scales
    // by it.
    m_leftCap->setTextureRect(CCRect(0, 0, k * tw, th));
    placeInRelativeRect(e / 2, 0.5f, e, 1.0f, m_leftCap, this);

    m_rightCap = MISprite::create(m_image.c_str(), CCRect(0.5f, 0.5f, 1, 1), this, 1);
    m_rightCap->setTextureRect(CCRect(tw - k * tw, 0, k * tw, th));
    placeInRelativeRect(p - e / 2, 0.5f, e, 1.0f, m_rightCap, this);

    // With c = 0.4 and p = 0.7 the caps cover 0 to 0.2 and 0.5 to 0.7, and the middle fills 0.2 to
    // 0.5. At p = c the caps already meet.
    if (p > c) {
        m_middle = MISprite::create(m_image.c_str(), CCRect(0.5f, 0.5f, 1, 1), this, 1);
        m_middle->setTextureRect(CCRect(tw / 2 - 1, 0, 2, th));
        placeInRelativeRect(c / 2 + (p - c) / 2, 0.5f, p - c, 1.0f, m_middle, this);
    }
}
