/*
 * Lays out a form for founding an alliance and carries it through to the server's answer. build
 * puts up the fields and buttons and ends in updateByData, which draws the portrait for the
 * current id. A choice of portrait comes back through handleMessageResult and redraws it, while
 * the create button leads through tryCreate, which checks the name and sends it with the id.
 * handleNetworkResult then opens the new alliance's popup or reports why the request was refused.
 */
#include "screens/social/AllianceCreateSprite.h"

#include "core/CCInteger.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/MISprite.h"
#include "model/alliance/Alliance.h"
#include "protocol/alliance/ProtocolAllianceCreate.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/AllianceScreenParts.h"

using namespace AllianceScreenParts;

namespace {

constexpr float kCreateTextFont = 0.06875f;
constexpr float kCreateRowHeight = 0.125f;

}  // namespace

AllianceCreateSprite::~AllianceCreateSprite() = default;

AllianceCreateSprite* AllianceCreateSprite::create(const CCRect& rect, int touchPriority, CCNode* parent)
{
    return place(new AllianceCreateSprite(), rect, touchPriority, parent);
}

void AllianceCreateSprite::build()
{
    GameData* data = GameData::sharedGameData();
    const float a = textWidthRatio(getString("alliance_name"), kCreateTextFont, kCreateRowHeight, this);
    // Half of what the label, the 0.02 gap and the 0.6 wide box leave free, which centres the row:
    // a label of 0.2 gives m = 0.09 and a box from 0.31 to 0.91. The rows below start at the same
    // m.
    const float m = (1 - a - 0.02f - 0.6f) / 2;
    label(getString("alliance_name"), kCreateTextFont, CCRect(m + a / 2, 0.9075f, a, kCreateRowHeight), this, 1, kWhite);
    m_nameBox = MIEditBox::create(CCRect(m + a + 0.02f + 0.3f, 0.9075f, 0.6f, kCreateRowHeight), getTouchPriority(), this,
                                  "bg_text_0.png", CCRect(11, 11, 29, 29), 1);
    m_nameBox->setFontColor(kWhite);
    m_nameBox->setMaxLength(data->getAllianceNameLengthMax());

    const float p = textWidthRatio(getString("alliance_portrait"), kCreateTextFont, kCreateRowHeight, this);
    const float q = imageWidthRatio("frame_quality_0.png", 0.29f, this);
    label(getString("alliance_portrait"), kCreateTextFont, CCRect(m + p / 2, 0.7325f, p, kCreateRowHeight), this, 1, kWhite);
    // Kept in a field because updateByData places every portrait by it, so it must be set before
    // the call at the end of build.
    m_portraitRect = CCRect(m + p + 0.02f + q / 2, 0.65f, q, 0.29f);
    addChild(MISprite::create("frame_quality_0.png", m_portraitRect, this, 0), 1);
    const float b = imageWidthRatio("bg_button_2.png", 0.1508f, this);
    button("bg_button_2.png", "change", CCRect(m + p + 0.04f + q + b / 2, 0.5804f, b, 0.1508f), getTouchPriority(), this,
           this, menu_selector(AllianceCreateSprite::onChange), kGold);

    const float k = textWidthRatio(getString("cost"), kCreateTextFont, kCreateRowHeight, this);
    label(getString("cost"), kCreateTextFont, CCRect(m + k / 2, 0.3925f, k, kCreateRowHeight), this, 0, kWhite);
    // The cost fills the space between its label and the right edge of the name box, which is at m
    // + a + 0.62.
    const float costLeft = m + k + 0.02f;
    const float costRight = m + a + 0.62f;
    CostSprite::create(CostSprite::kGold, data->getAllianceCreateCost(), 0, 2,
                       CCRect((costLeft + costRight) / 2, 0.3925f, costRight - costLeft, kCreateRowHeight),
                       getTouchPriority(), this)
        ->setTextColor(kWhite);
    button("bg_button_2.png", "create", CCRect(0.5f, 0.2046f, b, 0.1508f), getTouchPriority(), this, this,
           menu_selector(AllianceCreateSprite::onCreate), kGold);
    updateByData();
}

void AllianceCreateSprite::updateByData()
{
    MINode::updateByData();
    // Takes the former portrait away before the next is made, or the two would lie on top of each
    // other. On the call from build there is none yet.
    if (m_portrait != nullptr) m_portrait->removeFromParentAndCleanup(true);
    m_portrait = MISprite::create(safeFormat("face_alliance_%d.png", m_portraitId).c_str(), m_portraitRect, this, 1);
}

void AllianceCreateSprite::onChange(CCObject*)
{
    // The chooser answers through the message-result chain under the popup's tag.
    ScreenSeams::showPopup(ScreenNames::kSelectPortraitPopupLayer, ScreenTag::kNoAlliancePopup);
}

void AllianceCreateSprite::onCreate(CCObject*)
{
    tryCreate(m_nameBox->getText());
}

bool AllianceCreateSprite::tryCreate(const std::string& name)
{
    // An empty name is turned down without a toast, unlike the two checks that follow.
    if (name.empty()) return false;
    if (hasInvalidInputChars(name.c_str())) {
        ScreenActions::toast("input_contain_invalid_char");
        return false;
    }
    const int max = GameData::sharedGameData()->getAllianceNameLengthMax();
    // Counted with utf8Length and not name.size(), which would take a letter such as ë as two. A
    // name exactly at the limit passes.
    if (utf8Length(name.c_str()) > max) {
        toastText(safeFormat(getString("alliance_name_too_long"), max));
        return false;
    }
    ScreenActions::send(new ProtocolAllianceCreate(CCString::create(name.c_str()), m_portraitId));
    return true;
}

bool AllianceCreateSprite::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (MINode::handleMessageResult(buttonTag, messageTag, userData)) return true;
    // The tag compared is the one onChange passed when it opened the chooser, and it arrives as
    // the button tag; messageTag plays no part here. The user data must be a CCInteger holding the
    // chosen id.
    if (buttonTag != ScreenTag::kNoAlliancePopup) return false;
    // The chooser reports the chosen id under this opener's value.
    m_portraitId = static_cast<CCInteger*>(userData)->getValue();
    updateByData();
    return true;
}

bool AllianceCreateSprite::handleNetworkResult(MIProtocol* protocol)
{
    if (MINode::handleNetworkResult(protocol)) return true;
    auto* reply = replyOf<ProtocolAllianceCreate>(protocol);
    if (reply == nullptr) return false;
    if (reply->getResult() == 0) {
        ScreenActions::toast("create_success");
        ScreenActions::refreshAll();
        // Null if the pane's parent is not a popup; the alliance popup is asked for in either
        // case.
        auto* popup = dynamic_cast<MIPopupLayer*>(getParent());
        ScreenSeams::showPopup(ScreenNames::kAlliancePopupLayer, 0, reply->getAlliance(), popup);
        return true;
    }
    // The codes have general names, and here kAlreadyDone stands for a player who is in an
    // alliance already and kAlreadyUnderway for a name that is taken. Other codes show nothing,
    // yet the reply still counts as handled.
    switch (reply->getErrorCode()) {
    case ErrorCode::kAlreadyDone:
        ScreenActions::toast("already_join_alliance");
        break;
    case ErrorCode::kNotEnough:
        BrennmarMainLayer::showNotEnoughPrompt(CostSprite::kGold);
        ScreenActions::refreshAll();
        break;
    case ErrorCode::kAlreadyUnderway:
        ScreenActions::toast("name_exist");
        break;
    default:
        break;
    }
    return true;
}
