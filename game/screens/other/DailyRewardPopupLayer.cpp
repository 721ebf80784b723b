/*
 * Shows the check-in rewards with a count of the days claimed, and handles the reply to a claim.
 * The table sends the claim; its reply arrives in handleNetworkResult, which shows the rewards and
 * asks for a general refresh. updateByData then reads the player's counters again for the label
 * and the visible rows, and it needs both to have been created by show.
 */
#include "screens/other/DailyRewardPopupLayer.h"

#include "data/StringResCache.h"
#include "data/quests/DailyRewardCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/account/ProtocolClaimDailyReward.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/other/DailyRewardTableView.h"
#include "screens/other/RewardPopupLayer.h"

DailyRewardPopupLayer::DailyRewardPopupLayer()
{
    setTag(kTag);
    for (const char* image : {"tag_tick_with_circle.png", "bg_table_item_3.png", "bg_table_item_4.png",
                              "bg_table_item_5.png"})
        addImageResource(image, false);
}

DailyRewardPopupLayer::~DailyRewardPopupLayer() = default;

DailyRewardPopupLayer* DailyRewardPopupLayer::create()
{
    auto* popup = new DailyRewardPopupLayer();
    popup->autorelease();
    return popup;
}

bool DailyRewardPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = 0.8f * getAspectScale();
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, w, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    addCloseAndHelpButtons(w, 0.9f);
    MISprite::create("title_text_bg_1.png",
                     CCRect(0.5f, 0.887f, imageWidthRatio("title_text_bg_1.png", 0.072f, this), 0.072f), this, 1);
    MILabelTTF* title = MILabelTTF::create(getString("daily_check"), 0.036f, CCRect(0.5f, 0.887f, w, 0.072f), this, 1,
                                           1, 1);
    title->setColor(ccColor3B{255, 204, 17});
    m_countLabel = MILabelTTF::create("", 0.0378f, CCRect(0.5f, 0.8195f, 1.0f, 0.063f), this, 1, 1, 1);
    m_countLabel->setColor(ccColor3B{198, 179, 94});

    const float r = imageWidthRatio("bg_table_item_3.png", 0.21545f, this);
    // The table's height of 0.711 over 3.3 rows gives 0.21545 a row, the height r was measured at,
    // so the items keep their image's proportions. The part row at the end hints that the list
    // scrolls. Change these three numbers together. The factor 1.03 leaves a little spare width,
    // which itemX shares between both sides.
    m_table = DailyRewardTableView::create(CCRect(0.5f, 0.4325f, DailyRewardTableView::kPerRow * r * 1.03f, 0.711f),
                                           3.3f, getTouchPriority(), this);
    m_table->setData(DailyRewardCache::sharedDailyRewardCache()->getRewards(), 1);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    // The count label was created empty, so this first update gives it its text; it must come
    // after the label and the table exist.
    updateByData();
    return true;
}

void DailyRewardPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    Player* player = Player::sharedPlayer();
    // The total already includes today, and the daily count is 1 while today's reward is open. A
    // total of 5 thus gives 4 claimed days before the claim and 5 once the daily count is 0.
    const int claimed = player->getTotalCheckCount() - player->getDailyCheckCount();
    m_countLabel->setString(safeFormat(getString("total_check"), claimed).c_str());
    m_table->refreshVisibleCells();
}

bool DailyRewardPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    auto* claim = replyOf<ProtocolClaimDailyReward>(protocol);
    if (claim == nullptr) return false;
    if (claim->getResult() == 0) {
        showChildPopup(RewardPopupLayer::create(getString("get_reward"), RewardPopupLayer::kNoResultTag,
                                                claim->getRewards()),
                       0);
        ScreenActions::refreshAll();
    } else if (claim->getErrorCode() == ErrorCode::kAlreadyDone) {
        ScreenActions::toast("claimed");
        ScreenActions::refreshAll();
    }
    return true;
}
