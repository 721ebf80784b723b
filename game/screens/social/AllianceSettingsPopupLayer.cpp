/*
 * Shows an alliance's name, portrait and recruiting type, and starts the changes to them. show()
 * builds the fixed widgets and then calls updateByData, which fills in what depends on the
 * alliance and runs again after a successful change of type. Tapping a recruiting type only sends
 * a request; the selection follows the alliance's data, not the tap. Name, portrait and
 * requirement are each edited in a child popup opened from here.
 */
#include "screens/social/AllianceSettingsPopupLayer.h"

#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/ChangeContentPopupLayer.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/alliance/Alliance.h"
#include "protocol/alliance/ProtocolAllianceChangeRecruitType.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TextOf.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/AllianceScreenParts.h"

using namespace AllianceScreenParts;

namespace {

constexpr float kSettingsFont = 0.0385f;
constexpr float kSettingsRow = 0.077f;

}  // namespace

// adopt takes over the reference that new created, so the group needs no release, unlike the items
// added to it in show(). The tag lets the popup be found among its parent's children.
AllianceSettingsPopupLayer::AllianceSettingsPopupLayer(Alliance* alliance)
    : m_alliance(alliance), m_radio(Retained<MIRadioGroup>::adopt(new MIRadioGroup()))
{
    setTag(kTag);
    setAnimationStyle(kScalePop);
}

AllianceSettingsPopupLayer::~AllianceSettingsPopupLayer() = default;

AllianceSettingsPopupLayer* AllianceSettingsPopupLayer::create(Alliance* alliance)
{
    auto* popup = new AllianceSettingsPopupLayer(alliance);
    popup->autorelease();
    return popup;
}

bool AllianceSettingsPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    // w is the panel's width and cw that of the content inside it. With an aspect scale of 1 they
    // are 0.75 and 0.6, so the content runs from left = 0.2 to 0.8.
    const float w = 0.75f * getAspectScale();
    const float cw = 0.8f * w;
    const float left = 0.5f - cw / 2;
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, w, 0.7f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(w, 0.7f);
    const float tw = imageWidthRatio("title_text_bg_1.png", 0.07f, this);
    MISprite::create("title_text_bg_1.png", CCRect(0.5f, 0.794f, tw, 0.07f), this, 1);
    label(getString("settings"), 0.042f, CCRect(0.5f, 0.794f, tw, 0.07f), this, 1, kGold);

    const float b = imageWidthRatio("bg_button_7.png", kSettingsRow, this);
    // The change buttons share this x, which puts their right edges on the content's right edge.
    const float changeX = 0.5f + cw / 2 - b / 2;
    const auto changeButton = [&](float y, SEL_MenuHandler handler) {
        button("bg_button_7.png", "change", CCRect(changeX, y, b, kSettingsRow), getTouchPriority(), this, this, handler, kWhite);
    };
    label(getString("alliance_name"), kSettingsFont, CCRect(0.5f, 0.69145f, cw, kSettingsRow), this, 0, kWhite);
    // Lies in the same rectangle as its caption, which is aligned left while the name is centred.
    // It stays empty until updateByData.
    m_nameLabel = label("", kSettingsFont, CCRect(0.5f, 0.69145f, cw, kSettingsRow), this, 1, kWhite);
    changeButton(0.69145f, menu_selector(AllianceSettingsPopupLayer::onChangeName));

    label(getString("alliance_portrait"), kSettingsFont, CCRect(0.5f, 0.5854f, cw, kSettingsRow), this, 0, kWhite);
    const float q = imageWidthRatio("frame_quality_0.png", 0.154f, this);
    // Kept as a member because updateByData creates the portrait anew in this place each time.
    m_portraitRect = CCRect(0.5f, 0.5469f, q, 0.154f);
    addChild(MISprite::create("frame_quality_0.png", m_portraitRect, this, 0), 1);
    changeButton(0.5084f, menu_selector(AllianceSettingsPopupLayer::onChangePortrait));

    const float t = imageWidthRatio("bg_text_11.png", 0.05775f, this);
    MISprite::create("bg_text_11.png", CCRect(0.5f, 0.412f, t, 0.05775f), this, 1);
    label(getString("recruit_settings"), 0.03465f, CCRect(0.5f, 0.412f, t, 0.05775f), this, 1, kWhite);

    const float r = imageWidthRatio("button_on.png", kSettingsRow, this);
    const CCRect openRadio(left + r / 2, 0.3155f, r, kSettingsRow);
    const CCRect applyRadio(left + r / 2, 0.2095f, r, kSettingsRow);
    // Each recruiting type has an off item, which takes touches, and an on sprite in the same
    // rectangle, which takes none. The type already selected shows its on sprite and so cannot be
    // sent again by a tap.
    m_openItem = MIMenuItemImage::create("button_off.png", "button_off.png", openRadio, this, this,
                                         menu_selector(AllianceSettingsPopupLayer::onOpenRecruit));
    m_applyItem = MIMenuItemImage::create("button_off.png", "button_off.png", applyRadio, this, this,
                                          menu_selector(AllianceSettingsPopupLayer::onApplyRecruit));
    m_openOn = MISprite::create("button_on.png", openRadio, this, 1);
    m_applyOn = MISprite::create("button_on.png", applyRadio, this, 1);
    const float textLeft = left + r + 0.03f * w;
    // The text fills the space between the radio button and the change button. With w = 0.75, r =
    // 0.05 and b = 0.15 it starts at 0.2725 and ends at the button's left edge, 0.65, so it is
    // 0.3775 wide.
    const float textWidth = changeX - b / 2 - textLeft;
    m_detailLabel = label("", kSettingsFont, CCRect(textLeft + textWidth / 2, 0.3155f, textWidth, kSettingsRow), this, 0, kWhite);
    changeButton(0.3155f, menu_selector(AllianceSettingsPopupLayer::onChangeRequirement));
    label(getString("apply_recruit_detail"), kSettingsFont, CCRect(textLeft + textWidth / 2, 0.2095f, textWidth, kSettingsRow), this, 0,
          kWhite);
    // The null marks the end of the item list.
    addMenuWithItems(this, getTouchPriority(), m_openItem.get(), m_applyItem.get(), nullptr);
    // The on node comes first in each pair, as MIRadioGroupItem expects; updateByData selects by
    // that same on node.
    for (auto [on, off] : {std::pair<CCNode*, CCNode*>{m_openOn, m_openItem}, {m_applyOn, m_applyItem}}) {
        auto* item = new MIRadioGroupItem(on, off);
        m_radio->addItem(item);
        item->release();
    }
    // Has to come last: it uses the labels, the portrait's rectangle and the filled radio group.
    updateByData();
    return true;
}

