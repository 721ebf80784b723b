/*
 * Shows a won fight: hero level, experience, loot, up to three spinning stars and a continue
 * button. The experience and the mode come in through create(), while the level, the loot and the
 * mode 1 star count are read from the shared player and fight data when show() runs. That data
 * must therefore be up to date before the popup opens. The mode decides both how many stars appear
 * and what the continue button does.
 */
#include "screens/combat/LevelCombatResultWinPopupLayer.h"

#include <algorithm>

#include "core/audio/SimpleAudioEngine.h"
#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "model/rewards/Reward.h"
#include "model/Hero.h"
#include "model/campaign/LevelCombatData.h"
#include "model/Player.h"
#include "model/rewards/Reward.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "scene/actions/CCScaleTo.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCShow.h"
#include "scene/actions/CCSpawn.h"
#include "screens/combat/LevelCombatSound.h"
#include "screens/common/ScreenTags.h"
#include "screens/common/TextOf.h"

LevelCombatResultWinPopupLayer::LevelCombatResultWinPopupLayer(int32_t mode, int64_t experience)
    : m_mode(mode), m_experience(experience)
{
    for (const char* image : {"bg_text_21.png", "shine_gold.png", "tag_star_light_large.png"}) addImageResource(image, false);
    for (const char* effect : {"victory.mp3", "star.mp3"}) addEffectResource(effect, false);
}

LevelCombatResultWinPopupLayer* LevelCombatResultWinPopupLayer::create(int32_t mode, int64_t experience)
{
    auto* popup = new LevelCombatResultWinPopupLayer(mode, experience);
    popup->autorelease();
    return popup;
}

int32_t LevelCombatResultWinPopupLayer::starsShown(int32_t mode)
{
    // Mode 2 doesn't look at the fight's star count at all.
    if (mode == 2) return 3;
    if (mode != 1) return 0;
    // The clamp also protects show(), which uses the star's number as an index into a table of
    // three heights.
    return std::clamp(LevelCombatData::sharedLevelCombatData()->getStarCount(), 0, 3);
}

