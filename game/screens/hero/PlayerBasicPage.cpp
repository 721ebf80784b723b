/*
 * Builds the page's fixed pictures, labels and buttons once and refreshes their contents from the
 * player and the hero as often as asked. init computes the layout, keeps the nodes that change and
 * ends with updateByData, which writes the texts and the bar and replaces the portrait. The two
 * buttons only open popups, handing over a price worked out at the moment of the tap. Data is read
 * from the shared Player each time, so no copy here can go stale.
 */
#include "screens/hero/PlayerBasicPage.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/RandomNameCache.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/PlatformBridge.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/ChangeContentPopupLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MISprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/hero/GearFaceSprite.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr float kBasicPageFont = 0.04356f;

}  // namespace

// Defined here because the header only declares the types that the Retained members hold.
PlayerBasicPage::~PlayerBasicPage() = default;

PlayerBasicPage* PlayerBasicPage::create(const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    auto* page = new PlayerBasicPage();
    ScreenText::placePage(page, touchPriority, relativeRect, parent);
    return page;
}

bool PlayerBasicPage::init()
{
    const float c = imageWidthRatio("frame_face.png", 0.22f, this);
    const float f = imageWidthRatio("bg_button_7.png", 0.11f, this);
    const float e = imageWidthRatio("frame_quality_0.png", 0.198f, this);
    const float faceX = 0.05f + c / 2;
    // g is the width left for the text column between portrait and button inside margins of 0.05.
    // With c = f = 0.2 it is 0.48: the portrait covers 0.05 to 0.25, the text 0.27 to 0.75 and the
    // button 0.75 to 0.95.
    const float g = 0.9f - c - 0.02f - f;
    const float textX = faceX + c / 2 + 0.02f + g / 2;
    const int priority = getTouchPriority();

    MISprite::create("title_text_bg_1.png",
                     CCRect(0.5f, 0.915f, imageWidthRatio("title_text_bg_1.png", 0.08f, this), 0.08f), this, 1);
    ScreenText::label(getString("liege"), 0.04f, CCRect(0.5f, 0.915f, 1, 0.08f), this, 1, ScreenText::kGold);
    // Only the place is kept here; updateByData makes the portrait, and makes it anew on each
    // refresh.
    m_faceRect = CCRect(faceX, 0.7562f, c, 0.22f);

    MISprite::create("bg_text_10.png", CCRect(textX, 0.82953f, g, 0.0726f), this, 1);
    m_nameLabel = ScreenText::label("", kBasicPageFont, CCRect(textX, 0.82953f, 0.95f * g, 0.0726f), this, 0, ScreenText::kWhite);
    m_nameLabel->enableShadow();
    ButtonLabelTTF* rename = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("rename"),
                                                    CCRect(textX + g / 2 + f / 2, 0.82953f, f, 0.11f), priority, this,
                                                    this, menu_selector(PlayerBasicPage::onRenameClicked));
    rename->setTextColor(ScreenText::kWhite);
    m_levelLabel = ScreenText::label("", kBasicPageFont, CCRect(textX, 0.7562f, 0.95f * g, 0.0726f), this, 0, ScreenText::kGold);

    const CCRect bar(textX, 0.68287f, g, 0.0726f);
    // A full bar serves as the background. The experience bar and its label use the same rectangle
    // and are created after it, so that they lie on top.
    MIProgressTimerEx::create("bar_bg_3.png", bar, this, 1)->setPercentage(100);
    m_expBar = MIProgressTimerEx::create("bar_purple.png", bar, this, 1);
    m_expLabel = ScreenText::label("", kBasicPageFont, bar, this, 1, ScreenText::kWhite);

    ButtonLabelTTF* portrait =
        ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("reselect_portrait"),
                               CCRect(faceX, 0.5824f, f, 0.11f), priority, this, this,
                               menu_selector(PlayerBasicPage::onPortraitClicked));
    portrait->setTextColor(ScreenText::kWhite);
    m_troopSizeLabel = ScreenText::label("", kBasicPageFont, CCRect(textX, 0.5824f, 0.95f * g, 0.0726f), this, 0, ScreenText::kGold);

    MISprite::create("bg_text_11.png", CCRect(0.5f, 0.4886f, 0.9f, 0.06f), this, 1);
    ScreenText::label(getString("gear"), 0.039f, CCRect(0.5f, 0.4886f, 0.9f, 0.06f), this, 1, ScreenText::kWhite);
    auto* faces = new CCArray();
    faces->init();
    m_gearFaces = faces;
    // The member holds its own reference, so the one from new is given back; without this the
    // array would never be freed.
    faces->release();
    const float gap = (0.9f - 3 * c) / 4;
    for (int slot = 0; slot < GearFaceSprite::kSlotCount; ++slot) {
        const float x = 0.05f + gap + e / 2 + static_cast<float>(slot % 3) * (e + gap);
        // Slots 0 to 2 form the upper row and the rest the lower one: slot 4 has column 4 % 3 = 1
        // and y 0.144.
        const float y = slot < 3 ? 0.3508f : 0.144f;
        m_gearFaces->addObject(GearFaceSprite::create(slot, CCRect(x, y, e, 0.198f), priority, this));
    }
    // Must come last, as it writes to the labels and the bar without checking that they exist.
    updateByData();
    return true;
}

