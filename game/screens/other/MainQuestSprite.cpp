/*
 * Draws the main quest banner and switches its end piece between a swinging arrow and a shining
 * chest. A new size makes setContentSize call build, which recreates the children and ends in
 * updateByData; that fills in the quest's text and places the arrow or the chest behind it. A
 * later refresh needs updateByData alone and reuses the same children. A touch sends the
 * completion request for the player's main quest.
 */
#include "screens/other/MainQuestSprite.h"

#include "data/quests/Quest.h"
#include "data/quests/QuestData.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/quests/ProtocolQuestComplete.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCEaseSineInOut.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCSpawn.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenText.h"
#include "screens/main/HudImages.h"

namespace {

constexpr const char* kQuestIcon = "tag_main_quest.png";
constexpr const char* kSmallChest = "tag_chest_small.png";
constexpr float kBannerFont = 0.5f;

// Left edge at x (points), vertically centred.
void placeLeftAt(CCNode* node, float x)
{
    // Only x is set below; y stays at the half height given at creation, which this vertical
    // anchor of 0.5 fits.
    node->setAnchorPoint(CCPoint(0, 0.5f));
    node->setPositionX(x);
}

}  // namespace

MainQuestSprite* MainQuestSprite::create(const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    auto* banner = new MainQuestSprite();
    banner->autorelease();
    // Must come before the sizing, because build reads the priority when it creates the menu.
    banner->setTouchPriority(touchPriority);
    // Sizing it builds it.
    coverRelativeRect(banner, relativeRect, parent);
    parent->addChild(banner);
    return banner;
}

void MainQuestSprite::setContentSize(const CCSize& size)
{
    // Compared before the base class stores the new size; afterwards the two would be equal and
    // nothing would be built. The m_building flag keeps a size change made during build from
    // starting a second one.
    const bool changed = !size.equals(getContentSize());
    MINode::setContentSize(size);
    if (changed && !m_building) build();
}

void MainQuestSprite::build()
{
    m_building = true;
    // Cleanup also stops the actions of the old children, among them the endless shine and arrow
    // loops.
    removeAllChildrenWithCleanup(true);
    loadHudImages({"title_text_bg_4.png", kQuestIcon, kSmallChest, "tag_arrow_gold_right.png", "shine_gold_small.png",
                   "bg_empty.png"});
    const float q = imageWidthRatio(kQuestIcon, 1.0f, this);
    const float k = imageWidthRatio(kSmallChest, 1.0f, this);
    MISprite::create("title_text_bg_4.png", CCRect(0.5f, 0.5f, 1, 1), this, 1);
    MISprite::create(kQuestIcon, CCRect(q / 2 + 0.15f, 0.5f, q, 1.0f), this, 1);
    // The icon is centred at q / 2 + 0.15 and q wide, so its right edge is q + 0.15, turned into
    // points here for updateByData. With q = 0.1 and a banner 400 wide this is 100.
    m_iconRight = (q + 0.15f) * getContentSize().width;
    // What is left for the text once icon and chest have their room. With q = 0.1 and k = 0.12, w
    // is 0.48 and the label runs from 0.25 to 0.73, so a chest right after it would end at 0.85.
    const float w = 0.7f - q - k;
    m_label = MILabelTTF::create("", kBannerFont, CCRect(q + 0.15f + w / 2, 0.5f, w, 1.0f), this, 1, 0, 1);
    m_label->setColor(ScreenText::kWhite);
    const float arrow = imageWidthRatio("tag_arrow_gold_right.png", 1.0f, this);
    m_arrow = MISprite::create("tag_arrow_gold_right.png", CCRect(0.5f, 0.5f, arrow, 1.0f), this, 1);
    const float shine = imageWidthRatio("shine_gold_small.png", 2.0f, this);
    m_shine = MISprite::create("shine_gold_small.png", CCRect(0.5f, 0.5f, shine, 2.0f), this, 1);
    m_chest = MISprite::create(kSmallChest, CCRect(0.5f, 0.5f, k, 1.0f), this, 1);
    // The turn takes 4 seconds, and so do the fades and pauses: 2 * (0.66 + 0.66 + 0.68). Both
    // parts of the spawn end together and the loop starts again without a wait; a change to one
    // duration needs a matching change to the others.
    m_shine->runAction(CCRepeatForever::create(CCSpawn::create(
        CCRotateBy::create(4.0f, 360), CCSequence::create(CCFadeOut::create(0.66f), CCFadeIn::create(0.66f),
                                                          CCDelayTime::create(0.68f), CCFadeOut::create(0.66f),
                                                          CCFadeIn::create(0.66f), CCDelayTime::create(0.68f), nullptr),
        nullptr)));
    // updateByData takes the shine's visibility as the sign of whether it is switched on, and
    // pauses or resumes it only on a change. Both therefore start in the off state.
    m_shine->setVisible(false);
    m_shine->pauseSchedulerAndActions();
    MIMenuItemImage* touch = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 1), this,
                                                     this, menu_selector(MainQuestSprite::onTouched));
    MIMenu* menu = MIMenu::createWithItems(getTouchPriority(), touch, nullptr);
    // At zero the menu shares the banner's coordinates, so its item covers the banner exactly.
    menu->setPosition(CCPointZero);
    addChild(menu, 2);
    m_building = false;
    // The new label is still empty and the arrow and chest sit in the middle, so a build is not
    // complete without this refresh.
    updateByData();
}

