/*
 * Shows the player's noble title: picture and name, progress to the next level, four hero counters
 * and the effects of the current and the next level. show looks up both levels by the player's
 * prestige and lays everything out from the top down, in fractions of the popup. Either level may
 * be null, and the parts that use it check for that. progressPercentage works out the bar, and
 * addEffectLines returns the next free height, so that the second block of effects follows the
 * first however long that is.
 */
#include "screens/other/NobleTitlePopupLayer.h"

#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/Effect.h"
#include "data/StringResCache.h"
#include "data/city/PrisonerParam.h"
#include "data/city/PrisonerPrestigeLevel.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/other/WonderLook.h"

namespace {

// The step from one effect line to the next. A line's box is 0.05 high, so about 0.015 stays free
// between two.
constexpr float kNobleEffectStep = 0.06534f;

}  // namespace

NobleTitlePopupLayer::NobleTitlePopupLayer()
{
    setAnimationStyle(kScalePop);
    // The list may be null; the loop tests that before it asks for the count.
    CCArray* levels = PrisonerParam::sharedPrisonerParam()->getPrestigeLevels();
    // Every title's picture, so that none is missing when the prestige changes.
    for (unsigned int i = 0; levels != nullptr && i < levels->count(); ++i) {
        auto* level = static_cast<PrisonerPrestigeLevel*>(levels->objectAtIndex(i));
        addImageResource(level->getImage()->getCString(), false);
    }
}

NobleTitlePopupLayer::~NobleTitlePopupLayer() = default;

NobleTitlePopupLayer* NobleTitlePopupLayer::create()
{
    auto* popup = new NobleTitlePopupLayer();
    popup->autorelease();
    return popup;
}

// The part of the way from the reached requirement to the next one, in percent: a prestige of 150
// between 100 and 300 gives (150 - 100) * 100 / (300 - 100) = 25.
float NobleTitlePopupLayer::progressPercentage(int32_t prestige, int32_t reached, int32_t next)
{
    // Two levels of one requirement (downloaded data) would divide by zero: nothing is left to earn.
    if (next == reached) return 100;
    // The next level is the one the reached level's number places (downloaded data): its total
    // may lie below, and a share below 0 draws an empty bar.
    const double share = (static_cast<double>(prestige) - reached) * 100.0 / (static_cast<double>(next) - reached);
    // The differences were taken in double, so int32 values far apart cannot overflow; only the
    // result is narrowed.
    return static_cast<float>(share);
}

