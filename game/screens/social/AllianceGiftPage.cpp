/*
 * Shows an alliance's gift list above a bar with the level and experience of its gift box. build
 * creates the widgets and then calls updateByData, which writes the current figures into them and
 * can be called again to refresh them along with the visible rows. It does not replace the list
 * itself; a new array of gifts goes in through setGifts.
 */
#include "screens/social/AllianceGiftPage.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MISprite.h"
#include "model/alliance/Alliance.h"
#include "screens/social/AllianceGiftTableView.h"
#include "screens/social/AllianceScreenParts.h"

using namespace AllianceScreenParts;

AllianceGiftPage::AllianceGiftPage(Alliance* alliance) : m_alliance(alliance) {}

AllianceGiftPage::~AllianceGiftPage() = default;

AllianceGiftPage* AllianceGiftPage::create(Alliance* alliance, const CCRect& relativeRect, int touchPriority,
                                           CCNode* parent)
{
    return place(new AllianceGiftPage(alliance), relativeRect, touchPriority, parent);
}

void AllianceGiftPage::build()
{
    MISprite::create("bg_table_item_9.png", CCRect(0.5f, 0.7f, 1.0f, 0.6f), this, 1);
    m_table = AllianceGiftTableView::create(m_alliance, CCRect(0.5f, 0.7f, 0.925f, 0.525f), 1.6f, getTouchPriority(), this);
    m_table->setData(m_alliance->getGifts(), 1);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    const int32_t level = m_alliance->getGiftLevel();
    // Measured before the label is made, as the bar's place and width depend on it: g = 0.3 gives
    // a bar that starts at 0.3975 and is (0.925 - 0.36) * 0.6 = 0.339 wide.
    const float g = textWidthRatio(safeFormat(getString("gift_box_level"), level).c_str(), 0.063f, 0.09f, this);
    m_levelLabel = label("", 0.063f, CCRect(0.0375f + g / 2, 0.35f, g, 0.09f), this, 1, kGold);
    const float d = (0.925f - 1.2f * g) * 0.6f;
    const CCRect bar(0.0375f + 1.2f * g + d / 2, 0.35f, d, 0.09f);
    // Stays at 100 as the track behind the blue bar, which is created after it in the same
    // rectangle.
    MIProgressTimerEx::create("bar_bg_2.png", bar, this, 1)->setPercentage(100);
    m_bar = MIProgressTimerEx::create("bar_blue_1.png", bar, this, 1);
    m_expLabel = label("", 0.063f, bar, this, 1, kWhite, true);
    MILabelTTF::create(getString("alliance_gift_tip"), 0.0624f, CCRect(0.5f, 0.15f, 0.925f, 0.24f), this, 1, 0, 0)
        ->setColor(kWhite);
    updateByData();
}

void AllianceGiftPage::setGifts(CCArray* gifts)
{
    m_table->setData(gifts, 1);
}

void AllianceGiftPage::updateByData()
{
    MINode::updateByData();
    Alliance* alliance = m_alliance;
    m_levelLabel->setString(safeFormat(getString("gift_box_level"), alliance->getGiftLevel()).c_str());
    const int64_t need = alliance->getGiftExpToNextLevel();
    const int64_t experience = alliance->getGiftExperience();
    // No next level, or a level that needs nothing: full either way.
    m_bar->setPercentage(barPercent(experience, need, 100));
    // Only a need of -1 reads as the maximum; a need of 0 still prints both numbers, such as 40/0.
    m_expLabel->setString(need == -1 ? getString("max")
                                     : safeFormat("%lld/%lld", static_cast<long long>(experience), static_cast<long long>(need))
                                           .c_str());
    m_table->refreshVisibleCells();
}
