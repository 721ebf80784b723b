/*
 * Frames the server table in a titled popup and keeps the mode it was opened with. It does not act
 * on the mode itself: the table asks for it through getMode when a server is touched. show places
 * the table and then gives it the server cache's list.
 */
#include "screens/start/SelectServerLayer.h"

#include "data/ServerInfoCache.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "screens/start/SelectServerItemTableView.h"

namespace {

constexpr const char* kPanel = "bg_popup_2.png";
constexpr const char* kTitleImage = "title_text_bg_1.png";
constexpr float kPanelHeight = 0.9f;
constexpr float kTitleY = 0.8735f;
constexpr float kTitleHeight = 0.072f;
constexpr float kTitleFont = 0.036f;
constexpr float kVisibleRows = 9;

}  // namespace

SelectServerLayer* SelectServerLayer::create(int32_t mode)
{
    auto* popup = new SelectServerLayer(mode);
    popup->autorelease();
    return popup;
}

SelectServerLayer::SelectServerLayer(int32_t mode) : m_mode(mode)
{
    setTag(kTag);
    setAnimationStyle(kScalePop);
}

SelectServerLayer::~SelectServerLayer()
{
    // Null if show never got as far as making the table.
    if (m_table != nullptr) m_table->release();
}

bool SelectServerLayer::show(int argument)
{
    if (!StartPopupLayer::show(argument)) return false;
    const float s = getAspectScale() * 0.5f;
    MIScale9Sprite::create(kPanel, CCRect(0.5f, 0.5f, s, kPanelHeight), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(s, kPanelHeight);
    MISprite::create(kTitleImage, CCRect(0.5f, kTitleY, imageWidthRatio(kTitleImage, kTitleHeight, this), kTitleHeight),
                     this, 1);
    MILabelTTF* title =
        MILabelTTF::create(getString("select_server"), kTitleFont, CCRect(0.5f, kTitleY, 1.0f, kTitleHeight), this, 1, 1, 1);
    title->setColor(ccColor3B{255, 204, 17});
    // Centred at 0.437 and 0.711 high, the table spans 0.0815 to 0.7925, below the title strip,
    // whose lower edge is at 0.8375. Nine rows make each 0.079 high.
    m_table = SelectServerItemTableView::create(CCRect(0.5f, 0.437f, 0.9f * s, 0.711f), kVisibleRows,
                                                getTouchPriority(), this);
    m_table->retain();
    m_table->setData(ServerInfoCache::sharedServerInfoCache()->getServers(), 1);
    return true;
}
