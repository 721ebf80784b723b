/*
 * Registers a factory under a name for each social piece and popup, so that other areas can open
 * them without including their headers. Each factory gets a plain number and a CCObject, casts the
 * object to the type its screen needs and calls that screen's create().
 */
#include "screens/social/SocialScreens.h"

#include "core/CCArray.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "model/army/TroopMarchUnit.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/AlliancePopupLayer.h"
#include "screens/social/ContactPopupLayer.h"
#include "screens/social/MailListPopupLayer.h"
#include "screens/social/MailWritePopupLayer.h"
#include "screens/social/NoAlliancePopupLayer.h"
#include "screens/social/PlayerSprite.h"
#include "screens/social/ReconUnitSprite.h"

// Has to run before one of these names is asked for. The lambdas capture nothing, so they stay
// valid after this function returns.
void registerSocialScreens()
{
    ScreenSeams::setPiece(ScreenNames::kPlayerSprite,
                          [](const ScreenSeams::Place& place, int32_t, CCObject* object) -> CCNode* {
                              // The dynamic_cast turns a null object or one of another type into
                              // null, which the card takes as no player and hides itself.
                              return PlayerSprite::create(dynamic_cast<Player*>(object), place.rect,
                                                          place.touchPriority, place.parent);
                          });
    ScreenSeams::setPiece(
        ScreenNames::kReconUnitSprite,
        [](const ScreenSeams::Place& place, int32_t showOwner, CCObject* object) -> CCNode* {
            // Any value but 0 turns on the owner's line, and an object that is no TroopMarchUnit
            // gives an empty cell.
            return ReconUnitSprite::create(dynamic_cast<TroopMarchUnit*>(object), showOwner != 0, place.rect,
                                           place.parent);
        });
    ScreenSeams::setPopup(ScreenNames::kMailListPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        auto* reply = dynamic_cast<ProtocolQueryMailList*>(object);
        // Without a usable reply the popup is still made, with no mails and both counts at 0; the
        // test also keeps the calls below from going through null.
        if (reply == nullptr) return MailListPopupLayer::create(nullptr, 0, 0);
        return MailListPopupLayer::create(reply->getMails(), reply->getUnreadCount1(),
                                          reply->getUnreadCount2());
    });
    ScreenSeams::setPopup(
        ScreenNames::kMailWritePopupLayer, [](int32_t mode, CCObject* object) -> MIPopupLayer* {
            // The mode goes through unchanged, and an object that is not a Player counts as no
            // recipient.
            return MailWritePopupLayer::create(mode, dynamic_cast<Player*>(object), nullptr, -1);
        });
    ScreenSeams::setPopup(ScreenNames::kContactPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return ContactPopupLayer::create(false, dynamic_cast<CCArray*>(object));
    });
    // Object: the player's alliance.
    ScreenSeams::setPopup(ScreenNames::kAlliancePopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        // An object of another type arrives as null, just like no object at all, here and in the
        // factory below.
        return AlliancePopupLayer::create(dynamic_cast<Alliance*>(object));
    });
    // Object: the alliances to join.
    ScreenSeams::setPopup(ScreenNames::kNoAlliancePopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return NoAlliancePopupLayer::create(dynamic_cast<CCArray*>(object));
    });
}
