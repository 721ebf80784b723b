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
    if (mail == nullptr || parent == nullptr || height <= 0) return nullptr;
    const CCRect rect(0, 0, width, height);
    const float font = fontFraction / height;
    switch (mail->getMailType()) {
        case 1:
        case 45:
            if (auto* reward = dynamic_cast<MailReward*>(mail))
                return MailRewardSprite::create(reward, rect, font, parent);
            break;
        case 12:
            if (auto* combat = dynamic_cast<MailCombatResult*>(mail))
                return MailCombatResultSprite::create(combat, mail->getResultFlag(), rect, font, parent);
            break;
        case 13:
            if (auto* recon = dynamic_cast<MailReconResult*>(mail))
                return MailReconResultSprite::create(recon, rect, font, parent);
            break;
        default:
            break;
    }
    // Shown as written: a player's text is never a format.
    const char* text = textOf(mail->getBodyText());
    const float textHeight = textHeightRatio(text, fontFraction, width, parent);
    MILabelTTF* label =
        MILabelTTF::create(text, fontFraction, CCRect(0, 0, width, textHeight), parent, 0, 0, 0);
    if (label != nullptr) label->setColor(SocialLook::kBrown);
    return label;
}

MIScrollView* addMailContentView(Mail* mail, const CCRect& rect, float fontFraction, int touchPriority,
                                 CCNode* parent)
{
    CCNode* content = createMailContentNode(mail, rect.size.width, rect.size.height, fontFraction, parent);
    if (content != nullptr) content->setAnchorPoint(CCPoint(0, 0));
    MIScrollView* view = MIScrollView::create(rect, touchPriority, parent, content, 1);
    if (view == nullptr || content == nullptr) return view;
    view->setDirection(kCCScrollViewDirectionVertical);
    const CCSize size = content->getContentSize();
    const CCSize viewSize = view->getViewSize();
    view->setContentOffset(CCPoint((viewSize.width - size.width) / 2, viewSize.height - size.height));
    return view;
}

float addTopText(CCNode* node, const char* text, float fontFraction, float top)
{
    const float height = textHeightRatio(text, fontFraction, 1, node);
    MILabelTTF* label =
        MILabelTTF::create(text, fontFraction, CCRect(0.5f, top - height / 2, 1, height), node, 1, 0, 0);
    if (label != nullptr) label->setColor(SocialLook::kBrown);
    return height;
}

float addRewardRow(MINode* node, CCArray* rewards, float y, float step, float fontFraction)
{
    const float k = imageWidthRatio("frame_quality_0.png", kRewardHeight, node);
    float bottom = 1;
    float x = k / 2;
    for (unsigned int i = 0; rewards != nullptr && i < rewards->count(); ++i) {
        auto* reward = dynamic_cast<Reward*>(rewards->objectAtIndex(i));
        if (reward == nullptr) continue;
        RewardSprite::create(reward, CCRect(x, y, k, kRewardHeight), node->getTouchPriority(), node, nullptr, nullptr);
        const char* amount = textOf(reward->getAmountText());
        const float amountHeight = textHeightRatio(amount, fontFraction, k, node);
        const float amountTop = y - kRewardHeight / 2 - 0.03f;
        MILabelTTF* label = MILabelTTF::create(
            amount, fontFraction, CCRect(x, amountTop - amountHeight / 2, k, amountHeight), node, 1, 1, 1);
        if (label != nullptr) label->setColor(SocialLook::kBrown);
        bottom = amountTop - amountHeight;
        x += step;
    }
    return bottom;
}

void growDown(CCNode* node, float initialHeight, float bottom)
{
    if (bottom >= 0) return;
    const float grow = -bottom * initialHeight;
    node->setContentSize(CCSize(node->getContentSize().width, initialHeight + grow));
    offsetNodeChildren(node, 0, grow);
}

}  // namespace MailContent
