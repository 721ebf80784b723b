/*
 * Builds the node that shows a mail's body, wraps it in a scroll view and supplies layout helpers
 * for report bodies. The mail's type picks a report sprite or, failing that, a plain label; the
 * scroll view then reads the finished node's size to line up its top. The helpers work in
 * fractions of the node with y pointing up: addTopText and addRewardRow return what a caller needs
 * to place the next piece, and growDown enlarges a node whose content ran below zero.
 */
#include "screens/social/MailContentNode.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MINode.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/RewardSprite.h"
#include "model/mail/Mail.h"
#include "model/mail/MailCombatResult.h"
#include "model/mail/MailReconResult.h"
#include "model/mail/MailReward.h"
#include "model/rewards/Reward.h"
#include "screens/common/TextOf.h"
#include "screens/social/MailCombatResultSprite.h"
#include "screens/social/MailReconResultSprite.h"
#include "screens/social/MailRewardSprite.h"
#include "screens/social/SocialLook.h"

namespace MailContent {

CCNode* createMailContentNode(Mail* mail, float width, float height, float fontFraction, CCNode* parent)
{
    const CCRect rect(0, 0, width, height);
    // The report sprites take their font as a fraction of their own height, so the parent's
    // fraction is divided by it: 0.03 in a body 0.6 high becomes 0.05.
    const float font = fontFraction / height;
    // Each type's mail is made of its own class (Mail::createByType).
    switch (mail->getMailType()) {
        case 1:
        case 45:
            return MailRewardSprite::create(static_cast<MailReward*>(mail), rect, font, parent);
        case 12:
            return MailCombatResultSprite::create(static_cast<MailCombatResult*>(mail), mail->getResultFlag(),
                                                  rect, font, parent);
        case 13:
            return MailReconResultSprite::create(static_cast<MailReconResult*>(mail), rect, font, parent);
        default:
            break;
    }
    // Shown as written: a player's text is never a format.
    const char* text = textOf(mail->getBodyText());
    // The label's height comes from the text, not from the height argument, so a long text
    // outgrows the view and scrolls.
    const float textHeight = textHeightRatio(text, fontFraction, width, parent);
    MILabelTTF* label =
        MILabelTTF::create(text, fontFraction, CCRect(0, 0, width, textHeight), parent, 0, 0, 0);
    label->setColor(SocialLook::kBrown);
    return label;
}

MIScrollView* addMailContentView(Mail* mail, const CCRect& rect, float fontFraction, int touchPriority,
                                 CCNode* parent)
{
    CCNode* content = createMailContentNode(mail, rect.size.width, rect.size.height, fontFraction, parent);
    content->setAnchorPoint(CCPoint(0, 0));
    MIScrollView* view = MIScrollView::create(rect, touchPriority, parent, content, 1);
    view->setDirection(kCCScrollViewDirectionVertical);
    const CCSize size = content->getContentSize();
    const CCSize viewSize = view->getViewSize();
    // A view 300 high with content 500 high gets -200, which shows the top first; content 200 high
    // gets 100 and still hangs from the top.
    view->setContentOffset(CCPoint((viewSize.width - size.width) / 2, viewSize.height - size.height));
    return view;
}

float addTopText(CCNode* node, const char* text, float fontFraction, float top)
{
    const float height = textHeightRatio(text, fontFraction, 1, node);
    MILabelTTF::create(text, fontFraction, CCRect(0.5f, top - height / 2, 1, height), node, 1, 0, 0)
        ->setColor(SocialLook::kBrown);
    return height;
}

float addRewardRow(MINode* node, CCArray* rewards, float y, float step, float fontFraction)
{
    const float k = imageWidthRatio("frame_quality_0.png", kRewardHeight, node);
    // Stays 1 for an empty list, which growDown takes as nothing to do.
    float bottom = 1;
    float x = k / 2;
    for (unsigned int i = 0; i < rewards->count(); ++i) {
        auto* reward = static_cast<Reward*>(rewards->objectAtIndex(i));
        RewardSprite::create(reward, CCRect(x, y, k, kRewardHeight), node->getTouchPriority(), node, nullptr, nullptr);
        const char* amount = textOf(reward->getAmountText());
        const float amountHeight = textHeightRatio(amount, fontFraction, k, node);
        // Half the picture's height and a gap of 0.03 below the centre: y 0.5 gives 0.27.
        const float amountTop = y - kRewardHeight / 2 - 0.03f;
        MILabelTTF::create(amount, fontFraction, CCRect(x, amountTop - amountHeight / 2, k, amountHeight),
                           node, 1, 1, 1)
            ->setColor(SocialLook::kBrown);
        bottom = amountTop - amountHeight;
        x += step;
    }
    return bottom;
}

void growDown(CCNode* node, float initialHeight, float bottom)
{
    if (bottom >= 0) return;
    // The bottom is a fraction of the initial height, so -0.25 in a node 400 high adds 100.
    // Raising the children by the same 100 brings the lowest edge back to zero; children added
    // later are not shifted.
    const float grow = -bottom * initialHeight;
    node->setContentSize(CCSize(node->getContentSize().width, initialHeight + grow));
    offsetNodeChildren(node, 0, grow);
}

}  // namespace MailContent
