/*
 * Shows how a blackjack round ended and leads on from there. show picks the picture, sound and
 * button height from the status of the shared Blackjack round. Continue sends a resume request and
 * keeps the popup open until the reply, which handleNetworkResult passes to the table as a message
 * tag before the popup removes itself. Back sends the table's back tag through the main layer and
 * closes at once.
 */
#include "screens/casino/MyCityCasinoResultPopupLayer.h"

#include "core/CCLog.h"
#include "core/CCString.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "model/casino/Blackjack.h"
#include "model/rewards/Reward.h"
#include "protocol/ProtocolRead.h"
#include "protocol/casino/ProtocolBlackjackResume.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "screens/casino/CasinoStakes.h"
#include "screens/casino/MyCityCasinoPopupLayer.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarMainLayer.h"

namespace {

// The finished states of Blackjack::getStatus. The table opens this popup for any status other
// than 0, so show must cope with values outside these three.
constexpr int kVictory = 1;
constexpr int kDraw = 2;
constexpr int kDefeat = 3;

// A texture that is not in the cache yields 0, which heightBesideVictory takes as unknown.
float textureHeight(const char* image)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(image);
    return texture != nullptr ? texture->getContentSize().height : 0;
}

// The image's height relative to the victory tag's; the same height when either is unknown.
float heightBesideVictory(const char* image)
{
    const float victory = textureHeight("tag_victory.png");
    const float height = textureHeight(image);
    // The victory tag is drawn 0.3 high and the others keep their size relative to it: textures
    // 200 and 160 high give 0.3 * 160 / 200 = 0.24. Testing both heights also prevents a division
    // by zero.
    return victory > 0 && height > 0 ? 0.3f * height / victory : 0.3f;
}

void addShine(const char* image, float y, CCNode* parent)
{
    MISprite* shine =
        MISprite::create(image, CCRect(0.5f, y, imageWidthRatio(image, 0.75f, parent), 0.75f), parent, 1);
    // One full turn takes ten seconds and repeats for as long as the sprite lives.
    shine->runAction(CCRepeatForever::create(CCRotateBy::create(10, 360)));
}

}  // namespace

MyCityCasinoResultPopupLayer* MyCityCasinoResultPopupLayer::create()
{
    auto* layer = new MyCityCasinoResultPopupLayer();
    layer->autorelease();
    return layer;
}

MyCityCasinoResultPopupLayer::MyCityCasinoResultPopupLayer()
{
    setAnimationStyle(kNoAnimation);
    setTag(kTag);
    for (const char* image :
         {"tag_victory.png", "tag_defeat.png", "tag_draw.png", "shine_gold.png", "shine_purple.png"})
        addImageResource(image, false);
    addEffectResource("cheer_up.mp3", false);
    addEffectResource("whew.mp3", false);
}

