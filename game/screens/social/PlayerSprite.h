#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class HeroFaceSprite;
class MILabelAtlas;
class MILabelTTF;
class MISprite;
class Player;

// A small card of one player: the hero portrait with the hero level, the name, a VIP tag with
// the VIP level when the player has one, and a line naming the alliance. Hidden without a player.
class PlayerSprite : public MINode
{
public:
    PlayerSprite();
    ~PlayerSprite() override;

    // The rectangle is in fractions of the parent; the player may be null. Added to the parent.
    // Autoreleased.
    static PlayerSprite* create(Player* player, const CCRect& rect, int touchPriority, CCNode* parent);

    virtual bool init();
    // Rebuilds the contents from the current player.
    void refresh();
    void updateByData() override;

    virtual Player* getPlayer() { return m_player; }
    // Null hides the card.
    virtual void setPlayer(Player* player);

    HeroFaceSprite* getFace() const { return m_face; }
    MILabelTTF* getLevelLabel() const { return m_levelLabel; }
    MILabelTTF* getNameLabel() const { return m_nameLabel; }
    MISprite* getVipTag() const { return m_vipTag; }
    MILabelAtlas* getVipLabel() const { return m_vipLabel; }
    MILabelTTF* getAllianceLabel() const { return m_allianceLabel; }

private:
    Retained<Player> m_player;
    float m_leftMargin = 0;
    Retained<HeroFaceSprite> m_face;
    Retained<MILabelTTF> m_levelLabel;
    Retained<MILabelTTF> m_nameLabel;
    Retained<MISprite> m_vipTag;
    Retained<MILabelAtlas> m_vipLabel;
    Retained<MILabelTTF> m_allianceLabel;
};
