/*
 * Lists players as table rows whose two buttons send an answer for the player of that row.
 * createCellItems builds a cell without any player in it and tags the parts; fillCell finds them
 * again by tag and writes one player into them. It also hangs the player on both menu items, from
 * which decide takes it back when a button is pressed.
 */
#include "screens/social/AllianceApplicationPage.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "protocol/alliance/ProtocolAllianceAcceptMember.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"
#include "screens/social/AllianceScreenParts.h"

using namespace AllianceScreenParts;

namespace {

constexpr PlayerRowTags kApplicantTags{AllianceApplicationPage::kFaceTag, AllianceApplicationPage::kLevelTag,
                                       AllianceApplicationPage::kNameTag, AllianceApplicationPage::kVipTag,
                                       AllianceApplicationPage::kVipDigitsTag};

}  // namespace

AllianceApplicationPage::AllianceApplicationPage(Alliance* alliance) : m_alliance(alliance) {}

AllianceApplicationPage::~AllianceApplicationPage() = default;

AllianceApplicationPage* AllianceApplicationPage::create(Alliance* alliance, const CCRect& relativeRect,
                                                         float visibleRows, int touchPriority, CCNode* parent)
{
    return place(new AllianceApplicationPage(alliance), relativeRect, visibleRows, touchPriority, parent);
}

void AllianceApplicationPage::createCellItems(CCTableViewCell* cell, CCArray*)
{
    m_nameLeft = createPlayerRow(cell, kApplicantTags, 0.01f);
    // The power label runs from n to the right edge of the cell: n = 0.3 gives a width of 0.7
    // centred at 0.65.
    const float n = m_nameLeft;
    if (MILabelTTF* power = label("", 0.19f, CCRect(n + (1 - n) / 2, 0.31f, 1 - n, 0.304f), cell, 0, kGreen))
        power->setTag(kPowerTag);
    const float b = imageWidthRatio("bg_button_7.png", 0.456f, cell);
    // Placed by their centres from the right edge: with b = 0.2, decline sits at 0.89 and accept
    // at 0.68, which leaves 0.01 between them.
    const struct
    {
        const char* key;
        float x;
        int tag;
        SEL_MenuHandler handler;
    } buttons[] = {{"decline", 0.99f - b / 2, kDeclineTag, menu_selector(AllianceApplicationPage::onDecline)},
                   {"accept", 0.98f - 1.5f * b, kAcceptTag, menu_selector(AllianceApplicationPage::onAccept)}};
    for (const auto& one : buttons) {
        ButtonLabelTTF* made = button("bg_button_7.png", one.key, CCRect(one.x, 0.31f, b, 0.456f), getTouchPriority(),
                                      cell, this, one.handler, kWhite);
        made->setTag(one.tag);
        // The touch area is the bounds of the whole page, not of the cell, as they stand when the
        // cell is built.
        made->getMenu()->setTouchRect(getWorldBoundingBox());
    }
}

void AllianceApplicationPage::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* applicant = static_cast<Player*>(item);
    fillPlayerRow(cell, kApplicantTags, m_nameLeft, applicant, textOf(applicant->getName()),
                  imageWidthRatio("frame_face.png", 0.76f, cell) / 2 + 0.03f, getTouchPriority());
    setTaggedText(cell, kPowerTag, safeFormat("%s:%s", getString("power"), textOf(formatAmount(applicant->getPower()))));
    // A cell may be filled again for another player, so both items must be given the new one here;
    // otherwise a press would answer for the player shown before.
    for (int tag : {kAcceptTag, kDeclineTag}) {
        static_cast<ButtonLabelTTF*>(cell->getChildByTag(tag))->getMenuItem()->setUserObject(applicant);
    }
}

// The decision is 1 to accept and 0 to decline.
void AllianceApplicationPage::decide(CCObject* sender, int32_t decision)
{
    // Each button's item carries the row's applicant.
    auto* applicant = static_cast<Player*>(static_cast<CCNode*>(sender)->getUserObject());
    ScreenActions::send(new ProtocolAllianceAcceptMember(m_alliance, applicant, decision));
}

void AllianceApplicationPage::onAccept(CCObject* sender)
{
    decide(sender, 1);
}

void AllianceApplicationPage::onDecline(CCObject* sender)
{
    decide(sender, 0);
}
