#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class Alliance;
class MILabelTTF;
class MISprite;

// One alliance of the join list or of a search: portrait, level, name with its member count,
// leader and recruitment, with buttons to join and to write to the leader.
class AllianceSprite : public MINode
{
public:
    ~AllianceSprite() override;
    // The touch rectangle (world points) limits the buttons; a zero rectangle does not. Added to
    // the parent. Autoreleased.
    static AllianceSprite* create(Alliance* alliance, const CCRect& rect, const CCRect& touchRect, int touchPriority,
                                  CCNode* parent);

    virtual Alliance* getAlliance() const { return m_alliance; }
    virtual void setAlliance(Alliance* alliance);
    void updateByData() override;

    void onJoin(CCObject* sender);
    void onMail(CCObject* sender);

    MILabelTTF* getNameLabel() const { return m_nameLabel; }
    MILabelTTF* getLeaderLabel() const { return m_leaderLabel; }
    MILabelTTF* getRecruitLabel() const { return m_recruitLabel; }

private:
    AllianceSprite() = default;
    void build(const CCRect& touchRect);

    Retained<Alliance> m_alliance;
    Retained<MISprite> m_portrait;
    Retained<MILabelTTF> m_levelLabel;
    Retained<MILabelTTF> m_nameLabel;
    Retained<MILabelTTF> m_leaderLabel;
    Retained<MILabelTTF> m_recruitLabel;
};
