/*
 * Lays out a battle report: a sentence on the outcome, then the spoils and two columns comparing
 * the armies. create() stores the inputs and place() runs init(), which works from the top down.
 * Heights are fractions of the initial height with 1 at the top, and the helpers take the current
 * top and return the new bottom, which may fall below 0. The result's first side is the attacker
 * throughout, while the left column shows the reader's side, so the two are matched through
 * readerAttacked().
 */
#include "screens/social/MailCombatResultSprite.h"

#include <vector>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "model/mail/CombatArmyResult.h"
#include "model/mail/CombatResult.h"
#include "model/mail/MailCombatResult.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/common/TextOf.h"
#include "screens/social/MailContentNode.h"
#include "screens/social/SocialLook.h"

namespace {

// With centres at 0.25 and 0.75 the columns cover 0.05 to 0.45 and 0.55 to 0.95.
constexpr float kColumnWidth = 0.4f;
constexpr float kFaceHeight = 0.45f;
constexpr float kBannerHeight = 0.15f;

// Pairs a text key with the getter whose value, in tenths of a per cent, is shown beside it.
// addColumn() walks the table below, so a further bonus needs just a further row, and the order of
// the rows is the order on screen.
struct Bonus
{
    const char* key;
    int32_t (CombatArmyResult::*value)() const;
};

const Bonus kBonuses[] = {
    {"troop_attack", &CombatArmyResult::getTroopAttackBonus},
    {"troop_defence", &CombatArmyResult::getTroopDefenceBonus},
    {"troop_health", &CombatArmyResult::getTroopHealthBonus},
    {"warrior_attack", &CombatArmyResult::getWarriorAttackBonus},
    {"warrior_defence", &CombatArmyResult::getWarriorDefenceBonus},
    {"ranged_attack", &CombatArmyResult::getRangedAttackBonus},
    {"ranged_defence", &CombatArmyResult::getRangedDefenceBonus},
    {"mage_attack", &CombatArmyResult::getMageAttackBonus},
    {"mage_defence", &CombatArmyResult::getMageDefenceBonus},
    {"siege_attack", &CombatArmyResult::getSiegeAttackBonus},
    {"siege_defence", &CombatArmyResult::getSiegeDefenceBonus},
    {"trap_attack", &CombatArmyResult::getTrapAttackBonus},
    {"trap_defence", &CombatArmyResult::getTrapDefenceBonus},
};

// The reader attacked when the content's first value is "1".
bool readerAttacked(MailCombatResult* mail)
{
    // Content such as "1,500" makes the reader the attacker. Empty content or another first value
    // makes him the defender.
    const std::vector<std::string> parts = splitString(mail->getContentString(), ",");
    return !parts.empty() && parts[0] == "1";
}

const char* nameOf(CombatArmyResult* side)
{
    return textOf(side->getPlayer()->getName());
}

bool heroCaptured(MailCombatResult* mail)
{
    return mail->getCombatResult()->isWin();
}

}  // namespace

MailCombatResultSprite::~MailCombatResultSprite() = default;

MailCombatResultSprite* MailCombatResultSprite::create(MailCombatResult* mail, int resultFlag,
                                                       const CCRect& rect, float fontFraction, CCNode* parent)
{
    auto* sprite = new MailCombatResultSprite();
    // Must be set before place(), which runs init() and with it the whole layout.
    sprite->m_resultFlag = resultFlag;
    return place(sprite, mail, rect, fontFraction, parent);
}

