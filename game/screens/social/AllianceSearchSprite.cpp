/*
 * Looks up an alliance by its typed number and shows the one found. The button passes the box's
 * text to search(), which turns it into an id and sends the query; handleNetworkResult later puts
 * the alliance into the entry below or shows a toast. The entry is created without an alliance and
 * is filled only by a successful reply.
 */
#include "screens/social/AllianceSearchSprite.h"

#include <cstdlib>

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIEditBox.h"
#include "model/alliance/Alliance.h"
#include "protocol/alliance/ProtocolAllianceSearch.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/social/AllianceScreenParts.h"
#include "screens/social/AllianceSprite.h"

using namespace AllianceScreenParts;

AllianceSearchSprite::~AllianceSearchSprite() = default;

AllianceSearchSprite* AllianceSearchSprite::create(const CCRect& rect, int touchPriority, CCNode* parent)
{
    return place(new AllianceSearchSprite(), rect, touchPriority, parent);
}

void AllianceSearchSprite::build()
{
    const float a = textWidthRatio(getString("alliance_id"), 0.06875f, 0.125f, this);
    const float b = imageWidthRatio("bg_button_2.png", 0.14375f, this);
    // m is the margin that centres caption, box and button as one row, with gaps of 0.02. With a =
    // b = 0.2 it is 0.13, the three centres are 0.23, 0.5 and 0.77, and the row ends at 0.87.
    const float m = (1 - a - 0.02f - 0.3f - 0.02f - b) / 2;
    label(getString("alliance_id"), 0.06875f, CCRect(m + a / 2, 0.9075f, a, 0.125f), this, 1, kWhite);
    m_numberBox = MIEditBox::create(CCRect(m + a + 0.02f + 0.15f, 0.9075f, 0.3f, 0.125f), getTouchPriority(), this,
                                    "bg_text_0.png", CCRect(11, 11, 29, 29), 1);
    m_numberBox->setFontColor(kWhite);
    m_numberBox->setInputMode(kEditBoxInputModeNumeric);
    m_numberBox->setMaxLength(12);
    button("bg_button_2.png", "search", CCRect(m + a + 0.34f + b / 2, 0.9075f, b, 0.14375f), getTouchPriority(), this, this,
           menu_selector(AllianceSearchSprite::onSearch), kGold);
    m_result = AllianceSprite::create(nullptr, CCRect(0.5f, 0.635f, 1.0f, 0.32f), CCRect(), getTouchPriority(), this);
}

// "12ab" gives 12, while "abc" gives -1.
int64_t AllianceSearchSprite::parseAllianceId(const std::string& text)
{
    // Read as "%lld" reads it: a leading number, -1 when there is none; a number past the
    // int64 range stops at its edge instead of being undefined.
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll leaves end at the start of the text when it read no digits; this tells "no number"
    // from a real 0.
    if (end == text.c_str()) return -1;
    return static_cast<int64_t>(value);
}

void AllianceSearchSprite::onSearch(CCObject*)
{
    search(m_numberBox->getText());
}

// Only an empty text stops here. One without a number is still sent, with the id -1, and the reply
// decides what the player sees.
void AllianceSearchSprite::search(const std::string& text)
{
    if (text.empty()) return;
    ScreenActions::send(new ProtocolAllianceSearch(parseAllianceId(text)));
}

// The base class goes first, and a reply of another type is left for others by returning false.
bool AllianceSearchSprite::handleNetworkResult(MIProtocol* protocol)
{
    if (MINode::handleNetworkResult(protocol)) return true;
    auto* reply = replyOf<ProtocolAllianceSearch>(protocol);
    if (reply == nullptr) return false;
    if (reply->getResult() == 0) {
        // A result of 0 means the query worked, not that something was found. With no alliance in
        // the reply, the entry keeps what it showed before.
        if (reply->getAlliance() == nullptr) {
            ScreenActions::toast("alliance_not_exist");
        } else {
            m_result->setAlliance(reply->getAlliance());
        }
    } else if (reply->getErrorCode() == ErrorCode::kAlreadyDone) {
        ScreenActions::toast("already_join_alliance");
    }
    // Any search reply counts as handled, including errors that show no toast.
    return true;
}
