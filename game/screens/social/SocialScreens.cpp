#include "screens/social/SocialScreens.h"

#include "core/CCArray.h"
#include "data/troops/Troop.h"
#include "model/alliance/Alliance.h"
#include "model/mail/MailReconResult.h"
#include "model/Player.h"
#include "model/army/TroopMarchUnit.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/ContactPopupLayer.h"
#include "screens/social/MailListPopupLayer.h"
#include "screens/social/AlliancePopupLayer.h"
#include "screens/social/MailReconResultSprite.h"
#include "screens/social/MailWritePopupLayer.h"
#include "screens/social/NoAlliancePopupLayer.h"
#include "screens/social/PlayerSprite.h"
#include "screens/social/ReconUnitSprite.h"

namespace {

// The pieces lay themselves out in a holder of this size and are then handed over free.
const CCSize kCardSize(240, 80);
const CCSize kCellSize(160, 50);
const CCSize kReportSize(400, 300);
constexpr float kDefaultReportFont = 12;

template <typename Node>
CCNode* handedOver(const CCSize& size, Node* (*build)(CCNode* holder, int32_t value, CCObject* object),
                   int32_t value, CCObject* object)
{
    auto* holder = new CCNode();
    holder->setContentSize(size);
    Node* node = build(holder, value, object);
    // Still held by the autorelease pool until the caller adds it.
    if (node != nullptr && node->getParent() == holder) node->removeFromParentAndCleanup(false);
    holder->release();
    return node;
}

PlayerSprite* buildCard(CCNode* holder, int32_t, CCObject* object)
{
    return PlayerSprite::create(dynamic_cast<Player*>(object), CCRect(0.5f, 0.5f, 1, 1), 0, holder);
}

ReconUnitSprite* buildCell(CCNode* holder, int32_t count, CCObject* object)
{
    auto* unit = dynamic_cast<TroopMarchUnit*>(object);
    TroopMarchUnit* made = nullptr;
    if (unit == nullptr) {
        if (auto* troop = dynamic_cast<Troop*>(object)) {
            made = TroopMarchUnit::create();
            made->setTroop(troop);
            made->setCount(count);
            unit = made;
        }
    }
    ReconUnitSprite* cell = ReconUnitSprite::create(unit, false, CCRect(0.5f, 0.5f, 1, 1), holder);
    if (made != nullptr) made->release();
    return cell;
}

MailReconResultSprite* buildReport(CCNode* holder, int32_t fontPoints, CCObject* object)
{
    const float font = fontPoints > 0 ? static_cast<float>(fontPoints) : kDefaultReportFont;
    return MailReconResultSprite::create(dynamic_cast<MailReconResult*>(object), CCRect(0.5f, 0.5f, 1, 1),
                                         font / kReportSize.height, holder);
}

}  // namespace

void registerSocialScreens()
{
    ScreenSeams::setNode(ScreenNames::kPlayerSprite, [](int32_t value, CCObject* object) {
        return handedOver(kCardSize, buildCard, value, object);
    });
    ScreenSeams::setNode(ScreenNames::kReconUnitSprite, [](int32_t value, CCObject* object) {
        return handedOver(kCellSize, buildCell, value, object);
    });
    ScreenSeams::setNode(ScreenNames::kMailReconResultSprite, [](int32_t value, CCObject* object) {
        return handedOver(kReportSize, buildReport, value, object);
    });
    ScreenSeams::setPopup(ScreenNames::kMailListPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        auto* reply = dynamic_cast<ProtocolQueryMailList*>(object);
        if (reply == nullptr) return MailListPopupLayer::create(nullptr, 0, 0);
        return MailListPopupLayer::create(reply->getMails(), reply->getUnreadCount1(),
                                          reply->getUnreadCount2());
    });
    ScreenSeams::setPopup(
        ScreenNames::kMailWritePopupLayer, [](int32_t mode, CCObject* object) -> MIPopupLayer* {
            return MailWritePopupLayer::create(mode, dynamic_cast<Player*>(object), nullptr, -1);
        });
    ScreenSeams::setPopup(ScreenNames::kContactPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return ContactPopupLayer::create(false, dynamic_cast<CCArray*>(object));
    });
    // Object: the player's alliance.
    ScreenSeams::setPopup(ScreenNames::kAlliancePopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return AlliancePopupLayer::create(dynamic_cast<Alliance*>(object));
    });
    // Object: the alliances to join.
    ScreenSeams::setPopup(ScreenNames::kNoAlliancePopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return NoAlliancePopupLayer::create(dynamic_cast<CCArray*>(object));
    });
}
