/*
 * Shows who holds the wonder and offers six actions on it. show builds the labels, buttons and
 * badges once, and updateByData then fills them from the Wonder kept here; updateBySecond rewrites
 * only the state line. Attacking opens a rally popup, while the other actions send a request,
 * scouting only after a confirmation. The replies arrive in handleNetworkResult, which tells them
 * apart by type and answers with a toast, a redraw or a further popup.
 */
#include "screens/other/WonderPopupLayer.h"

#include <cstring>
#include <string>

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/Wonder.h"
#include "data/troops/TroopCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/city/ProtocolBuildingQueryWonderEnemies.h"
#include "protocol/city/ProtocolBuildingQueryWonderGarrison.h"
#include "protocol/city/ProtocolBuildingQueryWonderTitle.h"
#include "protocol/city/ProtocolBuildingWonderTax.h"
#include "protocol/map/ProtocolMapScout.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenText.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/WonderEnemyArmyListPopupLayer.h"
#include "screens/other/WonderTitlePopupLayer.h"

namespace {

constexpr int kWonderScoutOk = 1001;
constexpr int kWonderHideWhileChildOpen = 2;
constexpr int32_t kWonderScoutCostProperty = 800003;

// The order matters: a key's index is also the index of its handler in show and of its button in
// m_buttons, and it decides the button's place. A new key needs a handler at the same index and a
// larger m_buttons.
constexpr const char* kWonderActionKeys[] = {"attack_city", "recon_city", "tax", "player_title", "garrison", "enemy_army"};

}  // namespace

WonderPopupLayer::WonderPopupLayer(Wonder* wonder) : m_wonder(wonder)
{
    setTag(kTag);
    for (const char* image : {"bg_title_king.png", "bg_popup_27.png"}) addImageResource(image, false);
}

WonderPopupLayer::~WonderPopupLayer() = default;

WonderPopupLayer* WonderPopupLayer::create(Wonder* wonder)
{
    auto* popup = new WonderPopupLayer(wonder);
    popup->autorelease();
    return popup;
}

ButtonLabelTTF* WonderPopupLayer::getButton(const char* key) const
{
    // The null test comes before strcmp, which must not be given a null pointer.
    for (size_t i = 0; i < std::size(kWonderActionKeys); ++i)
        if (key != nullptr && std::strcmp(key, kWonderActionKeys[i]) == 0) return m_buttons[i];
    return nullptr;
}

