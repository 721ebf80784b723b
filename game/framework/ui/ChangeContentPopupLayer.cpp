/*
 * Lays out an input dialog and carries its text to the server and the answer back. create stores
 * the settings, show builds the single-line or multi-line field from them, and onOk checks the
 * text by kind before send has a hook make the request. The reply comes in through
 * handleNetworkResult, which ends in succeeded, notEnough or a toast. The installed hooks are
 * shared by all instances, and every use tests first whether the function is there.
 */
#include "framework/ui/ChangeContentPopupLayer.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/FrameworkHooks.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MIEditBoxMultiLine.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/ToastSprite.h"

namespace {

ChangeContentPopupLayer::Hooks& hooks()
{
    // Built on first use, so setHooks works however early it is called.
    static ChangeContentPopupLayer::Hooks current;
    return current;
}

constexpr const char* kPanel = "bg_popup_2.png";
constexpr const char* kButton = "bg_button_7.png";
constexpr const char* kField = "bg_text_8.png";
constexpr const char* kFieldBackground = "bg_empty.png";

void toast(const char* key)
{
    ToastSprite::showToast(FrameworkHooks::text(key));
}

// The decimal int64 the text starts with, or 1 when none can be read from it.
int64_t readRecruitType(const std::string& text)
{
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise turn a good number into 1. "3abc" gives 3, "abc" and a number too large for the
    // type give 1.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE) return 1;
    return value;
}

}  // namespace

void ChangeContentPopupLayer::setHooks(Hooks newHooks)
{
    // Replaces the whole set: a function left empty in the new hooks is gone, even if it was
    // installed before.
    hooks() = std::move(newHooks);
}

ChangeContentPopupLayer::~ChangeContentPopupLayer()
{
    // The title is null when none was given, and the field pointers are null until show has built
    // one of them.
    if (m_title != nullptr) m_title->release();
    if (m_initialText != nullptr) m_initialText->release();
    if (m_editBox != nullptr) m_editBox->release();
    if (m_editBoxMultiLine != nullptr) m_editBoxMultiLine->release();
}

ChangeContentPopupLayer* ChangeContentPopupLayer::create(int costProperty, int64_t costAmount, const char* title,
                                                         const char* initialText, int maxLength, bool multiLine,
                                                         int kind, CCObject* target, int inputMode)
{
    auto* popup = new ChangeContentPopupLayer();
    popup->setTag(kTag);
    popup->setAnimationStyle(kScalePop);
    popup->m_costProperty = costProperty;
    popup->m_costAmount = costAmount;
    popup->m_title = title != nullptr ? new CCString(title) : nullptr;
    // Unlike the title, this is never left null, as show and onOk read it without a check.
    popup->m_initialText = new CCString(initialText != nullptr ? initialText : "");
    popup->m_maxLength = maxLength;
    popup->m_multiLine = multiLine;
    popup->m_kind = kind;
    popup->m_target = target;
    popup->m_inputMode = inputMode;
    for (const char* image : {kPanel, kButton, kField, kFieldBackground, "tag_gold.png", "tag_plus.png"}) {
        popup->addImageResource(image, false);
    }
    popup->autorelease();
    return popup;
}

