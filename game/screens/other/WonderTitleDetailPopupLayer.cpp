/*
 * Shows one title with its picture, owner and effects, and lets it be granted or taken away. show
 * builds both buttons on the same spot, and updateByData then shows one of them at most, depending
 * on the title's holder and on the target player. A tap sends a request, and handleNetworkResult
 * turns the reply into a toast; on success it also refreshes the screens and closes the popup.
 */
#include "screens/other/WonderTitleDetailPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/Effect.h"
#include "data/StringResCache.h"
#include "data/city/WonderTitle.h"
#include "data/city/WonderTitleData.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/city/ProtocolAssignWonderTitle.h"
#include "protocol/city/ProtocolUnassignWonderTitle.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/other/WonderLook.h"
#include "screens/other/WonderTitleTableView.h"

WonderTitleDetailPopupLayer::WonderTitleDetailPopupLayer(WonderTitleData* title, Player* targetPlayer)
    : m_title(title), m_targetPlayer(targetPlayer)
{
    setAnimationStyle(kScalePop);
    // Registered in the constructor, so that it is done before show draws the title's picture.
    WonderLook::addTitlePictures(this);
}

WonderTitleDetailPopupLayer::~WonderTitleDetailPopupLayer() = default;

WonderTitleDetailPopupLayer* WonderTitleDetailPopupLayer::create(WonderTitleData* title, Player* targetPlayer)
{
    auto* popup = new WonderTitleDetailPopupLayer(title, targetPlayer);
    popup->autorelease();
    return popup;
}

bool WonderTitleDetailPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    // Null for a title id the server names and the wonder data lacks: no picture, name or effects.
    WonderTitle* title = m_title->getTitle();
    const float w = 0.75f * getAspectScale();
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, w, 0.9f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(w, 0.9f);
    const CCRect plate(0.5f, 0.8735f, imageWidthRatio("title_text_bg_1.png", 0.072f, this), 0.072f);
    MISprite::create("title_text_bg_1.png", plate, this, 1);
    ScreenText::label(getString("title_detail"), 0.036f, plate, this, 1, ScreenText::kGold);

    const float left = 0.5f - 0.42f * w;
    const float a = imageWidthRatio("frame_quality_0.png", 0.1575f, this);
    const CCRect picture(left + a / 2, 0.74075f, a, 0.1575f);
    // The picture is created before the frame on the same rectangle, so that the frame lies on
    // top.
    if (title != nullptr) MISprite::create(title->getImage()->getCString(), picture, this, 1);
    MISprite::create("frame_quality_0.png", picture, this, 1);
    const float textLeft = left + a + 0.02f;
    // The text takes the space from 0.02 right of the picture to the right margin: with w = 0.5
    // and a = 0.1 it starts at 0.41, ends at 0.71 and is 0.3 wide.
    const float textWidth = 0.5f + 0.42f * w - textLeft;
    // For an unknown title the line is still drawn, with an empty value.
    ScreenText::label(ScreenText::keyValue("player_title", title != nullptr ? textOf(title->getName()) : "").c_str(),
                      0.0336f, CCRect(textLeft + textWidth / 2, 0.78012f, textWidth, 0.05f), this, 0,
                      ScreenText::kWhite);
    m_ownerLabel = ScreenText::label("", 0.0336f, CCRect(textLeft + textWidth / 2, 0.70137f, textWidth, 0.05f), this, 0,
                                     ScreenText::kWhite);

    const CCRect effectBar(0.5f, 0.61092f, imageWidthRatio("bg_text_11.png", 0.055f, this), 0.055f);
    MISprite::create("bg_text_11.png", effectBar, this, 1);
    ScreenText::label(getString("effect"), 0.0336f, effectBar, this, 1, ScreenText::kWhite);
    CCArray* effects = title != nullptr ? title->getEffects() : nullptr;
    // The lines step down by 0.072 from here, so the third is centred at 0.37985. Five fit above
    // the buttons: the fifth is centred at 0.23585 and ends at 0.21085, while the buttons reach up
    // to 0.17225.
    float y = 0.52385f;
    for (unsigned int i = 0; effects != nullptr && i < effects->count(); ++i) {
        auto* effect = static_cast<Effect*>(effects->objectAtIndex(i));
        ScreenText::label(effect->getNameAndValueText(effect), 0.0308f, CCRect(0.5f, y, 0.84f * w, 0.05f), this, 1,
                          ScreenText::kPale);
        ++m_effectCount;
        y -= 0.072f;
    }

    const float b = imageWidthRatio("bg_button_3.png", 0.096f, this);
    const CCRect buttons(0.5f, 0.12425f, b, 0.096f);
    m_cancelButton = ButtonLabelTTF::create("bg_button_3.png", "bg_button_3.png", getString("cancel_title"), buttons,
                                            getTouchPriority(), this, this,
                                            menu_selector(WonderTitleDetailPopupLayer::onCancelTitle));
    m_grantButton = ButtonLabelTTF::create("bg_button_3.png", "bg_button_3.png", getString("grant_title"), buttons,
                                           getTouchPriority(), this, this,
                                           menu_selector(WonderTitleDetailPopupLayer::onGrantTitle));
    for (ButtonLabelTTF* button : {m_cancelButton.get(), m_grantButton.get()}) button->setTextColor(ScreenText::kWhite);
    // Until this call the two buttons cover each other and the owner line is empty. It must follow
    // the creation of all three.
    updateByData();
    return true;
}

void WonderTitleDetailPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    ScreenText::setText(m_ownerLabel, WonderTitleTableView::ownerText(m_title));
    // A held title offers only "cancel_title", even when there is a target player. A free one
    // offers "grant_title" if there is a player to give it to, and otherwise no button at all, so
    // onGrantTitle is reached from the button only with a target.
    const bool held = m_title->getHolder() != nullptr;
    m_cancelButton->setVisible(held);
    m_grantButton->setVisible(!held && m_targetPlayer != nullptr);
}

void WonderTitleDetailPopupLayer::onCancelTitle(CCObject*)
{
    ScreenActions::send(new ProtocolUnassignWonderTitle(m_title));
}

void WonderTitleDetailPopupLayer::onGrantTitle(CCObject*)
{
    ScreenActions::send(new ProtocolAssignWonderTitle(m_title, m_targetPlayer));
}

bool WonderTitleDetailPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool cancel = replyOf<ProtocolUnassignWonderTitle>(protocol) != nullptr;
    const bool grant = replyOf<ProtocolAssignWonderTitle>(protocol) != nullptr;
    // From here on exactly one of the two flags is set, so testing cancel alone is enough to
    // choose the success text.
    if (!cancel && !grant) return false;
    if (protocol->getResult() == 0) {
        ScreenActions::toast(cancel ? "cancel_title_success" : "grant_title_success");
        // The refresh comes before the close, while this popup is still open.
        ScreenActions::refreshAll();
        onCloseButtonClicked();
        return true;
    }
    const int32_t error = protocol->getErrorCode();
    // A refusal reads the same for both requests; the other errors are tied to the request they
    // can be explained for.
    if (error == ErrorCode::kRefused) {
        ScreenActions::toast("only_king_allowed_to_do_this");
    } else if (cancel && error == ErrorCode::kNotNow) {
        ScreenActions::toast("king_title_cannot_be_unassigned");
    } else if (grant && error == ErrorCode::kAlreadyDone) {
        ScreenActions::toast("player_already_has_a_title");
    } else if (grant && error == ErrorCode::kAlreadyUnderway) {
        ScreenActions::toast("title_is_hold_by_another_player");
    }
    // A failed reply is also used up here, with or without a toast, and the popup stays open for
    // another try.
    return true;
}