bool WonderPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = imageWidthRatio("bg_popup_27.png", 0.8f, this);
    MISprite::create("bg_popup_27.png", CCRect(0.5f, 0.4575f, w, 0.8f), this, 1);
    addTitle(getString("wonder"), 0.715f);
    addCloseAndHelpButtons(w, 0.715f);

    // The content keeps 0.08 w clear on both sides of the panel, and the text takes what is left
    // beside the king's picture. With w = 1 and k = 0.2, left is 0.08, the text starts at 0.3 and
    // is 0.62 wide.
    const float left = 0.5f - 0.42f * w;
    const float k = imageWidthRatio("bg_title_king.png", 0.1632f, this);
    const CCRect king(left + k / 2, 0.6879f, k, 0.1632f);
    MISprite::create("bg_title_king.png", king, this, 1);
    MISprite::create("frame_quality_0.png", king, this, 1);
    const float textLeft = left + k + 0.02f;
    const float textWidth = 0.5f + 0.42f * w - textLeft;
    m_kingLabel = ScreenText::label("", 0.0336f, CCRect(textLeft + textWidth / 2, 0.7287f, textWidth, 0.05f), this, 0,
                                    ScreenText::kWhite);
    m_allianceLabel = ScreenText::label("", 0.0336f, CCRect(textLeft + textWidth / 2, 0.6471f, textWidth, 0.05f), this,
                                        0, ScreenText::kWhite);
    m_stateLabel = ScreenText::label("", 0.0336f, CCRect(0.5f, 0.5727f, 0.84f * w, 0.05f), this, 1, ScreenText::kWhite);

    // Wide enough for the longer action names.
    const float b = 0.38f * w;
    // The two columns leave 0.08 w between them and end at the same margins as the content above:
    // with w = 1 the centres are 0.27 and 0.73, and the outer edges 0.08 and 0.92.
    const float columns[] = {0.5f - 0.04f * w - b / 2, 0.5f + 0.04f * w + b / 2};
    const float rows[] = {0.4839f, 0.3495f, 0.2151f};
    const SEL_MenuHandler actions[] = {
        menu_selector(WonderPopupLayer::onAttack),   menu_selector(WonderPopupLayer::onScout),
        menu_selector(WonderPopupLayer::onTax),      menu_selector(WonderPopupLayer::onTitles),
        menu_selector(WonderPopupLayer::onGarrison), menu_selector(WonderPopupLayer::onEnemies),
    };
    for (size_t i = 0; i < std::size(kWonderActionKeys); ++i) {
        // The buttons fill the grid row by row: "player_title" has index 3, so it goes to column 1
        // of row 1.
        const CCRect rect(columns[i % 2], rows[i / 2], b, 0.096f);
        m_buttons[i] = ButtonLabelTTF::create("bg_button_3.png", "bg_button_3.png", getString(kWonderActionKeys[i]), rect,
                                              getTouchPriority(), this, this, actions[i]);
        m_buttons[i]->setTextColor(ScreenText::kWhite);
    }
    // The badges sit on the upper right corners of "tax" and "enemy_army".
    const float r = imageWidthRatio("bg_red_circle.png", 0.04f, this);
    // Column 0 and row 1 are the place of "tax", index 2; column 1 and row 2 below are that of
    // "enemy_army", index 5. If the keys are reordered, these must follow. A badge ends flush with
    // its button's right edge and stands 0.007 above its top: 0.035 + 0.02 against 0.048.
    m_taxBadge = MISprite::create("bg_red_circle.png", CCRect(columns[0] + b / 2 - r / 2, rows[1] + 0.035f, r, 0.04f),
                                  this, 1);
    m_enemyBadge = MISprite::create("bg_red_circle.png",
                                    CCRect(columns[1] + b / 2 - r / 2, rows[2] + 0.035f, r, 0.04f), this, 1);
    m_taxBadge->setZOrder(3);
    m_enemyBadge->setZOrder(3);
    // The labels were made empty and the badges without regard to the state, so this fills them
    // in. It has to come last, as it uses all of them.
    updateByData();
    return true;
}

void WonderPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    ScreenText::setText(m_kingLabel, ScreenText::keyValue("king", m_wonder->getKingName()));
    ScreenText::setText(m_allianceLabel, ScreenText::keyValue("alliance", m_wonder->getAllianceName()));
    m_taxBadge->setVisible(m_wonder->getFlag());
    m_enemyBadge->setVisible(m_wonder->getCount() > 0);
    // Written here too, so that new data shows at once and not only at the next second.
    ScreenText::setText(m_stateLabel, m_wonder->getStateText());
}

void WonderPopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    ScreenText::setText(m_stateLabel, m_wonder->getStateText());
}

void WonderPopupLayer::onAttack(CCObject*)
{
    // An alliance id of -1 is taken as having no alliance.
    if (Player::sharedPlayer()->getAllianceId() == -1) {
        ScreenActions::toast("you_need_a_alliance_to_conquer_wonder");
        return;
    }
    ScreenSeams::showPopup(ScreenNames::kRallyOptionPopupLayer, kAttackWonderMarch, nullptr, this);
}

void WonderPopupLayer::onScout(CCObject*)
{
    Player* player = Player::sharedPlayer();
    TroopCache* troops = TroopCache::sharedTroopCache();
    // The cost and the chance depend on the king's level, so a wonder without a king is turned
    // away before the level is read.
    if (m_wonder->getKing() == nullptr) {
        ScreenActions::toast("wonder_is_vacant_title");
        return;
    }
    const int32_t level = m_wonder->getKingLevel();
    // The arguments must match the placeholders of the text in order and type: cost, ore owned,
    // chance. Dividing by 10.0 keeps the last digit of the chance, so 855 is passed as 85.5.
    const std::string text = safeFormat(getString("city_scout_prompt"),
                                        formatAmount(troops->getScoutCost(level, *player))->getCString(),
                                        formatAmount(player->getOre())->getCString(),
                                        troops->getScoutChance(level, *player) / 10.0);
    // Nothing is sent yet: the tag leads the answer back to handleMessageResult, which sends the
    // scout.
    MI::sharedMI()->showMessageBox(text.c_str(), 1, 0, nullptr, ScreenTag::kScoutPrompt);
}

