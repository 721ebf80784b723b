/*
 * Shows one alliance as a row and keeps its texts and portrait in step with the alliance it holds.
 * create() places the node and calls build(), which lays out the frame, the empty labels and the
 * buttons and ends in updateByData(), where the alliance's values are written. setAlliance() runs
 * the same refresh, so a table cell can pass one node from alliance to alliance. The button
 * handlers use the alliance held at the moment of the press.
 */
#include "screens/social/AllianceSprite.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "protocol/alliance/ProtocolAllianceJoin.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TextOf.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/AllianceScreenParts.h"

using namespace AllianceScreenParts;

// Defaulted here because the header just declares Alliance, MISprite and MILabelTTF, and
// destroying the Retained members needs the complete classes.
AllianceSprite::~AllianceSprite() = default;

AllianceSprite* AllianceSprite::create(Alliance* alliance, const CCRect& rect, const CCRect& touchRect,
                                       int touchPriority, CCNode* parent)
{
    auto* entry = new AllianceSprite();
    entry->m_alliance = alliance;
    coverRelativeRect(entry, rect, parent);
    // Has to come before build(), which passes getTouchPriority() on to both buttons.
    entry->setTouchPriority(touchPriority);
    parent->addChild(entry);
    entry->build(touchRect);
    entry->autorelease();
    return entry;
}

void AllianceSprite::build(const CCRect& touchRect)
{
    rowBackground(this);
    const float fw = imageWidthRatio("frame_alliance.png", 0.9025f, this);
    // Above the portrait, which each refresh replaces.
    addChild(MISprite::create("frame_alliance.png", CCRect(fw / 2 + 0.01f, 0.5f, fw, 0.9025f), this, 0), 1);
    const float x = fw + 0.03f;
    const float b9 = imageWidthRatio("bg_text_9.png", 0.38f, this);
    const float b1 = imageWidthRatio("bg_text_1.png", 0.304f, this);
    // The wide plate's left edge is at x + b9 / 2, the middle of the level plate. The level plate
    // is made after it and so covers that end.
    MISprite::create("bg_text_1.png", CCRect(x + b9 / 2 + b1 / 2, 0.69f, b1, 0.304f), this, 1);
    MISprite::create("bg_text_9.png", CCRect(x + b9 / 2, 0.69f, b9, 0.38f), this, 1);
    m_levelLabel = MILabelTTF::createWithNumber(0, 0.19f, CCRect(x + b9 / 2, 0.69f, b9, 0.38f), this, 3, 1, 1, 1);
    const float n = x + b9 + 0.01f;
    m_nameLabel = label("", 0.2128f, CCRect(n + (0.99f - n) / 2, 0.69f, 0.99f - n, 0.304f), this, 0, kWhite, true);
    m_leaderLabel = label("", 0.2128f, CCRect(0.49f, 0.69f, 1.0f, 0.304f), this, 2, kBrown);
    const float b = imageWidthRatio("bg_button_2.png", 0.5168f, this);
    // Up to the mail button.
    const float recruitRight = 0.97f - 2 * b;
    m_recruitLabel = label("", 0.2128f, CCRect((n + recruitRight) / 2, 0.30715f, recruitRight - n, 0.304f), this, 0, kGreen);

    // The buttons are placed from the right edge with gaps of 0.01. With b = 0.2, join covers 0.79
    // to 0.99, mail covers 0.58 to 0.78, and the recruitment text ends at 0.57.
    ButtonLabelTTF* join = button("bg_button_2.png", "join", CCRect(0.99f - b / 2, 0.30715f, b, 0.5168f),
                                  getTouchPriority(), this, this, menu_selector(AllianceSprite::onJoin), kGold);
    ButtonLabelTTF* mail = button("bg_button_2.png", "mail", CCRect(0.98f - 1.5f * b, 0.30715f, b, 0.5168f),
                                  getTouchPriority(), this, this, menu_selector(AllianceSprite::onMail), kGold);
    // Entries scrolled out of the list keep their buttons from being pressed; a zero rectangle
    // leaves them free.
    for (ButtonLabelTTF* one : {join, mail}) {
        if (touchRect.size.width > 0) one->getMenu()->setTouchRect(touchRect);
    }
    updateByData();
}

void AllianceSprite::setAlliance(Alliance* alliance)
{
    m_alliance = alliance;
    updateByData();
}

void AllianceSprite::updateByData()
{
    MINode::updateByData();
    Alliance* alliance = m_alliance;
    setVisible(alliance != nullptr);
    // A null alliance hides the entry and leaves the old texts and portrait in place. They are not
    // seen, and the next alliance overwrites them before this method returns.
    if (alliance == nullptr) return;
    // The picture's name depends on the portrait id, so the sprite is made anew. Without the
    // removal the old portraits would pile up as children.
    if (m_portrait != nullptr) m_portrait->removeFromParentAndCleanup(true);
    const float fw = imageWidthRatio("frame_alliance.png", 0.9025f, this);
    m_portrait = MISprite::create(safeFormat("face_alliance_%d.png", alliance->getPortraitId()).c_str(),
                                  CCRect(fw / 2 + 0.01f, 0.5f, fw, 0.9025f), this, 1);
    m_levelLabel->setNumber(alliance->getLevel());
    m_nameLabel->setString(safeFormat("%s %s(%d/%d)", textOf(alliance->getName()), getString("member"),
                                      alliance->getMemberCount(), alliance->getMemberCapacity())
                               .c_str());
    Player* leader = alliance->getLeader();
    // The formatted string is a temporary that lives to the end of this statement. Its c_str() is
    // good during the setString() call but would dangle if kept in a variable.
    m_leaderLabel->setString(leader != nullptr ? safeFormat("%s:%s", getString("leader"), textOf(leader->getName())).c_str()
                                               : getString("none"));
    m_recruitLabel->setString(
        alliance->getRecruitmentType() != 0
            ? getString("apply_recruitment")
            : safeFormat("%s%lld", getString("recruitment_factor"), static_cast<long long>(alliance->getRecruitmentFactor()))
                  .c_str());
}

void AllianceSprite::onJoin(CCObject*)
{
    // Without an alliance the entry is hidden, its buttons with it.
    ScreenActions::send(new ProtocolAllianceJoin(m_alliance->getId()));
}

void AllianceSprite::onMail(CCObject*)
{
    Player* leader = m_alliance->getLeader();
    if (leader != nullptr) ScreenSeams::showPopup(ScreenNames::kMailWritePopupLayer, 0, leader);
}
