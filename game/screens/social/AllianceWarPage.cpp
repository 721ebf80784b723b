#include "screens/social/AllianceWarPage.h"

#include <algorithm>

#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "model/army/TroopArmy.h"
#include "protocol/alliance/ProtocolReinforcementQueryAlliance.h"
#include "protocol/army/ProtocolArmyQueryRallyStatus.h"
#include "protocol/city/ProtocolBuildingQueryWonder.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"
#include "screens/social/AllianceScreenParts.h"

using namespace AllianceScreenParts;

namespace {

constexpr int32_t kWonderDefence = 5;
constexpr float kWarTitleFont = 0.1824f;
constexpr float kWarTitleHeight = 0.304f;
constexpr float kWarDetailFont = 0.21432f;
constexpr float kWarDetailHeight = 0.456f;

}  // namespace

AllianceWarPage::AllianceWarPage(Alliance* alliance) : m_alliance(alliance) {}

AllianceWarPage::~AllianceWarPage() = default;

AllianceWarPage* AllianceWarPage::create(Alliance* alliance, const CCRect& relativeRect, float visibleRows,
                                         int touchPriority, CCNode* parent)
{
    return place(new AllianceWarPage(alliance), relativeRect, visibleRows, touchPriority, parent);
}

void AllianceWarPage::createCellItems(CCTableViewCell* cell, CCArray*)
{
    const float left = pictureRow(cell, m_imageRect);
    if (MISprite* frame = MISprite::create("frame_quality_0.png", m_imageRect, cell, 0)) cell->addChild(frame, 1);
    const float b = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    // The title takes the row's room rather than the plate's width, its dark plate with it.
    const float room = std::max(b, 0.97f - left);
    MISprite::create("bg_text_1.png", CCRect(left + room / 2, 0.728f, room, 0.304f), cell, 1);
    if (MILabelTTF* title = label("", kWarTitleFont, CCRect(left + room / 2, 0.728f, room, kWarTitleHeight), cell, 0, kWhite, true))
        title->setTag(kTitleTag);
    if (MILabelTTF* detail = label("", kWarDetailFont, CCRect(left + room / 2, 0.348f, room, kWarDetailHeight), cell, 0, kGreen))
        detail->setTag(kDetailTag);
}

void AllianceWarPage::fillCell(CCTableViewCell* cell, CCObject* item)
{
    removeTagged(cell, kImageTag);
    auto* army = dynamic_cast<TroopArmy*>(item);
    if (army == nullptr) return;
    const char* image = army->isIncoming() ? "bg_rally_duration_none.png" : "bg_rally_defensive.png";
    if (MISprite* sprite = MISprite::create(image, m_imageRect, cell, 1)) sprite->setTag(kImageTag);
    setFittedText(cell, kTitleTag, textOf(army->getLocationText()), kWarTitleFont, kWarTitleHeight);
    setFittedText(cell, kDetailTag, textOf(army->getAmountText()), kWarDetailFont, kWarDetailHeight);
}

void AllianceWarPage::onItemTouched(CCNode*, CCObject* item)
{
    auto* army = dynamic_cast<TroopArmy*>(item);
    if (army == nullptr) return;
    if (army->isIncoming()) {
        ScreenActions::send(new ProtocolArmyQueryRallyStatus(army));
        return;
    }
    if (army->getLocationKind() == kWonderDefence) {
        ScreenActions::send(new ProtocolBuildingQueryWonder(kWonderFromWarPage));
        return;
    }
    Player* owner = army->getListOwner();
    if (owner == nullptr) return;
    if (isCurrentPlayer(owner)) {
        ScreenActions::toast("cannot_reinforce_yourself");
        return;
    }
    ScreenActions::send(new ProtocolReinforcementQueryAlliance(owner));
}