std::string MailCombatResultSprite::sentenceOf(MailCombatResult* mail, int resultFlag, bool* loseAll)
{
    if (loseAll != nullptr) *loseAll = false;
    CombatResult* result = mail->getCombatResult();
    CombatArmyResult* attacker = result->getFirstSide();
    CombatArmyResult* defender = result->getSecondSide();
    // A defender's sentence names just the attacker. loseAll stays false on this path, even if the
    // defender lost every troop, so a defender gets the full report.
    if (!readerAttacked(mail)) {
        return safeFormat(getString(resultFlag == 1 ? "combat_result_detail_passive_win"
                                                    : "combat_result_detail_passive_lose"),
                          nameOf(attacker));
    }
    // Column and row both at -1 stand for the wonder. Other targets are written as coordinates,
    // such as "X:12,Y:34".
    const bool wonder = result->getColumn() == -1 && result->getRow() == -1;
    const std::string place = wonder ? std::string(getString("wonder"))
                                     : safeFormat("X:%d,Y:%d", result->getColumn(), result->getRow());
    if (resultFlag == 1) {
        const std::vector<std::string> parts = splitString(mail->getContentString(), ",");
        // A report without the second value fills its place with nothing.
        const std::string gained = parts.size() > 1 ? parts[1] : "";
        return safeFormat(getString("combat_result_detail_active_win"), nameOf(defender), place.c_str(),
                          gained.c_str());
    }
    // Everything is lost when wounded and dead add up to the total: 300 + 700 of 1000 is a total
    // loss, 300 + 650 is not. The sum is made in 64 bits so that two large counts cannot overflow.
    const bool lostAll = static_cast<int64_t>(attacker->getTotalTroops()) ==
                         static_cast<int64_t>(attacker->getWounded()) + attacker->getDead();
    if (loseAll != nullptr) *loseAll = lostAll;
    return safeFormat(
        getString(lostAll ? "combat_result_detail_active_lose_all" : "combat_result_detail_active_lose"),
        nameOf(defender), place.c_str());
}

// Turns per mille into per cent: 125 gives "+12.5%" and -120 gives "-12%". The plus is written out
// in the format, while the minus comes from the number itself.
std::string MailCombatResultSprite::bonusLine(const char* name, int perMille)
{
    const double percent = perMille / 10.0;
    // Losses read in whole per cent.
    return safeFormat(percent >= 0 ? "%s:+%.1f%%" : "%s:%1.f%%", name, percent);
}

// Together with stampsOtherSide() this marks the defender and no one else: the own column when the
// reader defended and did not win, the other column when he attacked and won. At most one of the
// two holds.
bool MailCombatResultSprite::stampsOwnSide(MailCombatResult* mail, int resultFlag)
{
    return !readerAttacked(mail) && resultFlag != 1 && heroCaptured(mail);
}

bool MailCombatResultSprite::stampsOtherSide(MailCombatResult* mail, int resultFlag)
{
    return readerAttacked(mail) && resultFlag == 1 && heroCaptured(mail);
}

// Hangs the text from top and returns its lower edge for the next line. With top = 0.2 and a
// height of 0.1 the label is centred at 0.15 and 0.1 is returned.
float MailCombatResultSprite::addLine(const std::string& text, float x, float top)
{
    const float height = textHeightRatio(text.c_str(), m_fontFraction, kColumnWidth, this);
    SocialLook::label(text.c_str(), m_fontFraction, CCRect(x, top - height / 2, kColumnWidth, height), this,
                      0, 1, SocialLook::kBrown);
    return top - height;
}

float MailCombatResultSprite::addColumn(CombatArmyResult* side, float x, float top, bool stamped)
{
    Player* player = side->getPlayer();
    const float f = imageWidthRatio("frame_face.png", kFaceHeight, this);
    const float faceY = top - kFaceHeight / 2;
    HeroFaceSprite::create(player->getHero(), CCRect(x, faceY, f, kFaceHeight), getTouchPriority(), this,
                           nullptr, nullptr, nullptr);
    // Added with a z order of 5 to lie over the portrait, which has the same centre.
    if (stamped) {
        const float s = imageWidthRatio("text_captured.png", 0.4f, this);
        addChild(MISprite::create("text_captured.png", CCRect(x, faceY, s, 0.4f), this, 0), 5);
    }
    // Leaves 0.05 between portrait and banner. With top = 0 the portrait ends at -0.45 and the
    // banner runs from -0.5 to -0.65, where the city line begins.
    const float bannerY = faceY - kFaceHeight / 2 - kBannerHeight / 2 - 0.05f;
    MISprite::create("bg_text_3.png", CCRect(x, bannerY, kColumnWidth, kBannerHeight), this, 1);
    SocialLook::label(nameOf(side), m_fontFraction, CCRect(x, bannerY, kColumnWidth, kBannerHeight), this, 1,
                      1, SocialLook::kWhite)
        ->enableShadow();
    float y = bannerY - kBannerHeight / 2;
    const std::string city = safeFormat("(X:%d, Y:%d)", player->getCityX(), player->getCityY());
    const float cityHeight = textHeightRatio(city.c_str(), m_fontFraction, kColumnWidth, this);
    SocialLook::label(city.c_str(), m_fontFraction, CCRect(x, y - cityHeight / 2, kColumnWidth, cityHeight),
                      this, 1, 1, SocialLook::kBrown);
    y -= cityHeight;
    const std::pair<const char*, int32_t> counters[] = {
        {"total_troop", side->getTotalTroops()},
        {"troop_total_wounded", side->getWounded()},
        {"troop_total_dead", side->getDead()},
        {"trap_total_amount", side->getTrapTotal()},
        {"trap_total_destroy", side->getTrapsDestroyed()},
    };
    for (const auto& [key, value] : counters) y = addLine(safeFormat("%s:%d", getString(key), value), x, y);
    const float bonusBanner = y - kBannerHeight / 2 - 0.05f;
    MISprite::create("bg_text_3.png", CCRect(x, bonusBanner, kColumnWidth, kBannerHeight), this, 1);
    SocialLook::label(getString("troop_status_bonus"), m_fontFraction,
                      CCRect(x, bonusBanner, kColumnWidth, kBannerHeight), this, 1, 1, SocialLook::kWhite)
        ->enableShadow();
    y = bonusBanner - kBannerHeight / 2;
    for (const Bonus& bonus : kBonuses) {
        const int32_t value = (side->*bonus.value)();
        // A bonus of 0 takes no line, so the two columns can end at different heights.
        if (value != 0) y = addLine(bonusLine(getString(bonus.key), value), x, y);
    }
    return y;
}