void MainQuestSprite::startArrow()
{
    // Two swings at once would add up their moves. An arrow stopped halfway is also off its place,
    // so the caller sets its position before calling this.
    m_arrow->stopAllActions();
    // The swing is half the arrow's drawn width: one 30 points wide moves 15 to the right and 15
    // back, 2 seconds each way, and ends where it began.
    const float swing = m_arrow->boundingBox().size.width / 2;
    auto* out = CCEaseSineInOut::create(CCMoveBy::create(2.0f, CCPoint(swing, 0)));
    auto* back = CCEaseSineInOut::create(CCMoveBy::create(2.0f, CCPoint(-swing, 0)));
    m_arrow->runAction(CCRepeatForever::create(CCSequence::create(out, back, nullptr)));
}

void MainQuestSprite::updateByData()
{
    MINode::updateByData();
    QuestData* main = Player::sharedPlayer()->getMainQuest();
    Quest* quest = main != nullptr ? main->getQuest() : nullptr;
    setVisible(quest != nullptr);
    // The children keep their last text and state while the banner is hidden; the next refresh
    // with a quest sets them again.
    if (quest == nullptr) return;
    const char* text = quest->getDescription();
    ScreenText::setText(m_label, text);
    // The text's width is a share of the banner's width, and 0.005 is the gap after it. With the
    // icon's edge at 100, a width of 400 and a share of 0.3, x is 100 + 400 * 0.305 = 222.
    const float x = m_iconRight + getContentSize().width * (textWidthRatio(text, kBannerFont, 1.0f, this) + 0.005f);
    if (main->isCompleted()) {
        m_arrow->stopAllActions();
        m_arrow->setVisible(false);
        m_chest->setVisible(true);
        placeLeftAt(m_chest, x);
        // The chest is now anchored at its left edge, so its middle, where the shine belongs, lies
        // half its drawn width further right.
        const float centre = x + m_chest->boundingBox().size.width / 2;
        m_shine->setPosition(CCPoint(centre, m_chest->getPositionY()));
        if (!m_shine->isVisible()) {
            m_shine->setVisible(true);
            m_shine->resumeSchedulerAndActions();
        }
    } else {
        m_chest->setVisible(false);
        m_arrow->setVisible(true);
        placeLeftAt(m_arrow, x);
        startArrow();
        if (m_shine->isVisible()) {
            m_shine->pauseSchedulerAndActions();
            m_shine->setVisible(false);
        }
    }
}

void MainQuestSprite::onTouched(CCObject*)
{
    // Only a shown banner takes a touch (a hidden one's menu refuses it), and it is shown only with
    // a main quest the data knows: the quest push and reply that change it are both followed by a
    // refresh.
    ScreenActions::send(new ProtocolQuestComplete(Player::sharedPlayer()->getMainQuest(), 0));
}
