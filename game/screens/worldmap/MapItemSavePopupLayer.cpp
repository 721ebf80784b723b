/*
 * Lets the player name a map cell and sends the name with the cell's row and column as a bookmark.
 * show fills the alias box from the cell's title, onOk checks the text and sends it, and
 * handleNetworkResult closes the popup only when the save succeeded.
 */
#include "screens/worldmap/MapItemSavePopupLayer.h"

#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/ToastSprite.h"
#include "model/map/WorldMapItem.h"
#include "protocol/map/ProtocolMapBookmarkSave.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"

MapItemSavePopupLayer::MapItemSavePopupLayer(WorldMapItem* item) : m_item(item) {}

MapItemSavePopupLayer::~MapItemSavePopupLayer() = default;

MapItemSavePopupLayer* MapItemSavePopupLayer::create(WorldMapItem* item)
{
    auto* popup = new MapItemSavePopupLayer(item);
    popup->autorelease();
    return popup;
}

bool MapItemSavePopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    addPanel("input_coord_alias");
    const char* label = getString("alias");
    m_alias = addField(label, labelWidth(label), 0.559937f);
    m_alias->setText(textOf(m_item->getTitle()));
    // A data file without the limit (0) leaves the alias open: a limit of 0 would refuse every character.
    const int limit = GameData::sharedGameData()->getBookmarkAliasLengthMax();
    if (limit > 0) m_alias->setMaxLength(limit);
    const std::string place =
        safeFormat("%s(X:%d Y:%d)", getString("coord"), m_item->getColumn(), m_item->getRow());
    addLine(place.c_str(), 0.453f);
    addButtons();
    return true;
}

void MapItemSavePopupLayer::onOk(CCObject*)
{
    const char* alias = m_alias->getText();
    // A refused alias is not sent, and the popup stays open with the text in place for correction.
    if (hasInvalidInputChars(alias)) {
        ScreenActions::toast("input_contain_special_char");
        return;
    }
    ScreenActions::send(new ProtocolMapBookmarkSave(alias, m_item->getRow(), m_item->getColumn()));
}

bool MapItemSavePopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MapInputPopupLayer::handleNetworkResult(protocol)) return true;
    // Replies to other requests are passed over with false. A bookmark reply returns true whatever
    // its result, including errors that show no message here.
    if (replyOf<ProtocolMapBookmarkSave>(protocol) == nullptr) return false;
    if (protocol->getResult() == 0) {
        ScreenActions::toast("save_success");
        onCloseButton();
    } else if (protocol->getErrorCode() == ErrorCode::kLimitReached) {
        // This text already has the limit filled in, so it goes straight to ToastSprite, while the
        // ScreenActions::toast calls here pass string keys.
        ToastSprite::showToast(
            safeFormat(getString("saved_coord_too_much"), GameData::sharedGameData()->getBookmarkMax())
                .c_str());
    }
    return true;
}
