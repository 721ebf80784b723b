/*
 * Fills the rows of the alliance's member list and reacts to touches on them. createCellItems()
 * makes the nodes of a row under fixed tags, and fillCell() later finds them by tag and writes one
 * member's data in, so both must use the same tags. The layout values m_nameLeft and m_titleRect
 * are set by the first and read by the second. Leaving the alliance only asks for confirmation
 * here; AlliancePopupLayer sends the request.
 */
#include "screens/social/AllianceMemberPage.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenTags.h"
#include "screens/common/TextOf.h"
#include "screens/social/AllianceMemberOptionLayer.h"
#include "screens/social/AllianceScreenParts.h"

using namespace AllianceScreenParts;

namespace {

constexpr PlayerRowTags kRowTags{AllianceMemberPage::kFaceTag, AllianceMemberPage::kLevelTag,
                                 AllianceMemberPage::kNameTag, AllianceMemberPage::kVipTag,
                                 AllianceMemberPage::kVipDigitsTag};

}  // namespace

AllianceMemberPage::AllianceMemberPage(Alliance* alliance) : m_alliance(alliance) {}

AllianceMemberPage::~AllianceMemberPage() = default;

AllianceMemberPage* AllianceMemberPage::create(Alliance* alliance, const CCRect& relativeRect, float visibleRows,
                                               int touchPriority, CCNode* parent)
{
    return place(new AllianceMemberPage(alliance), relativeRect, visibleRows, touchPriority, parent);
}

void AllianceMemberPage::createCellItems(CCTableViewCell* cell, CCArray*)
{
    m_nameLeft = createPlayerRow(cell, kRowTags, 0.03f);
    label("", 0.1824f, CCRect(0.74f, 0.69f, 0.5f, 0.304f), cell, 2, kBrown)->setTag(kOnlineTag);
    // The button's right edge is at 0.99 of the row, where the online label also ends (0.74 + 0.5
    // / 2). They share that place, so fillCell() shows one and hides the other.
    const float b = imageWidthRatio("bg_button_7.png", 0.4408f, cell);
    ButtonLabelTTF* quit = button("bg_button_7.png", "quit", CCRect(0.99f - b / 2, 0.69f, b, 0.4408f), getTouchPriority() - 1,
                                  cell, this, menu_selector(AllianceMemberPage::onQuit), kWhite);
    quit->setTag(kQuitTag);
    // Limits the button's touches to the page's own area, so that a row scrolled out of view does
    // not react.
    quit->getMenu()->setTouchRect(getWorldBoundingBox());
    const float b9 = imageWidthRatio("bg_text_9.png", 0.38f, cell);
    const float x = imageWidthRatio("frame_face.png", 0.76f, cell) + 0.03f;
    const float t = imageWidthRatio("tag_title_leader.png", 0.171f, cell);
    m_titleRect = CCRect(x + b9 / 2, 0.31f, t, 0.171f);
    const float n = m_nameLeft;
    // Spans from the name's left edge to the row's end: an n of 0.3 gives centre 0.65 and width
    // 0.7.
    label("", 0.19f, CCRect(n + (1 - n) / 2, 0.31f, 1 - n, 0.304f), cell, 0, kGreen)->setTag(kPowerTag);
}

void AllianceMemberPage::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* member = static_cast<Player*>(item);
    Alliance* alliance = m_alliance;
    CCString* displayName = member->getDisplayName();
    fillPlayerRow(cell, kRowTags, m_nameLeft, member, textOf(displayName), imageWidthRatio("frame_face.png", 0.76f, cell) / 2 + 0.01f,
                  getTouchPriority());
    const bool me = isCurrentPlayer(member);
    auto* online = static_cast<MILabelTTF*>(cell->getChildByTag(kOnlineTag));
    online->setVisible(!me);
    const int64_t ago = member->getLastOnlineAgo();
    // -1 stands for a member who is online now; other values are formatted as a time. The
    // temporary string lives until setString() returns.
    online->setString(ago == -1 ? getString("online")
                                : safeFormat("%s %s", GameData::formatTimeAgo(ago), getString("online")).c_str());
    cell->getChildByTag(kQuitTag)->setVisible(me);

    // Cells are reused, so the previous member's title has to go first; a plain member gets none.
    removeTagged(cell, kTitleTag);
    const char* title = nullptr;
    // The leader is tested first, so a leader who is also among the officers gets the leader's
    // tag.
    if (member == alliance->getLeader()) {
        title = "tag_title_leader.png";
    } else if (alliance->getOfficers()->containsObject(member)) {
        title = "tag_title_chancellor.png";
    }
    if (title != nullptr) MISprite::create(title, m_titleRect, cell, 1)->setTag(kTitleTag);
    static_cast<MILabelTTF*>(cell->getChildByTag(kPowerTag))
        ->setString(safeFormat("%s:%s  %s:%s", getString("power"), textOf(formatAmount(member->getPower())),
                               getString("total_loyalty"), textOf(formatAmount(member->getTotalLoyalty())))
                        .c_str());
}

void AllianceMemberPage::onItemTouched(CCNode*, CCObject* item)
{
    auto* member = static_cast<Player*>(item);
    // The player's own row opens no options.
    if (isCurrentPlayer(member)) return;
    MIMainLayer::getCurrentMainLayer()->showPopup(AllianceMemberOptionLayer::create(m_alliance, member));
}

void AllianceMemberPage::onQuit(CCObject*)
{
    // The answer reaches AlliancePopupLayer::handleMessageResult() under this tag.
    ScreenActions::confirm("quit_alliance_prompt", ScreenTag::kAllianceQuitPrompt);
}
