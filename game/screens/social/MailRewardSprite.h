#pragma once

#include "core/math/CCGeometry.h"
#include "screens/social/MailBodySprite.h"

class MailReward;

// The body of a reward mail: its text, then a row of the rewards with their amounts. Grows
// downward, keeping the text at the top, when the row does not fit.
class MailRewardSprite : public MailBodySprite<MailReward>
{
public:
    ~MailRewardSprite() override;

    // Sized and placed by a rectangle of fractions of the parent but not added to it; the font is
    // a fraction of the initial height. Autoreleased.
    static MailRewardSprite* create(MailReward* mail, const CCRect& rect, float fontFraction, CCNode* parent);

    virtual bool init();
};
