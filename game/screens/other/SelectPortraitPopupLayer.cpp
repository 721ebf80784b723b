/*
 * Lets the player pick one of a numbered series of images and acts on the choice according to the
 * purpose. create stores the set-up and registers the images, and show builds the price line, the
 * grid and the buttons. "ok" turns the selection into an id: the hero and alliance purposes send
 * it and wait for handleNetworkResult, while the hand-back purpose passes it to the main layer and
 * closes at once. The image names are added in id order, so a name's index in the table's data is
 * its id.
 */
#include "screens/other/SelectPortraitPopupLayer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MIScale9Sprite.h"
#include "model/alliance/Alliance.h"
#include "protocol/account/ProtocolPlayerChangePortrait.h"
#include "protocol/alliance/ProtocolAllianceChangePortrait.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/other/SelectPortraitTableView.h"

namespace {

constexpr float kPriceFont = 0.038f;
// Ids start at 0, so the grid holds at most 1000 images.
constexpr int32_t kHighestIdLimit = 999;

}  // namespace

SelectPortraitPopupLayer::~SelectPortraitPopupLayer() = default;

SelectPortraitPopupLayer* SelectPortraitPopupLayer::create(int32_t costId, int64_t costAmount, const char* text,
                                                           int32_t highestId, const char* imageFormat,
                                                           const char* frameImage, int32_t purpose, CCObject* extra)
{
    auto* popup = new SelectPortraitPopupLayer();
    popup->autorelease();
    popup->setTag(kTag);
    popup->setAnimationStyle(kScalePop);
    popup->m_costId = costId;
    popup->m_costAmount = costAmount;
    // Left unset for null; with no cost the price line is then omitted.
    if (text != nullptr) popup->m_text = CCString::create(text);
    // The highest id comes from the data files: a runaway value must not build a runaway grid.
    popup->m_highestId = std::clamp(highestId, -1, kHighestIdLimit);
    // Null becomes an empty string, because std::string cannot take a null pointer.
    popup->m_imageFormat = imageFormat != nullptr ? imageFormat : "";
    popup->m_frameImage = frameImage != nullptr ? frameImage : "";
    popup->m_purpose = purpose;
    popup->m_extra = extra;
    for (const char* image : {"bg_popup_2.png", "bg_button_7.png", "tag_tick.png", "bg_empty.png"})
        popup->addImageResource(image, false);
    if (!popup->m_frameImage.empty()) popup->addImageResource(popup->m_frameImage.c_str(), false);
    // The highest id is included: 2 registers images 0, 1 and 2. With -1 the loop does not run,
    // and show builds an empty grid.
    for (int32_t i = 0; i <= popup->m_highestId; ++i)
        popup->addImageResource(safeFormat(popup->m_imageFormat.c_str(), i).c_str(), false);
    return popup;
}

bool SelectPortraitPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float b = 0.58f * getAspectScale();
    const float e = 0.9f * b;
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, b, 0.76f), CCRect(6, 6, 16, 19), this, 1);

    const char* costKey = getString("cost");
    const float c = textWidthRatio(costKey, kPriceFont, 0.076f, this);
    // Centres the label so that its left edge meets the grid's at 0.5 - e / 2.
    const float g = 0.5f - e / 2 + c / 2;
    const char* price = nullptr;
    // Three cases: without a cost the caller's text or nothing, with an amount the word for cost
    // plus the amount, and with an amount of 0 the word for free.
    if (m_costId == kNoCost) {
        price = m_text != nullptr ? m_text->getCString() : nullptr;
    } else if (m_costAmount != 0) {
        price = costKey;
        // The amount takes the width left after the word and a small gap. With b = 0.58 and c =
        // 0.08, e is 0.522 and m is 0.4246, and its right edge falls at 0.761, the same as the
        // grid's.
        const float m = e - c - 0.03f * b;
        CostSprite::create(m_costId, m_costAmount, 0, 1, CCRect(g + c / 2 + 0.03f * b + m / 2, 0.804f, m, 0.076f),
                           getTouchPriority(), this)
            ->setTextColor(ScreenText::kWhite);
    } else {
        price = getString("free");
    }
    if (price != nullptr) ScreenText::label(price, kPriceFont, CCRect(g, 0.804f, c, 0.076f), this, 0, ScreenText::kWhite);

    m_table = SelectPortraitTableView::create(m_frameImage.c_str(), CCRect(0.5f, 0.5095f, e, 0.437f), 2.5f,
                                              getTouchPriority(), this);
    // Starts with one reference, which is released below once the table has the array. chosenId
    // later reads it back through getData.
    auto* names = new CCArray();
    names->init();
    // Each name through the checked formatter: the format comes from the caller's data.
    for (int32_t i = 0; i <= m_highestId; ++i) names->addObject(CCString::create(safeFormat(m_imageFormat.c_str(), i)));
    m_table->setData(names, 1);
    names->release();

    // Each button stays 0.1 of its width from the middle. With d = 0.2 the centres are 0.38 and
    // 0.62, leaving a gap of 0.04.
    const float d = imageWidthRatio("bg_button_7.png", 0.095f, this);
    ButtonLabelTTF* ok = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("ok"),
                                                CCRect(0.5f - 0.1f * d - d / 2, 0.2055f, d, 0.095f), getTouchPriority(),
                                                this, this, menu_selector(SelectPortraitPopupLayer::onOkClicked));
    ButtonLabelTTF* cancel = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("cancel"),
                                                    CCRect(0.5f + 0.1f * d + d / 2, 0.2055f, d, 0.095f),
                                                    getTouchPriority(), this, this,
                                                    menu_selector(SelectPortraitPopupLayer::onCancelClicked));
    for (ButtonLabelTTF* button : {ok, cancel}) button->setTextColor(ScreenText::kWhite);
    return true;
}