bool WonderPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (messageTag != ScreenTag::kScoutPrompt)
        return BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData);
    // Row, column and owner -1 stand for the wonder.
    if (buttonTag == kWonderScoutOk) ScreenActions::send(new ProtocolMapScout(nullptr, -1));
    // The prompt's answer ends here whichever button was tapped; a button other than "ok" just
    // sends nothing.
    return true;
}

void WonderPopupLayer::onTax(CCObject*)
{
    ScreenActions::send(new ProtocolBuildingWonderTax(m_wonder));
}

void WonderPopupLayer::onTitles(CCObject*)
{
    ScreenActions::send(new ProtocolBuildingQueryWonderTitle());
}

void WonderPopupLayer::onGarrison(CCObject*)
{
    ScreenActions::send(new ProtocolBuildingQueryWonderGarrison());
}

void WonderPopupLayer::onEnemies(CCObject*)
{
    ScreenActions::send(new ProtocolBuildingQueryWonderEnemies(m_wonder));
}

bool WonderPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool ok = protocol->getResult() == 0;
    const int32_t error = protocol->getErrorCode();
    if (replyOf<ProtocolBuildingWonderTax>(protocol) != nullptr) {
        if (ok) {
            ScreenActions::toast("tax_success");
            // The request was given this popup's Wonder, so the tax badge and the labels are read
            // from it again.
            updateByData();
        } else if (error == ErrorCode::kRefused) {
            ScreenActions::toast("no_right_to_tax");
        } else if (error == ErrorCode::kNotEnough) {
            ScreenActions::toast("tax_can_only_be_done_when_in_truce");
        } else if (error == ErrorCode::kAlreadyDone) {
            ScreenActions::toast("already_taxed");
        }
        // The tax reply stops here even when its error has no toast.
        return true;
    }
    if (replyOf<ProtocolMapScout>(protocol) != nullptr) {
        // Left for the map, which adds the scout's march.
        if (ok) {
            ScreenActions::toast("scout_is_sent");
        } else if (error == ErrorCode::kNotEnough) {
            BrennmarMainLayer::showNotEnoughPrompt(kWonderScoutCostProperty);
        } else if (error == ErrorCode::kMissing) {
            ScreenActions::toast("wonder_is_vacant_title");
        } else if (error == ErrorCode::kLimitReached) {
            ScreenActions::toast("troop_march_size_reach_max");
        }
        return false;
    }
    if (auto* titles = replyOf<ProtocolBuildingQueryWonderTitle>(protocol)) {
        // The null is the target player, as none has been chosen on this path.
        if (ok) showChildPopup(WonderTitlePopupLayer::create(titles->getTitles(), nullptr), kWonderHideWhileChildOpen);
        return true;
    }
    // The garrison and enemy replies are handled together because they share the toast for a
    // refusal. Past the next test the reply is one of the two, so enemies is set wherever garrison
    // is false.
    const bool garrison = replyOf<ProtocolBuildingQueryWonderGarrison>(protocol) != nullptr;
    auto* enemies = replyOf<ProtocolBuildingQueryWonderEnemies>(protocol);
    if (!garrison && enemies == nullptr) return false;
    if (ok && garrison) {
        // The whole reply is passed on as the popup's object.
        ScreenSeams::showPopup(ScreenNames::kArmySlotPopupLayer, 0, protocol);
    } else if (ok) {
        // The enemy badge depends on the Wonder's count, so it is brought up to date before the
        // list opens.
        updateByData();
        MIMainLayer::getCurrentMainLayer()->showPopup(WonderEnemyArmyListPopupLayer::create(enemies->getArmies()));
    } else if (error == ErrorCode::kRefused) {
        ScreenActions::toast("only_king_alliance_can_do_this");
    }
    return true;
}
