/*
 * Lays out a scouting report from the top down in fractions of the sprite's initial height, where
 * 1 is the top edge and 0 the bottom. Each section starts from the position where the previous one
 * ended, so the order of the calls in init is the order on screen. Content that runs below 0 is
 * allowed while laying out; at the end the sprite is made taller by the overshoot and its children
 * are moved up by the same distance.
 */
#include "screens/social/MailReconResultSprite.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "model/Player.h"
#include "model/army/TroopMarchUnit.h"
#include "model/mail/MailReconResult.h"
#include "model/mail/ReconResult.h"
#include "model/rewards/Reward.h"
#include "screens/common/TextOf.h"
#include "screens/social/ReconUnitSprite.h"

namespace {

const ccColor3B kBrown{95, 78, 60};
// Half sizes are kept because rectangles are placed by their centres. The row step is the cell
// height plus a gap of 0.01.
constexpr float kBannerHalf = 0.075f;
constexpr float kBannerGap = 0.05f;
constexpr float kCellHeight = 0.4f;
constexpr float kCellHalf = 0.2f;
constexpr float kRowStep = 0.41f;

}  // namespace

MailReconResultSprite::~MailReconResultSprite() = default;

MailReconResultSprite* MailReconResultSprite::create(MailReconResult* mail, const CCRect& rect, float fontFraction,
                                                     CCNode* parent)
{
    return place(new MailReconResultSprite(), mail, rect, fontFraction, parent);
}

void MailReconResultSprite::addBanner(float y, const char* text)
{
    MISprite::create("bg_text_3.png", CCRect(0.5f, y, 0.4f, 2 * kBannerHalf), this, 1);
    MILabelTTF* label = MILabelTTF::create(text, m_fontFraction, CCRect(0.5f, y, 1, 2 * kBannerHalf), this, 1, 1, 1);
    label->enableShadow();
}

// Works downward from the banner's lower edge: first the total of all units, measured so that the
// cells start right below it, then the cells in two columns. The caller gets a row's centre, not
// its lower edge, and has to subtract half a cell itself.
float MailReconResultSprite::addTroopSection(float y, const char* text, CCArray* units, bool showOwner)
{
    addBanner(y, text);
    const std::string size =
        safeFormat("%s:%lld", getString("size"), static_cast<long long>(TroopMarchUnit::sumCounts(units)));
    const float sizeHeight = textHeightRatio(size.c_str(), m_fontFraction, 1, this);
    const float sizeTop = y - kBannerHalf;
    MILabelTTF* label = MILabelTTF::create(size.c_str(), m_fontFraction,
                                           CCRect(0.5f, sizeTop - sizeHeight / 2, 1, sizeHeight), this, 1, 0, 1);
    label->setColor(kBrown);

    const float firstRow = sizeTop - sizeHeight - kCellHalf;
    // An empty section still returns the first row's centre, so the next banner leaves room for
    // one blank row.
    float lastRow = firstRow;
    for (unsigned int i = 0; i < units->count(); ++i) {
        // The integer division puts two units on a row: 0 and 1 share the first, 2 and 3 sit 0.41
        // lower, and a fifth unit sits alone on the left, 0.82 below the first row.
        lastRow = firstRow - kRowStep * static_cast<float>(i / 2);
        auto* unit = static_cast<TroopMarchUnit*>(units->objectAtIndex(i));
        ReconUnitSprite::create(unit, showOwner, CCRect(i % 2 == 0 ? 0.25f : 0.75f, lastRow, 0.5f, kCellHeight), this);
    }
    return lastRow;
}

bool MailReconResultSprite::init()
{
    // Taken before the size changes, since the growth below is worked out from this height.
    m_initialHeight = getContentSize().height;
    ReconResult* recon = m_mail->getReconResult();
    CCArray* troops = recon->getTargetTroops();
    CCArray* traps = recon->getTargetTraps();
    CCArray* reinforcements = recon->getReinforcements();
    const float k = imageWidthRatio("frame_quality_0.png", kCellHeight, this);

    const char* name = textOf(recon->getTarget()->getName());
    // Row and column both at -1 mark the wonder, which is titled by name; other places show the
    // column as X and the row as Y.
    const bool wonder = recon->getRow() == -1 && recon->getColumn() == -1;
    const std::string title = wonder ? safeFormat("%s (%s)", name, getString("wonder"))
                                     : safeFormat("%s (X:%d,Y:%d)", name, recon->getColumn(), recon->getRow());
    const float titleHeight = textHeightRatio(title.c_str(), m_fontFraction, 1, this);
    MILabelTTF* titleLabel = MILabelTTF::create(title.c_str(), m_fontFraction,
                                                CCRect(0.5f, 1 - titleHeight / 2, 1, titleHeight), this, 1, 0, 0);
    titleLabel->setColor(kBrown);

    // Resources seen.
    float y = 1 - titleHeight - kBannerHalf - kBannerGap;
    addBanner(y, getString("resource"));
    CCArray* resources = recon->getResources();
    float bottom = 0;
    float x = k / 2;
    // The amount labels are as wide as the step, so neighbours meet without overlapping. With k =
    // 0.12 the icons are centred at 0.06, 0.26 and 0.46.
    for (unsigned int i = 0; i < resources->count(); ++i, x += k + 0.08f) {
        auto* reward = static_cast<Reward*>(resources->objectAtIndex(i));
        RewardSprite::create(reward, CCRect(x, y - kBannerHalf - kCellHalf, k, kCellHeight), getTouchPriority(), this,
                             nullptr, nullptr);
        const char* amount = textOf(reward->getAmountText());
        const float amountHeight = textHeightRatio(amount, m_fontFraction, k + 0.08f, this);
        const float amountTop = y - kBannerHalf - kCellHalf - kCellHalf - 0.03f;
        MILabelTTF* label = MILabelTTF::create(
            amount, m_fontFraction, CCRect(x, amountTop - amountHeight / 2, k + 0.08f, amountHeight), this, 1, 1, 1);
        label->setColor(kBrown);
        bottom = amountTop - amountHeight;
    }

    y = bottom - kBannerHalf - kBannerGap;
    float lastRow = addTroopSection(y, getString("city_defence_troop"), troops, false);
    // From the last row's centre down to the next banner's centre: 0.2 + 0.02 + 0.075 + 0.05 =
    // 0.345.
    y = lastRow - kCellHalf - 0.01f - 0.01f - kBannerHalf - kBannerGap;
    lastRow = addTroopSection(y, getString("city_defence_trap"), traps, false);
    y = lastRow - kCellHalf - 0.01f - 0.01f - kBannerHalf - kBannerGap;
    // Only this section asks its cells to show the owner.
    lastRow = addTroopSection(y, getString("reinforcement"), reinforcements, true);

    const float end = lastRow - kCellHalf - 0.01f;
    // With an end of -0.5 and an initial height of 400, the sprite grows by 200 and the children
    // rise by 200, bringing the lowest edge back to the bottom. This has to come after the last
    // child is added, or later children would miss the shift.
    if (end < 0) {
        const float grow = -end * m_initialHeight;
        setContentSize(CCSize(getContentSize().width, m_initialHeight + grow));
        offsetNodeChildren(this, 0, grow);
    }
    return true;
}