// Finds the id as the position of the selected name in the table's data, so selecting the third
// name gives 2. Returns -1 without a selection, without data, or when the name is not found and
// the index is not below the count.
int32_t SelectPortraitPopupLayer::chosenId()
{
    CCArray* selected = m_table->getSelectedItems();
    CCArray* data = m_table->getData();
    if (selected == nullptr || data == nullptr || selected->count() == 0) return -1;
    const unsigned int index = data->indexOfObject(selected->objectAtIndex(0));
    return index < data->count() ? static_cast<int32_t>(index) : -1;
}

void SelectPortraitPopupLayer::onOkClicked(CCObject*)
{
    const int32_t chosen = chosenId();
    // Without a selection "ok" does nothing and the popup stays open.
    if (chosen < 0) return;
    // The two purposes that go to the server leave the popup open here; a successful reply closes
    // it.
    if (m_purpose == kHeroPortrait) {
        ScreenActions::send(new ProtocolPlayerChangePortrait(chosen));
    } else if (m_purpose == kAllianceBadge) {
        // The alliance settings, the one opener for a badge, pass their alliance.
        ScreenActions::send(new ProtocolAllianceChangePortrait(static_cast<Alliance*>(m_extra), chosen));
    } else if (m_purpose == kHandBack) {
        // Without a current main layer the choice is dropped, yet the popup still closes.
        if (MIMainLayer* screen = MIMainLayer::getCurrentMainLayer()) {
            CCInteger* id = CCInteger::create(chosen);
            screen->handleMessageResult(kHandBack, ScreenTag::kPortraitChosen, id);
        }
        onCloseButton();
    }
}

void SelectPortraitPopupLayer::onCancelClicked(CCObject*)
{
    onCloseButton();
}

bool SelectPortraitPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool alliance = replyOf<ProtocolAllianceChangePortrait>(protocol) != nullptr;
    const bool hero = replyOf<ProtocolPlayerChangePortrait>(protocol) != nullptr;
    // Replies to other requests are left for other handlers. From here on the reply counts as
    // handled, even when its error matches no branch and no message appears.
    if (!alliance && !hero) return false;
    const int32_t error = protocol->getErrorCode();
    if (protocol->getResult() == 0) {
        ScreenActions::toast("change_success");
        onCloseButton();
        ScreenActions::refreshAll();
    } else if (error == ErrorCode::kNotEnough) {
        // The prompt is for the resource the popup was opened with. The popup stays open, so the
        // choice can be confirmed again.
        BrennmarMainLayer::showNotEnoughPrompt(m_costId);
        // Tested for the alliance request alone; a hero request with this error shows no message.
        ScreenActions::refreshAll();
    } else if (alliance && error == ErrorCode::kMissing) {
        ScreenActions::toast("no_longer_in_alliance");
    } else if (error == ErrorCode::kRefused) {
        // The same error code gets a different text depending on which request was refused.
        ScreenActions::toast(alliance ? "you_have_no_right" : "cannot_be_done_due_to_target_status");
    }
    return true;
}