bool LevelCombatResultWinPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    // These are the widths that keep each picture's proportions at the height given. The backing's
    // width b also sizes the text boxes and sets where the loot row starts.
    const float b = imageWidthRatio("bg_text_21.png", 0.12f, this);
    const float x = imageWidthRatio("tag_exp.png", 0.12923f, this);
    const float r = imageWidthRatio("frame_quality_0.png", 0.16f, this);
    const float w = imageWidthRatio("bg_button_0.png", 0.12f, this);
    const float g = imageWidthRatio("tag_star_light_large.png", 0.1f, this);
    const float s = imageWidthRatio("shine_gold.png", 0.75f, this);
    MISprite::create("bg_text_21.png", CCRect(0.5f, 0.65f, b, 0.12f), this, 1);
    const int level = Player::sharedPlayer()->getHero()->getLevel();
    MILabelTTF::create(safeFormat("LV: %d", level).c_str(), 0.036f, CCRect(0.5f, 0.65f, 0.8f * b, 0.12f), this, 1, 0, 1)
        ->setColor(ccColor3B{171, 69, 1});
    // The icon's left edge sits on the middle of the popup: its centre is half its width to the
    // right of 0.5.
    MISprite::create("tag_exp.png", CCRect(0.5f + x / 2, 0.65f, x, 0.12923f), this, 1);
    // The experience starts at the icon's right edge.
    MILabelTTF::create(safeFormat(" +%lld", static_cast<long long>(m_experience)).c_str(), 0.036f,
                       CCRect(x + 0.5f + 0.4f * b, 0.65f, 0.8f * b, 0.12f), this, 1, 0, 1)
        ->setColor(ccColor3B{171, 69, 1});
    // A fight played here, or the one the server's run has installed.
    CCArray* loot = LevelCombatData::sharedLevelCombatData()->getLoot();
    for (unsigned int i = 0; i < loot->count(); ++i) {
        auto* reward = static_cast<Reward*>(loot->objectAtIndex(i));
        // The first frame's left edge lines up with the backing's left edge, and each further one
        // is 1.1 frame widths along. With b = 0.6 and r = 0.1 the centres are 0.25, 0.36 and 0.47.
        // The row neither wraps nor shrinks, however many rewards there are.
        const float centre = 0.5f - b / 2 + r / 2 + static_cast<float>(i) * 1.1f * r;
        RewardSprite::create(reward, CCRect(centre, 0.5f, r, 0.16f), getTouchPriority(), this, nullptr, nullptr);
        MILabelTTF::create(textOf(reward->getAmountText()), 0.0416f, CCRect(centre, 0.378f, 0.8f * b, 0.064f), this, 1, 1, 1);
    }
    ButtonLabelTTF::create("bg_button_0.png", "bg_button_0.png", getString("continue"), CCRect(0.5f, 0.276f, w, 0.12f),
                           getTouchPriority(), this, this, menu_selector(LevelCombatResultWinPopupLayer::onContinueClicked))
        ->setTextColor(ccColor3B{255, 204, 17});
    MILabelTTF::create(getString("three_star_clear_tip"), 0.036f, CCRect(0.5f, 0.146f, 1.0f, 0.12f), this, 1, 1, 1);
    MISprite::create("shine_gold.png", CCRect(0.5f, 0.82f, s, 0.75f), this, 1)
        ->runAction(CCRepeatForever::create(CCRotateBy::create(10, 360)));
    const int32_t stars = starsShown(m_mode);
    // The middle star stands slightly higher than its neighbours.
    static const float kStarY[] = {0.80f, 0.82f, 0.80f};
    // Places fill from the left: i - 1 gives offsets of -1.5, 0 and 1.5 star widths, so a single
    // star stands on the left and not in the middle.
    for (int32_t i = 0; i < stars; ++i) {
        MISprite* star = MISprite::create("tag_star_light_large.png",
                                          CCRect(0.5f + static_cast<float>(i - 1) * 1.5f * g, kStarY[i], g, 0.1f), this, 3);
        // The scale left by create() is the star's resting size and must be read before it is
        // overwritten. The animation's targets are multiples of it.
        const float scale = star->getScale();
        star->setScale(scale / 100);
        // Hidden until its delay has passed, otherwise the shrunken star would be seen as a speck
        // while it waits.
        star->setVisible(false);
        // Star i waits i * 0.5 seconds, then spins once while it grows to double size and settles
        // back, a quarter second each. A star takes 0.5 seconds, so each lands as the next starts,
        // and its sound comes on landing: at 0.5, 1.0 and 1.5 seconds.
        star->runAction(CCSequence::create(
            CCDelayTime::create(static_cast<float>(i) * 0.5f), CCShow::create(),
            CCSpawn::createWithTwoActions(CCRotateBy::create(0.5f, 360),
                                          CCSequence::createWithTwoActions(CCScaleTo::create(0.25f, scale * 2),
                                                                           CCScaleTo::create(0.25f, scale))),
            LevelCombatSound::action("star.mp3"), nullptr));
    }
    SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
    MI::sharedMI()->playEffect("victory.mp3", false);
    return true;
}

void LevelCombatResultWinPopupLayer::onContinueClicked(CCObject*)
{
    if (m_mode == 2) {
        onCloseButton();
    } else if (m_mode == 1) {
        // The scene is told the same thing as if its own leave prompt had been answered, so
        // leaving stays in one place.
        MIMainLayer::getCurrentMainLayer()->handleMessageResult(1001, ScreenTag::kLevelCombatLeavePrompt, nullptr);
    }
}

bool LevelCombatResultWinPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    // Replies go to its children only; the scene below answers its own.
    return MILayer::handleNetworkResult(protocol);
}