// Reads everything from the alliance, so it may be called at any time after show() has built the
// widgets.
void AllianceSettingsPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    Alliance* alliance = m_alliance;
    // Type 0 is open recruiting; any other value is shown as recruiting by application.
    m_radio->select(alliance->getRecruitmentType() != 0 ? m_applyOn.get() : m_openOn.get());
    // There is no portrait on the first call. Later the old one must leave the popup first, or the
    // new one would be laid over it.
    if (m_portrait != nullptr) m_portrait->removeFromParentAndCleanup(true);
    m_portrait = MISprite::create(safeFormat("face_alliance_%d.png", alliance->getPortraitId()).c_str(), m_portraitRect, this, 1);
    m_nameLabel->setString(textOf(alliance->getName()));
    m_detailLabel->setString(
        safeFormat(getString("open_recruit_detail"), static_cast<long long>(alliance->getRecruitmentFactor())).c_str());
}

// Sends the current requirement along with the new type, so that switching between open and
// application does not alter it.
void AllianceSettingsPopupLayer::sendType(int32_t type)
{
    ScreenActions::send(new ProtocolAllianceChangeRecruitType(m_alliance, type, m_alliance->getRecruitmentFactor(), false));
}

void AllianceSettingsPopupLayer::onOpenRecruit(CCObject*)
{
    sendType(0);
}

void AllianceSettingsPopupLayer::onApplyRecruit(CCObject*)
{
    sendType(1);
}

// The child popup gets the price in gold and the longest name allowed from GameData, together with
// the present name.
void AllianceSettingsPopupLayer::onChangeName(CCObject*)
{
    GameData* data = GameData::sharedGameData();
    showChildPopup(ChangeContentPopupLayer::create(CostSprite::kGold, data->getAllianceChangeNameCost(), "",
                                                   textOf(m_alliance->getName()), data->getAllianceNameLengthMax(), false,
                                                   ChangeContentPopupLayer::kAllianceName, m_alliance, 0),
                   0);
}

void AllianceSettingsPopupLayer::onChangePortrait(CCObject*)
{
    // The chooser takes the alliance as its target and sends the change itself.
    if (MIPopupLayer* chooser = ScreenSeams::createPopup(ScreenNames::kSelectPortraitPopupLayer,
                                                         ScreenTag::kAlliancePortraitChoice, m_alliance))
        showChildPopup(chooser, 0);
}

// The -1 and 0 stand where onChangeName passes gold and its cost, as this change has no price. The
// 3 stands where it passes the length limit, so the largest number that fits is 999.
void AllianceSettingsPopupLayer::onChangeRequirement(CCObject*)
{
    const std::string requirement = safeFormat("%lld", static_cast<long long>(m_alliance->getRecruitmentFactor()));
    showChildPopup(ChangeContentPopupLayer::create(-1, 0, getString("recruit_requiremet"), requirement.c_str(), 3, false,
                                                   ChangeContentPopupLayer::kAllianceRecruitType, m_alliance, 2),
                   0);
}

// The base class goes first. A reply is claimed here only if it changed the type, and then true is
// returned even for an error that shows no toast.
bool AllianceSettingsPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    auto* reply = replyOf<ProtocolAllianceChangeRecruitType>(protocol);
    // The change-content popup answers its own requirement edits.
    if (reply == nullptr || reply->isRequirementOnly()) return false;
    if (reply->getResult() == 0) {
        ScreenActions::toast("change_success");
        // Moves the radio selection to the new type. It is read from the alliance, not from the
        // reply, so the alliance must already hold the change by now.
        updateByData();
    } else if (reply->getErrorCode() == ErrorCode::kMissing) {
        ScreenActions::toast("no_longer_in_alliance");
    } else if (reply->getErrorCode() == ErrorCode::kRefused) {
        ScreenActions::toast("you_have_no_right");
    }
    return true;
}
