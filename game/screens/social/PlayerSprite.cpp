/*
 * Lays out a player card once in init() and fills it in refresh(), which also runs on
 * updateByData() and setPlayer(). The labels and the VIP tag are kept and changed in place, while
 * the portrait is thrown away and made anew on each refresh with a player. m_leftMargin, worked
 * out in init(), ties the two steps together: the later portraits are placed by it.
 */
#include "screens/social/PlayerSprite.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/VIP.h"
#include "data/VIPCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/common/ScreenPlacing.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"

PlayerSprite::PlayerSprite() = default;

PlayerSprite::~PlayerSprite() = default;

PlayerSprite* PlayerSprite::create(Player* player, const CCRect& rect, int touchPriority, CCNode* parent)
{
    auto* card = new PlayerSprite();
    // Stored before the card is handed on, because init() ends in refresh(), which reads the
    // player.
    card->m_player = player;
    return ScreenPlacing::add(card, rect, touchPriority, parent);
}

bool PlayerSprite::init()
{
    const float f = imageWidthRatio("frame_face.png", 0.8f, this);
    const float b9 = imageWidthRatio("bg_text_9.png", 0.4f, this);
    const float b13 = imageWidthRatio("bg_text_13.png", 0.32f, this);
    const float v = imageWidthRatio("tag_vip.png", 0.256f, this);
    // Centres portrait, gap, half the level box and the name strip as one group. With f 0.2, b9
    // 0.1 and b13 0.4 the group is 0.67 wide and the margin 0.165; l is then 0.435 and the strip
    // ends at 0.835, leaving 0.165 on the right too.
    m_leftMargin = (1 - f - 0.02f - b9 / 2 - b13) / 2;

    const float l = m_leftMargin + f + 0.02f + b9 / 2;
    // Made before the level box, which covers its left end: the strip starts at the box's centre.
    MISprite::create("bg_text_13.png", CCRect(l + b13 / 2, 0.7f, b13, 0.32f), this, 1);
    MISprite::create("bg_text_9.png", CCRect(l, 0.7f, b9, 0.4f), this, 1);
    m_levelLabel = MILabelTTF::createWithNumber(0, 0.2f, CCRect(l, 0.7f, b9, 0.4f), this, 3, 1, 1, 1);

    const float n = l + b9 / 2 + 0.03f;
    // As wide as its text, its left edge at n: a refresh keeps that edge where it is.
    m_nameLabel = MILabelTTF::create("", 0.192f, CCRect(n, 0.7f, 0, 0.32f), this, 1, 0, 1);
    m_nameLabel->enableShadow();

    m_vipTag = MISprite::create("tag_vip.png", CCRect(n, 0.7f, v, 0.256f), this, 1);
    m_vipTag->setVisible(false);
    // Set just before the digits are made, since setCharMap acts on the class and not on one
    // label.
    MILabelAtlas::setCharMap("char_map_red.png", 34, 52, '0');
    m_vipLabel = MILabelAtlas::createWithNumber(99, CCRect(n, 0.7f, 0, 0.256f), this, 3, 1, 1, 1);
    const CCPoint at = m_vipLabel->getPosition();
    m_vipLabel->setPosition(CCPoint(at.x + m_vipLabel->boundingBox().size.width / 2, at.y));
    m_vipLabel->setVisible(false);

    // Centred half its width right of n, so its left-aligned text starts level with the name.
    m_allianceLabel = MILabelTTF::create("", 0.2f, CCRect(n + b13 / 2, 0.3f, b13, 0.4f), this, 1, 0, 1);
    m_allianceLabel->setColor(ccColor3B{242, 192, 112});

    // Needs every label and the VIP tag above to exist, as refresh() uses them untested.
    refresh();
    return true;
}

void PlayerSprite::updateByData()
{
    MINode::updateByData();
    refresh();
}

void PlayerSprite::refresh()
{
    // Only hides the card: the old contents stay as they were until a refresh with a player
    // replaces them.
    if (m_player == nullptr) {
        setVisible(false);
        return;
    }
    setVisible(true);
    const VIP* vip = VIPCache::sharedVIPCache()->getVIPForGoldCharged(m_player->getGoldCharged());

    // The old portrait has to leave the card first, or portraits would pile up with each refresh.
    if (m_face != nullptr) {
        m_face->removeFromParentAndCleanup(true);
        m_face = nullptr;
    }
    // A little smaller than the 0.8 that init() reserved, so the portrait stays inside its space
    // from the left margin on.
    const float p = imageWidthRatio("frame_face.png", 0.76f, this);
    m_face = HeroFaceSprite::create(m_player->getHero(), CCRect(m_leftMargin + p / 2, 0.5f, p, 0.76f),
                                    getTouchPriority(), this, nullptr, nullptr, nullptr);

    // A player shown here must have a hero, as the level is read straight through it.
    m_levelLabel->setNumber(m_player->getHero()->getLevel());
    ScreenText::setTextKeepingLeftEdge(m_nameLabel, textOf(m_player->getName()));

    // Read only after the name is set, since the edge moves with the text.
    const float right = m_nameLabel->boundingBox().getMaxX();
    m_vipTag->setVisible(vip != nullptr);
    m_vipLabel->setVisible(vip != nullptr);
    if (vip != nullptr) {
        const float tagWidth = m_vipTag->boundingBox().size.width;
        m_vipTag->setPositionX(right + tagWidth / 2);
        // Set before the width is read below. With right at 200, a tag 30 wide and digits 20 wide,
        // the tag is centred at 215 and the digits at 240.
        m_vipLabel->setNumber(vip->getLevel());
        m_vipLabel->setPosition(
            CCPoint(right + tagWidth + m_vipLabel->boundingBox().size.width / 2, m_vipLabel->getPosition().y));
    }

    ScreenText::setText(m_allianceLabel, safeFormat("%s:%s", getString("alliance"), textOf(m_player->getAllianceName())));
}

void PlayerSprite::setPlayer(Player* player)
{
    m_player = player;
    refresh();
}
