/*
 * Lays out and updates the rows shared by the lists of claimable rewards. createCellItems builds
 * the fixed nodes once under the subclass's tags, and the setters look them up by those tags, so a
 * cell must have been created before they are called. The subclass picks the visible parts through
 * showLook and stores a target on the go-to button, which a click hands back to its onGoTo.
 */
#include "screens/other/ClaimListTableView.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenText.h"
#include "screens/other/ListPopupPanel.h"
#include "screens/other/RewardLineSprite.h"

namespace {

constexpr const char* kClaimFrame = "frame_quality_0.png";
constexpr const char* kClaimPlate = "bg_text_1.png";
constexpr ccColor3B kCounterColour{171, 69, 1};

// The icon column's width and the content's left edge, in fractions of the row.
float claimIconWidth(CCNode* cell)
{
    return imageWidthRatio(kClaimFrame, 0.9f, cell);
}

}  // namespace

// Both backgrounds, the button and the claim stamp are made for any row, so a reused cell changes
// its look by visibility alone. The icon is missing here because its image depends on the record;
// setIcon adds it.
void ClaimListTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    const CCRect insets(48, 0, 86, 89);
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1, 1), insets, cell, 1)->setTag(m_tags.plainBackground);
    MIScale9Sprite::create("bg_table_item_8.png", CCRect(0.5f, 0.5f, 1, 1), insets, cell, 1)->setTag(m_tags.highlightedBackground);
    const float a = claimIconWidth(cell);
    const float b = imageWidthRatio(kClaimPlate, 0.3f, cell);
    // The icon ends at a + 0.025, so the plate starts 0.01 to its right. With a = 0.2 the plate's
    // left edge is 0.235.
    const float d = a + 0.035f;
    cell->addChild(MISprite::create(kClaimPlate, CCRect(b / 2 + d, 0.725f, b, 0.3f), cell, 0), 1);
    MILabelTTF* name = MILabelTTF::create("", 0.2f, CCRect(b / 2 + d + 0.01f, 0.725f, b, 0.3f), cell, 0, 0, 1);
    name->setColor(ScreenText::kWhite);
    name->enableShadow();
    name->setTag(m_tags.name);
    cell->addChild(name, 1);
    // Placed from the right: the label ends at 0.975 whatever the plate's width, so b = 0.3 gives
    // 0.675 to 0.975.
    MILabelTTF* counter = MILabelTTF::create("", 0.2f, CCRect(0.975f - b / 2, 0.725f, b, 0.3f), cell, 0, 2, 1);
    counter->setColor(kCounterColour);
    counter->setTag(m_tags.counter);
    cell->addChild(counter, 1);
    // With a = 0.2 the line is 0.72 wide and runs from 0.245 to 0.965, level with the go-to
    // button.
    const float w = 0.95f - a - 0.03f;
    RewardLineSprite* line = RewardLineSprite::create(CCRect(d + w / 2 + 0.01f, 0.275f, w, 0.5175f), getTouchPriority(), cell);
    line->setTag(m_tags.rewards);
    line->setZOrder(1);
    const float g = imageWidthRatio("bg_button_2.png", 0.5175f, cell);
    ButtonLabelTTF* goTo = ButtonLabelTTF::create("bg_button_2.png", "bg_button_2.png", getString("go_to"),
                                                  CCRect(0.975f - g / 2, 0.275f, g, 0.5175f), getTouchPriority(), cell,
                                                  this, menu_selector(ClaimListTableView::onGoToClicked));
    goTo->setTag(m_tags.goTo);
    goTo->setZOrder(1);
    goTo->setTextColor(ScreenText::kWhite);
    // Rows scrolled under the table's borders do not take touches.
    goTo->getMenu()->setTouchRect(getWorldBoundingBox());
    const float c = imageWidthRatio("text_claim_reward.png", 0.8f, cell);
    MISprite* claim = MISprite::create("text_claim_reward.png", CCRect(0.95f - c / 2, 0.5f, c, 0.8f), cell, 0);
    claim->setTag(m_tags.claim);
    cell->addChild(claim, 1);
}

// The icon, the name and the reward line are not touched here; the line's visibility belongs to
// setRewards. The two backgrounds are always set as opposites, so exactly one of them shows.
void ClaimListTableView::showLook(CCTableViewCell* cell, const Look& look)
{
    auto show = [cell](int tag, bool visible) { cell->getChildByTag(tag)->setVisible(visible); };
    show(m_tags.plainBackground, !look.highlighted);
    show(m_tags.highlightedBackground, look.highlighted);
    show(m_tags.counter, look.counter);
    show(m_tags.claim, look.claim);
    show(m_tags.goTo, look.goTo);
}

void ClaimListTableView::setIcon(CCTableViewCell* cell, const char* image)
{
    // Removal comes before the empty check: a reused row would otherwise keep the icon of its
    // former record, or gather a second one over it.
    cell->removeChildByTag(m_tags.icon, true);
    const float a = claimIconWidth(cell);
    // A row whose record the data lacks (an id the server names) has no icon.
    if (*image == '\0') return;
    MISprite* icon = MISprite::create(image, CCRect(a / 2 + 0.025f, 0.5f, a, 0.9f), cell, 0);
    icon->setTag(m_tags.icon);
    cell->addChild(icon, 1);
}

void ClaimListTableView::setName(CCTableViewCell* cell, const char* text)
{
    ScreenText::setText(static_cast<MILabelTTF*>(cell->getChildByTag(m_tags.name)), text);
}

void ClaimListTableView::setCounter(CCTableViewCell* cell, const char* text)
{
    ScreenText::setText(static_cast<MILabelTTF*>(cell->getChildByTag(m_tags.counter)), text);
}

void ClaimListTableView::setRewards(CCTableViewCell* cell, CCArray* rewards, bool hideEmpty)
{
    auto* line = static_cast<RewardLineSprite*>(cell->getChildByTag(m_tags.rewards));
    const bool empty = rewards == nullptr || rewards->count() == 0;
    // With hideEmpty unset an empty line stays visible. The rewards are handed on in both cases,
    // null included, so the line is told of the change even while hidden.
    line->setVisible(!(hideEmpty && empty));
    line->setRewards(rewards);
}

void ClaimListTableView::setGoToTarget(CCTableViewCell* cell, CCObject* target)
{
    // The target sits on the button's inner menu item, which is the sender that onGoToClicked
    // reads it from. A reused row that shows the button needs this call again, or the click leads
    // to the former record.
    static_cast<ButtonLabelTTF*>(cell->getChildByTag(m_tags.goTo))->getMenuItem()->setUserObject(target);
}

MIPopupLayer* ClaimListTableView::getPopup()
{
    // The climb starts at the parent and ends at the nearest popup, so the table may lie any
    // number of nodes deep inside it.
    for (CCNode* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* popup = dynamic_cast<MIPopupLayer*>(node)) return popup;
    }
    return nullptr;
}

void ClaimListTableView::onGoToClicked(CCObject* sender)
{
    // Every row that shows the button has set its record on it.
    onGoTo(static_cast<CCNode*>(sender)->getUserObject());
}