bool ChangeContentPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float s = getAspectScale();
    const float g = 0.55f * s;
    const float m = 0.9f * g;
    // The panel grows by 0.175 for the multi-line field, exactly as much as the field itself, so
    // the margins stay equal. Single line: title row at 0.60675, field at 0.5028, buttons at
    // 0.39605. The buttons then end at 0.3495, which is 0.0245 above the panel's bottom edge at
    // 0.325, the same gap as at the top. Change one height and the other must follow.
    const float p = m_multiLine ? 0.525f : 0.35f;
    const float f = m_multiLine ? 0.2604f : 0.0854f;
    const float b = imageWidthRatio(kButton, 0.0931f, this);
    MIScale9Sprite::create(kPanel, CCRect(0.5f, 0.5f, g, p), CCRect(6, 6, 16, 19), this, 1);

    const float y1 = 0.5f + p / 2 - 0.0245f - 0.04375f;
    const char* titleText = "";
    // A cost property takes the title's place, so a title passed along with one is not shown.
    if (m_costProperty != -1) {
        titleText = FrameworkHooks::text(m_costAmount != 0 ? "cost" : "free");
    } else if (m_title != nullptr) {
        titleText = m_title->getCString();
    }
    if (*titleText != '\0') {
        const float t = textWidthRatio(titleText, 0.04375f, 0.0875f, this);
        MILabelTTF* label =
            MILabelTTF::create(titleText, 0.04375f, CCRect(0.5f - m / 2 + t / 2, y1, t, 0.0875f), this, 1, 0, 1);
        label->setColor(ccColor3B{255, 255, 255});
        if (m_costProperty != -1 && m_costAmount != 0) {
            // The price gets what the text leaves of the row, aligned left right behind it. Plus
            // mode 1 brings up the plus button while the balance is below the price.
            const float rest = m - t;
            CostSprite::create(m_costProperty, m_costAmount, 0, 1, CCRect(0.5f - m / 2 + t + rest / 2, y1, rest, 0.0875f),
                               getTouchPriority(), this)
                ->setTextColor(ccColor3B{255, 255, 255});
        }
    }
    if (isNickname()) {
        ButtonLabelTTF::create(kButton, kButton, FrameworkHooks::text("random"),
                               CCRect(0.5f + m / 2 - b / 2, y1, b, 0.0931f), getTouchPriority(), this, this,
                               menu_selector(ChangeContentPopupLayer::onRandom))
            ->setTextColor(ccColor3B{255, 255, 255});
    }

    const float y2 = y1 - 0.04375f - 0.0175f - f / 2;
    MIScale9Sprite::create(kField, CCRect(0.5f, y2, m, f), CCRect(15, 15, 65, 18), this, 1);
    if (m_multiLine) {
        // The ratio is the single-line field's height as a share of this taller one, about 0.33.
        m_editBoxMultiLine = MIEditBoxMultiLine::create(CCRect(0.5f, y2, 0.9f * m, 0.85f * f), 0.0854f / f,
                                                        getTouchPriority(), this, kFieldBackground, CCRect(1, 1, 1, 1));
        m_editBoxMultiLine->retain();
        m_editBoxMultiLine->setMaxLength(m_maxLength);
        m_editBoxMultiLine->setText(m_initialText->getCString());
        m_editBoxMultiLine->setInputMode(m_inputMode);
    } else {
        m_editBox = MIEditBox::create(CCRect(0.5f, y2, 0.9f * m, 0.85f * f), getTouchPriority(), this,
                                      kFieldBackground, CCRect(1, 1, 1, 1), 1);
        m_editBox->retain();
        m_editBox->setMaxLength(m_maxLength);
        m_editBox->setText(m_initialText->getCString());
        m_editBox->setInputMode(static_cast<EditBoxInputMode>(m_inputMode));
    }

    const float y3 = y2 - f / 2 - 0.0175f - 0.04655f;
    ButtonLabelTTF* ok = ButtonLabelTTF::create(kButton, kButton, FrameworkHooks::text("ok"),
                                                CCRect(0.5f - 0.6f * b, y3, b, 0.0931f), getTouchPriority(),
                                                this, this, menu_selector(ChangeContentPopupLayer::onOk));
    // Cancel goes straight to the base class's close handler and sends nothing.
    ButtonLabelTTF* cancel = ButtonLabelTTF::create(
        kButton, kButton, FrameworkHooks::text("cancel"), CCRect(0.5f + 0.6f * b, y3, b, 0.0931f),
        getTouchPriority(), this, this, menu_selector(BrennmarPopupLayer::onCloseButton));
    for (ButtonLabelTTF* button : {ok, cancel}) button->setTextColor(ccColor3B{255, 255, 255});
    return true;
}

std::string ChangeContentPopupLayer::getInputText()
{
    // show builds only one of the two fields, so at most one branch applies; before show the
    // result is empty.
    const char* text = nullptr;
    if (m_editBoxMultiLine != nullptr) text = m_editBoxMultiLine->getText();
    if (m_editBox != nullptr) text = m_editBox->getText();
    return text != nullptr ? text : "";
}

void ChangeContentPopupLayer::setInputText(const char* text)
{
    // The stored initial text stays as it was, so onOk still compares with the value the dialog
    // was created with.
    if (m_editBoxMultiLine != nullptr) m_editBoxMultiLine->setText(text);
    if (m_editBox != nullptr) m_editBox->setText(text);
}

void ChangeContentPopupLayer::onRandom(CCObject*)
{
    if (m_editBox != nullptr && hooks().randomNickname) m_editBox->setText(hooks().randomNickname().c_str());
}

void ChangeContentPopupLayer::send(const std::string& text, int64_t value)
{
    // With no hook or no request for this kind, the attempt ends in the log and the dialog stays
    // open.
    MIProtocol* request = hooks().makeRequest ? hooks().makeRequest(m_kind, m_target, text, value) : nullptr;
    if (request == nullptr) {
        CCLog("ChangeContentPopupLayer: no request for kind %d", m_kind);
        return;
    }
    MI::sharedMI()->sendProtocol(request, true);
}

