/*
 * Sets up a sideways scrolling skill tree with the unspent points and a reset button below it.
 * init creates the scroll view first, since the container needs its world rectangle, and finishes
 * with updateByData. That refresh rewrites the points and passes the call on to the container. A
 * tap on reset only raises a question with the price; the reset itself is not carried out here.
 */
#include "screens/hero/PlayerHeroSkillPage.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/MISprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "screens/common/ScreenText.h"
#include "screens/hero/PlayerHeroSkillContainer.h"

namespace {


Hero* playerHero()
{
    return Player::sharedPlayer()->getHero();
}

}  // namespace

PlayerHeroSkillPage::~PlayerHeroSkillPage() = default;

PlayerHeroSkillPage* PlayerHeroSkillPage::create(const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    auto* page = new PlayerHeroSkillPage();
    ScreenText::placePage(page, touchPriority, relativeRect, parent);
    return page;
}

bool PlayerHeroSkillPage::init()
{
    setTag(kTag);
    MISprite::create("title_text_bg_1.png",
                     CCRect(0.5f, 0.915f, imageWidthRatio("title_text_bg_1.png", 0.08f, this), 0.08f), this, 1);
    ScreenText::label(getString("skill"), 0.04f, CCRect(0.5f, 0.915f, 1, 0.08f), this, 1, ScreenText::kGold);
    const CCRect area(0.5f, 0.5025f, 0.9f, 0.725f);
    m_scrollView = MIScrollView::create(area, getTouchPriority(), this, nullptr, 1);
    if (m_scrollView != nullptr) {
        m_scrollView->setDirection(kCCScrollViewDirectionHorizontal);
        // The same area is used for both, so the container starts at the view's size and can only
        // grow wider. Its init has run by the time create returns, so the inset and offset below
        // work with the final size.
        m_container = PlayerHeroSkillContainer::create(m_scrollView->getWorldBoundingBox(), area, getTouchPriority(), this);
        m_scrollView->setContainer(m_container);
        m_scrollView->updateInset();
        // Lines up the top edges, as y counts upwards: a view 300 high with content of 360 gives
        // -60, and equal heights give 0.
        const float top = m_scrollView->getViewSize().height - m_container->getContentSize().height;
        m_scrollView->setContentOffset(CCPoint(0, top), false);
    }
    m_pointsLabel = ScreenText::label("", 0.044f, CCRect(0.5f, 0.075f, 0.9f, 0.11f), this, 0, ScreenText::kGold);
    const float r = imageWidthRatio("bg_button_7.png", 0.11f, this);
    m_resetButton = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("reset"),
                                           CCRect(0.95f - r / 2, 0.075f, r, 0.11f), getTouchPriority(), this, this,
                                           menu_selector(PlayerHeroSkillPage::onResetClicked));
    // The button may be null, unlike the labels, which are used unchecked.
    if (m_resetButton != nullptr) m_resetButton->setTextColor(ccColor3B{255, 255, 255});
    updateByData();
    return true;
}

void PlayerHeroSkillPage::updateByData()
{
    MINode::updateByData();
    ScreenText::setText(m_pointsLabel, safeFormat(getString("current_skill_point"), playerHero()->getSkillPoints()));
    if (m_container != nullptr) m_container->updateByData();
}

int32_t PlayerHeroSkillPage::resetPrice()
{
    GameData* data = GameData::sharedGameData();
    const int level = playerHero()->getLevel();
    // Costs are stored from level 1 at index 0, so the level is checked before it becomes an
    // index. With 30 levels, level 30 reads entry 29 and level 31 yields -1, which callers must
    // not treat as a price.
    if (level < 1 || level > data->getHeroLevelCount()) {
        CCLog("PlayerHeroSkillPage: no hero_skill_reset_cost for hero level %d", level);
        return -1;
    }
    return data->getHeroSkillResetCost()[level - 1];
}

void PlayerHeroSkillPage::onResetClicked(CCObject*)
{
    // With no skills learned there is nothing to reset, so no question appears and no price is
    // looked up.
    if (playerHero()->getSkills()->count() == 0) return;
    const int32_t price = resetPrice();
    // Without a price the game data is broken; asking to pay an unknown sum would mislead.
    if (price < 0) return;
    Player* player = Player::sharedPlayer();
    // The served text takes the price first and the player's gold second; a translation has to
    // keep that order.
    const std::string text = safeFormat(getString("reset_skill_point_prompt"), price, player->getGold());
    MI::sharedMI()->showMessageBox(text.c_str(), 1, 0, nullptr, ScreenTag::kSkillResetPrompt);
}