void PlayerBasicPage::updateByData()
{
    MINode::updateByData();
    Player* player = Player::sharedPlayer();
    Hero* hero = player->getHero();
    // The old portrait leaves the page before its successor is made, otherwise the two would pile
    // up. On the first call there is none yet.
    if (m_face != nullptr) m_face->removeFromParentAndCleanup(true);
    m_face = HeroFaceSprite::create(hero, m_faceRect, 0, this, nullptr, nullptr, nullptr);
    // The name is shown as stored, never read as a format.
    ScreenText::setText(m_nameLabel, textOf(player->getName()));
    ScreenText::setText(m_levelLabel, safeFormat("%s:%d", getString("level"), hero->getLevel()));
    const int64_t next = hero->getExpToNextLevel();
    m_expBar->setPercentage(static_cast<float>(hero->getExpPercent()));
    // A next value of -1 means there is no further level, so a word replaces the fraction. The bar
    // does not depend on this, as it takes its percentage from the hero.
    ScreenText::setText(m_expLabel, next == -1 ? std::string(getString("max"))
                                               : safeFormat("%lld/%lld", static_cast<long long>(hero->getExp()),
                                                            static_cast<long long>(next)));
    // The served string is itself the format here, so it must hold one placeholder that fits the
    // troop size.
    ScreenText::setText(m_troopSizeLabel, safeFormat(getString("my_troop_size"), player->getTroopSize()));
}

int32_t PlayerBasicPage::renamePrice()
{
    // With a count of 0 the price is 0; from a count of 1 on it is the configured cost.
    if (Player::sharedPlayer()->getRenameCount() < 1) return 0;
    return GameData::sharedGameData()->getNicknameChangeCost();
}

int32_t PlayerBasicPage::portraitPrice()
{
    // No count is consulted here: the change is free as long as the current portrait id is below
    // 1.
    if (Player::sharedPlayer()->getPortraitId() < 1) return 0;
    return GameData::sharedGameData()->getPortraitChangeCost();
}

void PlayerBasicPage::onRenameClicked(CCObject*)
{
    Player* player = Player::sharedPlayer();
    std::string initial;
    // The suggestion falls through in order: a name the player has already changed, then a
    // platform nickname that is neither null nor empty, then a random one. Each is copied into a
    // string, so the source pointers need not last.
    if (player->getRenameCount() != 0) {
        initial = textOf(player->getName());
    } else if (const char* nickname = platformGetNickname(); nickname != nullptr && nickname[0] != '\0') {
        initial = nickname;
    } else if (const char* random = RandomNameCache::sharedRandomNameCache()->getRandomNickname()) {
        // An empty name list (a served data file) gives no name to offer.
        initial = random;
    }
    MIMainLayer::getCurrentMainLayer()->showPopup(ChangeContentPopupLayer::create(
        ScreenText::kGoldProperty, renamePrice(), getString("rename"), initial.c_str(),
        GameData::sharedGameData()->getNicknameLengthMax(), false, ChangeContentPopupLayer::kNickname, player, 0));
}

// Asks for the chooser by its screen name. The price depends on the portrait held at the tap, so
// it is not stored beforehand.
void PlayerBasicPage::onPortraitClicked(CCObject*)
{
    // The chooser takes the price as its value; its other arguments are the hero portrait's own.
    ScreenSeams::showPopup(ScreenNames::kSelectPortraitPopupLayer, portraitPrice());
}
