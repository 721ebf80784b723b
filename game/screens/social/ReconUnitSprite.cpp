/*
 * Shows one troop group in a cell whose frame and labels are made once, while the picture is
 * replaced on each update. create() stores the entry and the layout choice, then init() builds the
 * fixed parts and ends in updateByData(), which setTroopEntry() calls again to reuse the cell for
 * another group.
 */
#include "screens/social/ReconUnitSprite.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/troops/Troop.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/army/TroopMarchUnit.h"

namespace {

const ccColor3B kBrown{95, 78, 60};
constexpr float kFont = 0.25f;

}  // namespace

ReconUnitSprite::ReconUnitSprite() = default;

ReconUnitSprite::~ReconUnitSprite() = default;

ReconUnitSprite* ReconUnitSprite::create(TroopMarchUnit* entry, bool showOwner, const CCRect& rect, CCNode* parent)
{
    auto* cell = new ReconUnitSprite();
    cell->m_entry = entry;
    cell->m_showOwner = showOwner;
    // Sized and added before init(), which measures images against the cell. The autorelease comes
    // last and gives up the reference from new, leaving the cell to its parent.
    coverRelativeRect(cell, rect, parent);
    parent->addChild(cell);
    cell->init();
    cell->autorelease();
    return cell;
}

bool ReconUnitSprite::init()
{
    const float w = imageWidthRatio("frame_quality_0.png", 1.0f, this);
    m_frame = MISprite::create("frame_quality_0.png", CCRect(w / 2, 0.5f, w, 1.0f), this, 0);
    addChild(m_frame, 1);
    // The text takes what the frame leaves after a gap of 0.02: with w 0.3, t is 0.68 and x is
    // 0.66, so the labels run from 0.32 to 1.
    const float t = 1 - w - 0.02f;
    const float x = w + 0.02f + t / 2;
    // With an owner the two labels take half the height each; without one the count is centred
    // alone and m_ownerLabel stays null, which the other methods test for.
    if (m_showOwner) {
        m_ownerLabel = MILabelTTF::create("", kFont, CCRect(x, 0.25f, t, 0.5f), this, 1, 0, 1);
        m_ownerLabel->setColor(kBrown);
        m_countLabel = MILabelTTF::create("", kFont, CCRect(x, 0.75f, t, 0.5f), this, 1, 0, 1);
    } else {
        m_countLabel = MILabelTTF::create("", kFont, CCRect(x, 0.5f, t, 0.5f), this, 1, 0, 1);
    }
    m_countLabel->setColor(kBrown);
    updateByData();
    return true;
}

void ReconUnitSprite::updateByData()
{
    MINode::updateByData();
    // Removed before the entry is looked at, so an emptied cell or an unknown troop doesn't keep
    // the last group's picture.
    if (m_picture != nullptr) {
        m_picture->removeFromParentAndCleanup(true);
        m_picture = nullptr;
    }
    const bool shown = m_entry != nullptr;
    m_frame->setVisible(shown);
    m_countLabel->setVisible(shown);
    if (m_ownerLabel != nullptr) m_ownerLabel->setVisible(shown);
    if (!shown) return;

    // A troop the server names and the data lacks leaves the frame empty.
    if (Troop* troop = m_entry->getTroop()) {
        const char* image = troop->getImage()->getCString();
        const float p = imageWidthRatio(image, 1.0f, this);
        m_picture = MISprite::create(image, CCRect(p / 2, 0.5f, p, 1.0f), this, 1);
    }
    if (m_ownerLabel != nullptr) {
        CCString* owner = m_entry->getOwnerName();
        // A missing name clears the line, which may still hold the previous entry's owner.
        m_ownerLabel->setString(owner != nullptr ? owner->getCString() : "");
    }
    m_countLabel->setString(safeFormat("%s:%d", getString("size"), m_entry->getCount()).c_str());
}

void ReconUnitSprite::setTroopEntry(TroopMarchUnit* entry)
{
    m_entry = entry;
    updateByData();
}

// The colour outlasts a change of entry, because updateByData() sets only text and visibility.
// Call it after init(), which makes the count label in both layouts.
void ReconUnitSprite::setTextColor(const ccColor3B& colour)
{
    if (m_ownerLabel != nullptr) m_ownerLabel->setColor(colour);
    m_countLabel->setColor(colour);
}
