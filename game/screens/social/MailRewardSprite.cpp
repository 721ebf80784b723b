/*
 * Puts a mail's text at the top and its reward row below, each placed from the measured height of
 * what stands above it, then lets MailContent stretch the sprite to fit.
 */
#include "screens/social/MailRewardSprite.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "model/mail/MailReward.h"
#include "screens/common/TextOf.h"
#include "screens/social/MailContentNode.h"
#include "screens/social/SocialLook.h"

MailRewardSprite::~MailRewardSprite() = default;

MailRewardSprite* MailRewardSprite::create(MailReward* mail, const CCRect& rect, float fontFraction,
                                           CCNode* parent)
{
    return place(new MailRewardSprite(), mail, rect, fontFraction, parent);
}

bool MailRewardSprite::init()
{
    // Read before growDown, which needs the height the fractions were worked out from.
    const float height = getContentSize().height;
    const char* body = textOf(m_mail->getBodyText());
    const float bodyHeight = MailContent::addTopText(this, body, m_fontFraction, 1);
    const float k = imageWidthRatio("frame_quality_0.png", MailContent::kRewardHeight, this);
    const float y = 1 - bodyHeight - 0.03f - MailContent::kRewardHeight / 2;
    float bottom = MailContent::addRewardRow(this, m_mail->getRewards(), y, k + 0.08f, m_fontFraction);
    // A bottom under 1 gets a margin of 0.03; otherwise the row's centre y stands in for it.
    bottom = bottom < 1 ? bottom - 0.03f : y;
    MailContent::growDown(this, height, bottom);
    return true;
}
