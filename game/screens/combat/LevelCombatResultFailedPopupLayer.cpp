/*
 * Builds the defeat popup and turns its four buttons into a single way out. show() lays out the
 * glow, the title, three advice columns and the close button, then swaps the background music for
 * the defeat sound. The button handlers differ in the pair of numbers they hand to leaveFor(),
 * which does the actual leaving. There the fight's mode decides between a request that sends the
 * army home, a message to the combat scene and a direct change to the city.
 */
#include "screens/combat/LevelCombatResultFailedPopupLayer.h"

#include "core/audio/SimpleAudioEngine.h"
#include "data/StringResCache.h"
#include "data/features/FeatureUnlockCache.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/campaign/LevelCombatData.h"
#include "protocol/army/ProtocolArmyReturn.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/combat/LevelCombatPictures.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

LevelCombatResultFailedPopupLayer::LevelCombatResultFailedPopupLayer(int32_t mode) : m_mode(mode)
{
    // The same tag is passed to the feature tip check at the end of show(), so changing it also
    // changes what that check asks about.
    setTag(kTag);
    for (const char* image : {"tag_victory.png", "tag_defeat.png", "shine_purple.png"}) addImageResource(image, false);
    addEffectResource("defeat.mp3", false);
}

LevelCombatResultFailedPopupLayer* LevelCombatResultFailedPopupLayer::create(int32_t mode)
{
    auto* popup = new LevelCombatResultFailedPopupLayer(mode);
    popup->autorelease();
    return popup;
}

bool LevelCombatResultFailedPopupLayer::show(int argument)
{
    // When the base layer declines to open, nothing is built, the music keeps playing and no tip
    // is asked for.
    if (!BrennmarPopupLayer::show(argument)) return false;
    // The title as high as the victory's would be, in the proportion of the two pictures' pixel
    // heights; without a victory picture to measure by, at the victory's height.
    using LevelCombatPictures::pixelHeightOf;
    const float victoryPixels = pixelHeightOf("tag_victory.png");
    // With a victory picture 200 pixels high and a defeat picture of 160, a is 0.3 * 160 / 200 =
    // 0.24. The title's centre then lies at 0.9 - 0.12 = 0.78, which keeps its top edge at 0.9
    // whatever its height.
    const float a = victoryPixels > 0 ? 0.3f * pixelHeightOf("tag_defeat.png") / victoryPixels : 0.3f;
    const float shine = imageWidthRatio("shine_purple.png", 0.75f, this);
    // The glow is decoration, so the popup still opens without it if the sprite can't be made. One
    // full turn takes ten seconds.
    if (MISprite* glow = MISprite::create("shine_purple.png", CCRect(0.5f, 1.0f, shine, 0.75f), this, 1))
        glow->runAction(CCRepeatForever::create(CCRotateBy::create(10, 360)));
    MISprite::create("tag_defeat.png", CCRect(0.5f, 0.9f - a / 2, imageWidthRatio("tag_defeat.png", a, this), a), this, 1);
    struct Advice {
        float x;
        const char* title;
        const char* tip;
        SEL_MenuHandler action;
    };
    const Advice advice[] = {
        {0.23f, "train_army", "train_army_tip", menu_selector(LevelCombatResultFailedPopupLayer::onTrainArmyClicked)},
        {0.5f, "research_technology", "research_technology_tip",
         menu_selector(LevelCombatResultFailedPopupLayer::onResearchClicked)},
        {0.77f, "forge_new_gear", "forge_new_gear_tip", menu_selector(LevelCombatResultFailedPopupLayer::onForgeClicked)},
    };
    const float bw = imageWidthRatio("bg_button_7.png", 0.1f, this);
    // Each column is placed by its x alone: panel, button and tip share that centre, so a further
    // advice needs just a row in the table and room across the width.
    for (const Advice& column : advice) {
        MIScale9Sprite::create("bg_text_20.png", CCRect(column.x, 0.4f, 0.26f, 0.5f), CCRect(78, 114, 38, 33), this, 1);
        ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString(column.title),
                               CCRect(column.x, 0.575f, bw, 0.1f), getTouchPriority(), this, this, column.action)
            ->setTextColor(ccColor3B{255, 255, 255});
        MILabelTTF::create(getString(column.tip), 0.0378f, CCRect(column.x, 0.3325f, 0.182f, 0.315f), this, 1, 1, 0)
            ->setColor(ccColor3B{223, 204, 190});
    }
    const float l = imageWidthRatio("button_close.png", 0.12f, this);
    // Half its own width in from 1 puts the button's right edge on the popup's right edge: a width
    // of 0.08 gives a centre of 0.96.
    MIMenuItemImage* close = MIMenuItemImage::create("button_close.png", "button_close.png", CCRect(1 - l / 2, 0.94f, l, 0.12f),
                                                     this, this, menu_selector(LevelCombatResultFailedPopupLayer::onCloseClicked));
    // The closing nullptr ends the variable argument list and must stay last.
    addMenuWithItems(this, getTouchPriority(), close, nullptr);
    SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
    MI::sharedMI()->playEffect("defeat.mp3", false);
    if (FeatureUnlockCache::sharedFeatureUnlockCache()->shouldShowTip(kTag, -1, 200008))
        ScreenSeams::showFeatureTip(200008);
    return true;
}

bool LevelCombatResultFailedPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    return MILayer::handleNetworkResult(protocol);
}

// A negative kind means plain closing. Any other kind is combined with value into an enter action,
// which tells the city what to open on arrival.
void LevelCombatResultFailedPopupLayer::leaveFor(int32_t kind, int32_t value)
{
    // One way out, one request, however often the buttons are pressed.
    if (m_left) return;
    // Set before anything is sent, so a second press finds it already true. It isn't reset here,
    // so the popup can't be used to leave twice.
    m_left = true;
    LevelCombatData* fight = LevelCombatData::sharedLevelCombatData();
    auto* scene = static_cast<LevelCombatMainLayer*>(MIMainLayer::getCurrentMainLayer());
    const int32_t mode = fight->getMode();
    if (kind < 0) {
        // In mode 1 the army has to travel back, which takes a request. In the other modes the
        // scene gets the message it would get from its own leave prompt.
        if (mode == 1)
            ScreenActions::send(new ProtocolArmyReturn(fight->getArmy()));
        else
            scene->handleMessageResult(1001, LevelCombatMainLayer::kLeaveTag, nullptr);
        return;
    }
    const int32_t enter = ScreenNames::enterActionValue(kind, value);
    // A lair fight (mode 1) always has its army.
    if (mode == 1) {
        // The target is cleared and the enter action stored before the request goes out, so both
        // are in place by the time a reply is handled.
        fight->setTarget(nullptr);
        scene->setCityEnterAction(enter);
        ScreenActions::send(new ProtocolArmyReturn(fight->getArmy()));
    } else {
        // No army return is requested here, so the city can replace the scene at once.
        ScreenSeams::replaceMainLayer(ScreenNames::kMyCityMainLayer, enter);
    }
}

void LevelCombatResultFailedPopupLayer::onTrainArmyClicked(CCObject*)
{
    leaveFor(0, 9);
}

void LevelCombatResultFailedPopupLayer::onResearchClicked(CCObject*)
{
    leaveFor(0, 7);
}

void LevelCombatResultFailedPopupLayer::onForgeClicked(CCObject*)
{
    leaveFor(1, 0);
}

void LevelCombatResultFailedPopupLayer::onCloseClicked(CCObject*)
{
    leaveFor(-1, 0);
}