bool MyCityCasinoResultPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    Blackjack* game = Blackjack::sharedBlackjack();
    const int32_t status = game->getStatus();
    const float hd = heightBesideVictory("tag_defeat.png");
    const float cd = imageWidthRatio("tag_defeat.png", hd, this);
    // Height of the two buttons. A victory moves them down to 0.26, because the reward icon takes
    // the middle at 0.5 and its text sits at 0.375.
    float buttonsY = 0.5f;
    if (status == kVictory) {
        addShine("shine_gold.png", 0.75f, this);
        MISprite::create("tag_victory.png",
                         CCRect(0.5f, 0.75f, imageWidthRatio("tag_victory.png", 0.3f, this), 0.3f), this, 1);
        Reward* reward = game->getReward();
        RewardSprite::create(reward,
                             CCRect(0.5f, 0.5f, imageWidthRatio("frame_quality_0.png", 0.14f, this), 0.14f),
                             getTouchPriority(), this, nullptr, nullptr);
        const std::string text =
            safeFormat("%s %s", textOf(reward->getName()), textOf(reward->getAmountText()));
        MILabelTTF* label =
            MILabelTTF::create(text.c_str(), 0.04f, CCRect(0.5f, 0.375f, 1.0f, 0.05f), this, 1, 1, 1);
        label->setColor(ccColor3B{255, 255, 255});
        buttonsY = 0.26f;
        MI::sharedMI()->playEffect("cheer_up.mp3", false);
    } else if (status == kDefeat) {
        addShine("shine_purple.png", 1.0f, this);
        // Taking off half the height keeps the tag's top edge at 0.9 whatever its size: a height
        // of 0.24 puts the centre at 0.78.
        MISprite::create("tag_defeat.png", CCRect(0.5f, 0.9f - hd / 2, cd, hd), this, 1);
        MI::sharedMI()->playEffect("whew.mp3", false);
    } else {
        // Every other status ends the round as a draw; one the game does not know is logged.
        if (status != kDraw) CCLog("blackjack: unknown status %d shown as a draw", status);
        const float hw = heightBesideVictory("tag_draw.png");
        MISprite::create("tag_draw.png", CCRect(0.5f, 0.9f - hw / 2, cd, hd), this, 1);
    }
    const float h = imageWidthRatio("bg_button_1.png", 0.12f, this);
    // The button centres lie 0.6 * h to each side of the middle, which leaves a gap of 0.2 * h.
    // With h = 0.2 they are at 0.38 and 0.62.
    const float m = 0.5f - 0.6f * h;
    ButtonLabelTTF::create("bg_button_1.png", "bg_button_1.png", getString("continue"),
                           CCRect(m, buttonsY, h, 0.12f), getTouchPriority(), this, this,
                           menu_selector(MyCityCasinoResultPopupLayer::onContinueButton));
    ButtonLabelTTF::create("bg_button_1.png", "bg_button_1.png", getString("back"),
                           CCRect(m + 1.2f * h, buttonsY, h, 0.12f), getTouchPriority(), this, this,
                           menu_selector(MyCityCasinoResultPopupLayer::onBackButton));
    return true;
}

void MyCityCasinoResultPopupLayer::onContinueButton(CCObject* /*sender*/)
{
    MI::sharedMI()->sendProtocol(new ProtocolBlackjackResume(), true);
}

void MyCityCasinoResultPopupLayer::onBackButton(CCObject* /*sender*/)
{
    MIMainLayer::getCurrentMainLayer()->handleMessageResult(BrennmarMainLayer::kOkButton,
                                                            MyCityCasinoPopupLayer::kBackTag, nullptr);
    onCloseButton();
}

bool MyCityCasinoResultPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    // Replies to other requests are left for other layers to handle.
    if (protocol->getCode() != ProtocolBlackjackResume::kCode) return false;
    if (protocol->getResult() == 0) {
        // The table that showed this popup is its sibling.
        auto* table = static_cast<MyCityCasinoPopupLayer*>(getParent()->getChildByTag(MyCityCasinoPopupLayer::kTag));
        const bool dealt = static_cast<ProtocolBlackjackResume*>(protocol)->hasGame();
        // The table is called directly, as if a box had been confirmed: with a new game it deals
        // the round, without one it opens the choice of tables.
        table->handleMessageResult(BrennmarMainLayer::kOkButton,
                                   dealt ? MyCityCasinoPopupLayer::kNewRoundTag : MyCityCasinoPopupLayer::kNoNewRoundTag,
                                   nullptr);
        MIMainLayer::getCurrentMainLayer()->updateByData();
        // Removal comes last, since the parent is needed above to find the table and this layer
        // may be destroyed once it is detached. Nothing after this line may touch its members.
        removeFromParentAndCleanup(true);
    } else if (protocol->getErrorCode() == ProtocolRead::kNotEnough) {
        BrennmarMainLayer::showNotEnoughPrompt(CasinoStakes::kChipItem);
    }
    return true;
}
