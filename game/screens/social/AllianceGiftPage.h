/*
 * Declares a pane that keeps its alliance and the widgets whose content changes later. The widgets
 * are made in build, so setGifts and updateByData rely on build having got that far.
 */
#pragma once

#include "core/math/CCGeometry.h"
#include "screens/social/AlliancePane.h"
#include "screens/common/Retained.h"

class Alliance;
class AllianceGiftTableView;
class CCArray;
class MILabelTTF;
class MIProgressTimerEx;

// The gift page of the alliance popup: the gift list over the gift box's level and experience.
class AllianceGiftPage : public AlliancePane
{
public:
    ~AllianceGiftPage() override;
    static AllianceGiftPage* create(Alliance* alliance, const CCRect& relativeRect, int touchPriority, CCNode* parent);

    virtual void setGifts(CCArray* gifts);
    virtual AllianceGiftTableView* getTable() const { return m_table; }
    void updateByData() override;

    MILabelTTF* getLevelLabel() const { return m_levelLabel; }
    MIProgressTimerEx* getBar() const { return m_bar; }
    MILabelTTF* getExpLabel() const { return m_expLabel; }

private:
    explicit AllianceGiftPage(Alliance* alliance);
    void build() override;

    // build hands the same alliance to the table, so the claims sent from there and the level
    // shown here belong together.
    Retained<Alliance> m_alliance;
    Retained<AllianceGiftTableView> m_table;
    Retained<MILabelTTF> m_levelLabel;
    Retained<MIProgressTimerEx> m_bar;
    Retained<MILabelTTF> m_expLabel;
};
