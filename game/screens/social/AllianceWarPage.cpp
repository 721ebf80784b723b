/*
 * Lists an alliance's armies and turns a touch on a row into the request that fits the army.
 * createCellItems() lays out the fixed parts of a cell and tags its two labels, and fillCell()
 * finds them again by those tags to write an army's texts. onItemTouched() sorts the army into
 * rally, wonder or city, and the replies are handled elsewhere.
 */
#include "screens/social/AllianceWarPage.h"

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
    // pictureRow() also fills in m_imageRect, which is set nowhere else in this class. fillCell()
    // places its picture by it, so a cell has to be built before it is filled.
    const float left = pictureRow(cell, m_imageRect);
    cell->addChild(MISprite::create("frame_quality_0.png", m_imageRect, cell, 0), 1);
    const float b = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    const float x = left + b / 2;
    MISprite::create("bg_text_1.png", CCRect(x, 0.728f, b, 0.304f), cell, 1);
    label("", 0.1824f, CCRect(x, 0.728f, 0.98f * b, 0.304f), cell, 0, kWhite, true)->setTag(kTitleTag);
    label("", 0.21432f, CCRect(x, 0.348f, 0.98f * b, 0.456f), cell, 0, kGreen)->setTag(kDetailTag);
}

void AllianceWarPage::fillCell(CCTableViewCell* cell, CCObject* item)
{
    // The picture depends on the army, so the one from the cell's previous army must go before a
    // new one takes its tag.
    removeTagged(cell, kImageTag);
    auto* army = static_cast<TroopArmy*>(item);
    const char* image = army->isIncoming() ? "bg_rally_duration_none.png" : "bg_rally_defensive.png";
    MISprite::create(image, m_imageRect, cell, 1)->setTag(kImageTag);
    setTaggedText(cell, kTitleTag, textOf(army->getLocationText()));
    setTaggedText(cell, kDetailTag, textOf(army->getAmountText()));
}

void AllianceWarPage::onItemTouched(CCNode*, CCObject* item)
{
    auto* army = static_cast<TroopArmy*>(item);
    // The order of the tests matters: an incoming army asks for its rally status whatever its
    // location kind, and the owner is looked at after the wonder has been ruled out.
    if (army->isIncoming()) {
        ScreenActions::send(new ProtocolArmyQueryRallyStatus(army));
        return;
    }
    if (army->getLocationKind() == kWonderDefence) {
        ScreenActions::send(new ProtocolBuildingQueryWonder(kWonderFromWarPage));
        return;
    }
    // A record the server sends without its owner names no one to ask about.
    Player* owner = army->getListOwner();
    if (owner == nullptr) return;
    // Caught here with a message, so no request is sent for the player's own city.
    if (isCurrentPlayer(owner)) {
        ScreenActions::toast("cannot_reinforce_yourself");
        return;
    }
    ScreenActions::send(new ProtocolReinforcementQueryAlliance(owner));
}