void ChangeContentPopupLayer::onOk(CCObject*)
{
    const std::string text = getInputText();
    const bool banned = hooks().containsBanWord && hooks().containsBanWord(text);
    // Alliance changes are sent only if the text differs from the initial one; pressing OK on an
    // unchanged text does nothing visible.
    if (text != m_initialText->getCString()) {
        if (m_kind == kAllianceDescription) {
            // Banned words are masked here instead of refused, and an empty description may be
            // sent, which the name and recruit type do not allow.
            send(hooks().filterBanWords ? hooks().filterBanWords(text) : text, 0);
        } else if (m_kind == kAllianceName && !text.empty()) {
            FrameworkHooks::NameLimits limits;
            const int longest = FrameworkHooks::nameLimits(&limits) ? limits.allianceNameMax : m_maxLength;
            // The checks form one chain, so the player sees a single toast for the first rule
            // broken.
            if (hasInvalidInputChars(text.c_str())) {
                toast("input_contain_special_char");
            } else if (utf8Length(text.c_str()) > longest) {
                ToastSprite::showToast(
                    safeFormat(FrameworkHooks::text("alliance_name_too_long"), m_maxLength).c_str());
            } else if (banned) {
                toast("input_contain_ban_word");
            } else {
                send(text, 0);
            }
        } else if (m_kind == kAllianceRecruitType && !text.empty()) {
            // The request gets both forms: "2" is sent as the text "2" and the number 2.
            send(text, readRecruitType(text));
        }
    }
    // Outside the comparison above, so a nickname is sent even when unchanged. Its length is not
    // checked here; a wrong one is reported through the server's error 20011.
    if (isNickname() && !text.empty()) {
        if (banned) {
            toast("input_contain_ban_word");
        } else {
            send(text, 0);
        }
    }
}

void ChangeContentPopupLayer::succeeded()
{
    toast("change_success");
    onCloseButton();
    MIMainLayer::getCurrentMainLayer()->updateByData();
}

void ChangeContentPopupLayer::notEnough()
{
    // The dialog is not closed, so the player can press OK again once the balance is sufficient.
    if (hooks().showNotEnough) hooks().showNotEnough(m_costProperty);
    MIMainLayer::getCurrentMainLayer()->updateByData();
}

bool ChangeContentPopupLayer::handleNetworkResult(MIProtocol* reply)
{
    // The base class goes first, and a reply it consumes is not looked at here.
    if (BrennmarPopupLayer::handleNetworkResult(reply)) return true;
    const int code = reply->getCode();
    if (code != kAllianceNameReply && code != kAllianceDescriptionReply && code != kRecruitTypeReply &&
        code != kNicknameReply) {
        return false;
    }
    // Without the hook no recruit-type reply can be claimed, and it is left to other handlers.
    if (code == kRecruitTypeReply && !(hooks().isOwnRecruitTypeReply && hooks().isOwnRecruitTypeReply(reply))) {
        return false;
    }
    // The nickname reply goes on to the other handlers.
    const bool consumed = code != kNicknameReply;
    if (reply->getResult() == 0) {
        succeeded();
        return consumed;
    }
    // The same error can mean different things per reply: 20025 is a missing right for an alliance
    // and a target status for a nickname. A combination not listed below shows no toast, yet the
    // return value stays the same.
    const int error = reply->getErrorCode();
    const bool alliance = code != kNicknameReply;
    if (error == 20009 && alliance) {
        toast("no_longer_in_alliance");
    } else if (error == 20025) {
        toast(alliance ? "you_have_no_right" : "cannot_be_done_due_to_target_status");
    } else if (error == 20013 && (code == kAllianceNameReply || code == kNicknameReply)) {
        notEnough();
    } else if (error == 20008 && (code == kAllianceNameReply || code == kNicknameReply)) {
        toast("name_exist");
    } else if (error == 20011 && code == kAllianceDescriptionReply) {
        ToastSprite::showToast(
            safeFormat(FrameworkHooks::text("alliance_description_too_long"), m_maxLength).c_str());
    } else if (error == 20011 && code == kNicknameReply) {
        // Without the game's limits the field's own length is all there is to say.
        FrameworkHooks::NameLimits limits{m_maxLength, 1, m_maxLength};
        FrameworkHooks::nameLimits(&limits);
        ToastSprite::showToast(safeFormat(FrameworkHooks::text("wrong_player_nickname_length"),
                                          limits.nicknameMin, limits.nicknameMax)
                                   .c_str());
    }
    return consumed;
}