bool NobleTitlePopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    Player* player = Player::sharedPlayer();
    PrisonerParam* param = PrisonerParam::sharedPrisonerParam();
    const int32_t prestige = player->getPrestige();
    PrisonerPrestigeLevel* level = param->getPrestigeLevel(prestige);
    PrisonerPrestigeLevel* next = param->getNextPrestigeLevel(prestige);

    WonderLook::addListPanel(this, "noble_title");
    const float w = WonderLook::listWidth();
    // The band is the column that the content shares, centred at 0.5. The picture stands at its
    // left end and the texts take the rest.
    const float band = 0.9f * w;
    const float left = 0.5f - band / 2;
    const float a = imageWidthRatio("frame_face.png", 0.198f, this);
    const CCRect picture(left + a / 2, 0.7205f, a, 0.198f);
    if (level != nullptr) MISprite::create(level->getImage()->getCString(), picture, this, 1);
    // Drawn with or without a level, so a player who has no title yet sees an empty frame.
    MISprite::create("frame_quality_0.png", picture, this, 1);

    const float textLeft = left + a + 0.02f;
    // The text column ends where the band ends. With a band of 0.72, left is 0.14; a picture 0.12
    // wide puts textLeft at 0.28 and leaves 0.58, up to 0.86 = 0.14 + 0.72.
    const float textWidth = band - a - 0.02f;
    const float textX = textLeft + textWidth / 2;
    MISprite::create("bg_text_10.png", CCRect(textX, 0.7865f, textWidth, 0.055f), this, 1);
    const char* name = level != nullptr ? textOf(level->getName()) : getString("none");
    ScreenText::label(name, 0.0392f, CCRect(textX + 0.01f, 0.7865f, textWidth, 0.055f), this, 0, ScreenText::kWhite)
        ->enableShadow();
    ScreenText::label(getString("prestige"), 0.0336f, CCRect(textX + 0.01f, 0.7205f, textWidth, 0.05f), this, 0,
                      ScreenText::kGold);

    const CCRect barRect(textX, 0.6545f, textWidth, 0.045f);
    // A full bar serves as the background; the purple one over it in the same rectangle shows the
    // progress.
    MIProgressTimerEx::create("bar_bg_3.png", barRect, this, 1)->setPercentage(100);
    m_progressBar = MIProgressTimerEx::create("bar_purple.png", barRect, this, 1);
    // Before the first level is reached, the bar counts from 0.
    const int32_t reached = level != nullptr ? level->getPrestigeRequirement() : 0;
    std::string progress;
    if (next != nullptr) {
        // The text gives totals while the bar shows only the part since the reached level: 150/300
        // stands beside a bar at 25 percent if that level began at 100.
        progress = safeFormat("%d/%d", prestige, next->getPrestigeRequirement());
        m_progressBar->setPercentage(progressPercentage(prestige, reached, next->getPrestigeRequirement()));
    } else {
        // Without a next level there is no target to name, so the number stands alone and the bar
        // is full.
        progress = safeFormat("%d", prestige);
        m_progressBar->setPercentage(100);
    }
    m_progressLabel = ScreenText::label(progress.c_str(), 0.0308f, barRect, this, 1, ScreenText::kWhite);

    // The counters stand in two columns centred a quarter of the band either side of the middle.
    // Each is 2 * column, half the band, wide, so they meet at 0.5 without overlapping.
    const float column = band / 4;
    const struct
    {
        const char* key;
        int32_t value;
        float x, y;
    } counters[] = {
        {"hero_capture_count", player->getHeroCaptureCount(), 0.5f - column, 0.58883f},
        {"hero_execute_count", player->getHeroExecuteCount(), 0.5f + column, 0.58883f},
        {"hero_be_captured_count", player->getHeroBeCapturedCount(), 0.5f - column, 0.52349f},
        {"hero_be_executed_count", player->getHeroBeExecutedCount(), 0.5f + column, 0.52349f},
    };
    for (const auto& counter : counters)
        ScreenText::label(safeFormat("%s:%d", getString(counter.key), counter.value).c_str(), 0.0308f,
                          CCRect(counter.x, counter.y, 2 * column, 0.05f), this, 1, ScreenText::kPale);

    const CCRect effectBar(0.5f, 0.44582f, imageWidthRatio("bg_text_11.png", 0.055f, this), 0.055f);
    MISprite::create("bg_text_11.png", effectBar, this, 1);
    ScreenText::label(getString("noble_title_effect"), 0.0336f, effectBar, this, 1, ScreenText::kWhite);

    float y = 0.36815f;
    ScreenText::label(safeFormat("%s:", getString("current")).c_str(), 0.0308f, CCRect(0.5f, y, band, 0.05f), this, 0,
                      ScreenText::kWhite);
    // Passes the height one step below the heading and gets back the one below the last effect.
    // With three effects the first line is at 0.30281 and the next heading at 0.30281 - 3 *
    // 0.06534 = 0.10679; with none that heading moves up to 0.30281.
    y = addEffectLines(level != nullptr ? level->getEffects() : nullptr, y - kNobleEffectStep, m_currentEffects);
    if (next != nullptr) {
        m_nextLevelLabel = ScreenText::label(safeFormat("%s:", getString("next_level")).c_str(), 0.0308f,
                                             CCRect(0.5f, y, band, 0.05f), this, 0, ScreenText::kWhite);
        // The returned height is not needed, as nothing is placed below this block.
        addEffectLines(next->getEffects(), y - kNobleEffectStep, m_nextEffects);
    }
    return true;
}

// A null or empty list draws nothing and returns y unchanged. The count refers to the caller's
// member and goes up by one for each line drawn; it is not reset here.
float NobleTitlePopupLayer::addEffectLines(CCArray* effects, float y, int& count)
{
    const float band = 0.9f * WonderLook::listWidth();
    for (unsigned int i = 0; effects != nullptr && i < effects->count(); ++i) {
        auto* effect = static_cast<Effect*>(effects->objectAtIndex(i));
        ScreenText::label(effect->getNameAndValueText(effect), 0.0308f, CCRect(0.5f, y, band, 0.05f), this, 1,
                          ScreenText::kPale);
        ++count;
        y -= kNobleEffectStep;
    }
    return y;
}
