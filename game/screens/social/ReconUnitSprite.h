#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"
#include "screens/common/TroopCell.h"

class MILabelTTF;
class MISprite;
class TroopMarchUnit;

// One group of troops: the troop's picture in a quality frame, optionally the owner's name, and
// the count. Shows only its empty background without a group.
class ReconUnitSprite : public MINode, public TroopCell
{
public:
    ReconUnitSprite();
    ~ReconUnitSprite() override;

    // The rectangle is in fractions of the parent; the entry may be null. Added to the parent.
    // Autoreleased.
    static ReconUnitSprite* create(TroopMarchUnit* entry, bool showOwner, const CCRect& rect, CCNode* parent);

    virtual bool init();
    void updateByData() override;

    TroopMarchUnit* getTroopEntry() const { return m_entry; }
    // Null empties the cell.
    void setTroopEntry(TroopMarchUnit* entry) override;
    void setTextColor(const ccColor3B& colour) override;

    MISprite* getFrame() const { return m_frame; }
    MISprite* getPicture() const { return m_picture; }
    MILabelTTF* getOwnerLabel() const { return m_ownerLabel; }
    MILabelTTF* getCountLabel() const { return m_countLabel; }

private:
    Retained<TroopMarchUnit> m_entry;
    bool m_showOwner = false;
    Retained<MISprite> m_frame;
    Retained<MISprite> m_picture;
    Retained<MILabelTTF> m_ownerLabel;
    Retained<MILabelTTF> m_countLabel;
};
