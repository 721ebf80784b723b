/*
 * Builds the popup for a hero held captive and drives the paid rescue. show() lays out the panel,
 * the texts and two buttons; from then on the tick once a second rewrites the countdown. The
 * rescue takes three steps: the button raises a confirmation prompt, its answer comes back through
 * handleMessageResult() and sends the request, and the reply reaches handleNetworkResult(), which
 * closes the popup on success. Both handlers offer the event to the base class first and return
 * true once it is dealt with.
 */
#include "screens/hero/PlayerInPrisonPopupLayer.h"

#include "data/StringResCache.h"
#include "data/city/PrisonerParam.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "protocol/city/ProtocolPrisonerRescue.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/common/MapLocate.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarMainLayer.h"

PlayerInPrisonPopupLayer::~PlayerInPrisonPopupLayer() = default;

PlayerInPrisonPopupLayer* PlayerInPrisonPopupLayer::create(Player* captor)
{
    auto* popup = new PlayerInPrisonPopupLayer();
    popup->m_captor = captor;
    popup->setTag(kTag);
    popup->setAnimationStyle(kScalePop);
    popup->autorelease();
    return popup;
}

int32_t PlayerInPrisonPopupLayer::ransom()
{
    // A divisor of zero or less gives a ransom of 0 instead of a division by zero.
    const int64_t divisor = PrisonerParam::sharedPrisonerParam()->getRescueCostDenominator();
    if (divisor <= 0) return 0;
    // Held in 64 bits so that the square cannot overflow before the division. The result is
    // rounded down: level 25 with a divisor of 10 gives 625 / 10 = 62.
    const int64_t level = Player::sharedPlayer()->getHero()->getLevel();
    return static_cast<int32_t>(level * level / divisor);
}

bool PlayerInPrisonPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    // Sizes and positions are fractions of the popup, and each rectangle is given by its centre. b
    // is the panel width and d the width of the content column. With b = 0.6, d = 0.48 and a face
    // width c = 0.1, faceX is 0.31, so the face starts at the column's left edge, 0.26. textX is
    // then 0.606, so the text starts at 0.366, just right of the face.
    const float b = 0.6f * getAspectScale();
    const float d = 0.8f * b;
    const float c = imageWidthRatio("frame_face_prisoner.png", 0.18f, this);
    const float faceX = 0.5f - d / 2 + c / 2;
    const float textX = faceX + c / 2 + 0.01f * b + d / 2;
    const float g = imageWidthRatio("bg_button_3.png", 0.096f, this);
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, b, 0.6f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(b, 0.6f);
    Player* player = Player::sharedPlayer();
    HeroFaceSprite::create(player->getHero(), CCRect(faceX, 0.638f, c, 0.18f), 0, this, nullptr, nullptr, nullptr);
    ScreenText::label(textOf(player->getName()), 0.045f, CCRect(textX, 0.683f, d, 0.09f), this, 0, ScreenText::kWhite);
    m_escapeLabel = ScreenText::label("", 0.045f, CCRect(textX, 0.593f, d, 0.09f), this, 0, ScreenText::kWhite);
    const char* captorName = textOf(m_captor->getName());
    ScreenText::label(safeFormat("%s:%s", getString("capturer"), captorName).c_str(), 0.045f,
                      CCRect(0.5f, 0.503f, d, 0.09f), this, 1, ScreenText::kPale);
    // Divided by 10.0 rather than 10 to keep the decimal: 125 becomes 12.5. The text
    // "capture_effect_info" therefore needs a floating-point placeholder.
    const double penalty = PrisonerParam::sharedPrisonerParam()->getCapturedTroopSizeRatioPenalty() / 10.0;
    ScreenText::label(safeFormat(getString("capture_effect_info"), penalty).c_str(), 0.045f,
                      CCRect(0.5f, 0.413f, d, 0.09f), this, 1, ScreenText::kPale);
    const auto button = [&](const char* key, float x, SEL_MenuHandler action) {
        ButtonLabelTTF* created = ButtonLabelTTF::create("bg_button_3.png", "bg_button_3.png", getString(key),
                                                         CCRect(x, 0.32f, g, 0.096f), getTouchPriority(), this, this, action);
        created->setTextColor(ScreenText::kWhite);
    };
    // Each button's centre lies 0.04 * b plus half a button from the middle, which leaves a gap of
    // 0.08 * b between the two.
    button("locate", 0.5f - 0.04f * b - g / 2, menu_selector(PlayerInPrisonPopupLayer::onLocateClicked));
    button("rescue", 0.5f + 0.04f * b + g / 2, menu_selector(PlayerInPrisonPopupLayer::onRescueClicked));
    // Fills in the countdown at once; the label was created empty and would stay so until the next
    // tick. It has to come after m_escapeLabel is set.
    updateBySecond();
    return true;
}

void PlayerInPrisonPopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    const int64_t remaining = Player::sharedPlayer()->getHero()->getEscapeRemainingTime();
    ScreenText::setText(m_escapeLabel, ScreenText::keyValue("escape_time_remain", ScreenText::clockText(remaining)));
}

void PlayerInPrisonPopupLayer::onLocateClicked(CCObject*)
{
    MapLocate::send(m_captor->getCityY(), m_captor->getCityX());
}

void PlayerInPrisonPopupLayer::onRescueClicked(CCObject*)
{
    // Nothing is sent yet. The tag kRescuePrompt is what lets handleMessageResult() recognise the
    // answer to this prompt.
    const std::string text = safeFormat(getString("prisoner_rescue_prompt"), ransom());
    MI::sharedMI()->showMessageBox(text.c_str(), 1, 0, nullptr, ScreenTag::kRescuePrompt);
}

bool PlayerInPrisonPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != ScreenTag::kRescuePrompt) return false;
    // A button other than OK sends nothing, but the answer still counts as handled.
    if (buttonTag == BrennmarMainLayer::kOkButton) ScreenActions::send(new ProtocolPrisonerRescue());
    return true;
}

bool PlayerInPrisonPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    // Replies to the locate button's request are offered to MapLocate before the rescue reply is
    // looked for.
    if (MapLocate::answer(protocol)) return true;
    if (replyOf<ProtocolPrisonerRescue>(protocol) == nullptr) return false;
    // Already free is as good as freed.
    if (protocol->getResult() == 0 || protocol->getErrorCode() == ErrorCode::kAlreadyDone) {
        // The calls after the close are static and use no member of this popup.
        onCloseButton();
        ScreenActions::toast("rescue_success");
        ScreenActions::refreshAll();
    } else if (protocol->getErrorCode() == ErrorCode::kNotEnough) {
        BrennmarMainLayer::showNotEnoughPrompt(ScreenText::kGoldProperty);
    }
    // Other errors end here too: the popup stays open and shows no message of its own.
    return true;
}