bool MailCombatResultSprite::init()
{
    // Read before anything is added, because growDown() at the end needs the height that the
    // fractions below refer to.
    const float height = getContentSize().height;
    bool loseAll = false;
    const std::string sentence = sentenceOf(m_mail, m_resultFlag, &loseAll);
    const float sentenceHeight = MailContent::addTopText(this, sentence.c_str(), m_fontFraction, 1);
    float bottom = 1 - sentenceHeight;
    // An attacker who lost everything gets the sentence alone, and the body then ends right below
    // it.
    if (!loseAll) {
        CombatResult* result = m_mail->getCombatResult();
        const bool attacked = readerAttacked(m_mail);
        const std::string header =
            safeFormat("%s(%s):", getString("get"), getString("alliance_loyalty_will_increase_alliance_exp"));
        const float headerHeight = MailContent::addTopText(this, header.c_str(), m_fontFraction, bottom);
        const float k = imageWidthRatio("frame_quality_0.png", MailContent::kRewardHeight, this);
        const float rowY = 1 - sentenceHeight - headerHeight - MailContent::kRewardHeight / 2;
        CCArray* spoils = attacked ? result->getFirstSideRewards() : result->getSecondSideRewards();
        float rowBottom = MailContent::addRewardRow(this, spoils, rowY, k + 0.04f, m_fontFraction);
        // A row bottom of 1 or more is replaced by 0, so the headings then start at -0.05, just
        // under the initial area.
        if (rowBottom >= 1) rowBottom = 0;
        const float headerTop = rowBottom - 0.05f;
        float headerBottom = headerTop;
        for (const auto& [key, x] : {std::pair{"self_troop", 0.25f}, std::pair{"enemy_troop", 0.75f}}) {
            const float h = textHeightRatio(getString(key), m_fontFraction, kColumnWidth, this);
            SocialLook::label(getString(key), m_fontFraction, CCRect(x, headerTop - h / 2, kColumnWidth, h),
                              this, 1, 1, SocialLook::kBrown);
            // Both columns start below the taller heading, which keeps them level. From a
            // headerTop of -0.05, headings of 0.1 and 0.2 give -0.25.
            headerBottom = std::min(headerBottom, headerTop - h);
        }
        CombatArmyResult* own = attacked ? result->getFirstSide() : result->getSecondSide();
        CombatArmyResult* other = attacked ? result->getSecondSide() : result->getFirstSide();
        const float left = addColumn(own, 0.25f, headerBottom, stampsOwnSide(m_mail, m_resultFlag));
        const float right = addColumn(other, 0.75f, headerBottom, stampsOtherSide(m_mail, m_resultFlag));
        // The longer column, the one reaching the lower value, decides how far the body grows.
        bottom = std::min(left, right);
    }
    MailContent::growDown(this, height, bottom);
    return true;
}
