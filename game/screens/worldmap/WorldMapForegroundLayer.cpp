#include "screens/worldmap/WorldMapForegroundLayer.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "model/map/WorldMapCoord.h"
#include "protocol/map/ProtocolMapBookmarkQuery.h"
#include "protocol/orders/ProtocolPendingOrderQueryHelp.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/BookmarkPopupLayer.h"
#include "screens/worldmap/CoordSearchPopupLayer.h"
#include "screens/worldmap/WorldMapMainLayer.h"

namespace {

constexpr int kHudOkButton = 1001;
constexpr float kMapBarHeight = 0.145f;
constexpr float kMapBarY = 0.9175f;
constexpr float kCoordinateFont = 0.04f;

}  // namespace

WorldMapForegroundLayer::WorldMapForegroundLayer() = default;

WorldMapForegroundLayer::~WorldMapForegroundLayer() = default;

WorldMapForegroundLayer* WorldMapForegroundLayer::create(CCNode* parent)
{
    auto* layer = new WorldMapForegroundLayer();
    layer->setTag(kTag);
    layer->setTouchPriority(-1);
    return placeOn(layer, parent, 2);
}

bool WorldMapForegroundLayer::init()
{
    auto w = [this](const char* image, float h) { return imageWidthRatio(image, h, this); };
    const float fs = w("tag_full_screen.png", kMapBarHeight);
    const float cw = w("button_city.png", 0.2f);
    const float ww = w("button_wait.png", 0.12f);
    const float bw = w("bg_red_circle.png", 0.0684f);
    const float uw = w("button_up.png", 0.14f);
    const float hw = w("tag_ally_help.png", 0.14f);
    const float aw = w("tag_army_normal.png", 0.14f);
    const int priority = getTouchPriority();
    Player* player = Player::sharedPlayer();

    // The map buttons in one menu on their bar.
    const float bar = 4 * fs + 0.03f;
    MIScale9Sprite::create("bg_text_7.png", CCRect(bar / 2 + 0.01f, kMapBarY, bar, kMapBarHeight), CCRect(11, 11, 37, 37),
                           this, 1);
    const struct
    {
        const char* image;
        SEL_MenuHandler action;
    } mapButtons[] = {{"tag_full_screen.png", menu_selector(WorldMapForegroundLayer::onFullScreenClicked)},
                      {"tag_search_coord.png", menu_selector(WorldMapForegroundLayer::onSearchClicked)},
                      {"tag_self_city.png", menu_selector(WorldMapForegroundLayer::onOwnCityClicked)},
                      {"tag_bookmark.png", menu_selector(WorldMapForegroundLayer::onBookmarksClicked)}};
    MIMenu* barMenu = nullptr;
    float x = fs / 2 + 0.01f;
    int index = 0;
    for (const auto& button : mapButtons) {
        MIMenuItemImage* item = MIMenuItemImage::create(button.image, button.image, CCRect(x, kMapBarY, fs, kMapBarHeight),
                                                        this, this, button.action);
        x += fs + 0.01f;
        m_mapButtons[index++] = item;
        if (item == nullptr) continue;
        if (barMenu != nullptr) {
            barMenu->addChild(item);
            continue;
        }
        barMenu = MIMenu::createWithItems(priority, item, nullptr);
        barMenu->setPosition(CCPointZero);
        addChild(barMenu, 1);
    }

    // The chat strip shows the latest alliance and kingdom lines itself.
    m_chatStrip = addPiece(ScreenNames::kBrennmarChatSprite, 0, CCRect(0.21f, 0.2f, 0.4f, 0.08f));
    const float quest = 1 - bar;
    m_mainQuest = addPiece(ScreenNames::kMainQuestSprite, priority, CCRect(1 - quest / 2, 0.964f, quest, 0.072f));

    MIScale9Sprite::create("bg_text_7.png", CCRect(0.9f, 0.885f, 0.2f, 0.08f), CCRect(11, 11, 37, 37), this, 1);
    m_coordinate = MILabelTTF::create("111,111", kCoordinateFont, CCRect(0.9f, 0.885f, 0.2f, 0.08f), this, 1, 1, 1);
    m_coordinate->setColor(ccColor3B{255, 255, 255});

    addPiece(ScreenNames::kBrennmarFunButtonGroup, priority, CCRect((1.01f - cw) / 2, 0.08f, 1.01f - cw, 0.16f));
    m_cityButton = addButton("button_city.png", CCRect(1 - cw / 2, 0.1f, cw, 0.2f), menu_selector(WorldMapForegroundLayer::onCityClicked));

    m_boostsButton = addButton("button_up.png", CCRect(uw / 2, 0.66f, uw, 0.14f), menu_selector(WorldMapForegroundLayer::onBoostsClicked));
    m_boostsCounter = CircleNumSprite::create(player != nullptr ? player->getActiveBoostCount() : 0,
                                              CCRect(uw / 2 + uw / 4, 0.695f, bw, 0.0684f), this);

    // Above the sliding list.
    m_pendingOrdersButton = addButton("button_wait.png", CCRect(ww / 2, 0.5f, ww, 0.12f),
                                      menu_selector(WorldMapForegroundLayer::onPendingOrdersClicked), 1);
    m_pendingOrdersCounter = CircleNumSprite::create(9, CCRect(ww / 2 + ww / 4, 0.53f, bw, 0.0684f), this);
    if (m_pendingOrdersCounter != nullptr) m_pendingOrdersCounter->setZOrder(1);
    auto* slide = new PendingOrderSlide(this, m_pendingOrdersButton, m_pendingOrdersCounter,
                                        CCRect(0.225f, 0.5f, 0.45f, 0.4f));
    m_orderSlide = slide;
    slide->release();

    m_allyHelpButton = addButton("tag_ally_help.png", CCRect(1 - hw / 2, 0.7f, hw, 0.14f),
              menu_selector(WorldMapForegroundLayer::onAllyHelpClicked));
    m_allyHelpCounter = CircleNumSprite::create(player != nullptr ? player->getAllianceHelpCount() : 0,
                                                CCRect(1 - hw / 2 + hw / 4, 0.735f, bw, 0.0684f), this);

    m_armyRect = CCRect(1 - hw / 2, 0.3f, aw, 0.14f);
    m_armyButton = addButton("tag_army_normal.png", m_armyRect, menu_selector(WorldMapForegroundLayer::onArmyClicked));
    m_armyCounter = CircleNumSprite::create(player != nullptr ? player->getArmyBadgeCount() : 0,
                                            CCRect(1 - hw / 2 + aw / 4, 0.335f, bw, 0.0684f), this);

    updateByData();
    return true;
}

void WorldMapForegroundLayer::setCenterCoordinate(int32_t column, int32_t row)
{
    m_centerColumn = column;
    m_centerRow = row;
    if (m_coordinate == nullptr) return;
    const std::string text = safeFormat("%s(%d,%d)", getString("coord"), column, row);
    // Four-digit places and longer texts of other languages shrink to stay on one line.
    const float width = textWidthRatio(text.c_str(), kCoordinateFont, 0.08f, this);
    const float font = width > 0.19f ? kCoordinateFont * 0.19f / width : kCoordinateFont;
    m_coordinate->setFontSize(font * getContentSize().height);
    m_coordinate->setString(text.c_str());
}

void WorldMapForegroundLayer::updateByData()
{
    HudLayer::updateByData();
    Player* player = Player::sharedPlayer();
    if (player == nullptr) return;
    m_armyHint.show(this, m_armyRect, player->getLairBadgeCount() >= 1);
    CCArray* orders = player->getPendingOrders();
    setCount(m_pendingOrdersCounter, orders != nullptr ? static_cast<int>(orders->count()) : 0);
    setCount(m_allyHelpCounter, player->getAllianceHelpCount());
    if (m_armyButton != nullptr) m_armyButton->setVisible(player->getArmyBadgeCount() > 0);
    setCount(m_armyCounter, player->getArmyBadgeCount());
}

void WorldMapForegroundLayer::updateBySecond()
{
    HudLayer::updateBySecond();
    if (Player* player = Player::sharedPlayer()) setCount(m_boostsCounter, player->getActiveBoostCount());
}

void WorldMapForegroundLayer::togglePendingOrders()
{
    if (m_orderSlide != nullptr) m_orderSlide->toggle();
}

void WorldMapForegroundLayer::onFullScreenClicked(CCObject*)
{
    if (MIMainLayer* screen = MIMainLayer::getCurrentMainLayer())
        screen->handleMessageResult(kHudOkButton, WorldMapMainLayer::kFullScreenTag, nullptr);
}

void WorldMapForegroundLayer::onSearchClicked(CCObject*)
{
    showOnScreen(CoordSearchPopupLayer::create());
}

void WorldMapForegroundLayer::onOwnCityClicked(CCObject*)
{
    Player* player = Player::sharedPlayer();
    auto* map = dynamic_cast<WorldMapMainLayer*>(getParent());
    if (player != nullptr && map != nullptr) map->moveTo(player->getCityY(), player->getCityX());
}

void WorldMapForegroundLayer::onBookmarksClicked(CCObject*)
{
    ScreenActions::send(new ProtocolMapBookmarkQuery());
}

void WorldMapForegroundLayer::onCityClicked(CCObject*)
{
    ScreenSeams::replaceMainLayer(ScreenNames::kMyCityMainLayer);
}

void WorldMapForegroundLayer::onBoostsClicked(CCObject*)
{
    ScreenSeams::showPopup(ScreenNames::kBuffPopupLayer);
}

void WorldMapForegroundLayer::onPendingOrdersClicked(CCObject*)
{
    togglePendingOrders();
}

void WorldMapForegroundLayer::onAllyHelpClicked(CCObject*)
{
    ScreenActions::send(new ProtocolPendingOrderQueryHelp(0, 0));
}

void WorldMapForegroundLayer::onArmyClicked(CCObject*)
{
    ScreenSeams::showPopup(ScreenNames::kArmyListPopupLayer, 0);
}

bool WorldMapForegroundLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (HudLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (buttonTag != kHudOkButton) return false;
    if (messageTag == kOrderListEndedTag) {
        togglePendingOrders();
        return true;
    }
    if (messageTag != kJumpTag) return false;
    auto* place = dynamic_cast<WorldMapCoord*>(userData);
    auto* map = dynamic_cast<WorldMapMainLayer*>(getParent());
    if (place != nullptr && map != nullptr) map->moveTo(place->getRow(), place->getColumn());
    return true;
}

bool WorldMapForegroundLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (HudLayer::handleNetworkResult(protocol)) return true;
    const bool success = protocol->getResult() == 0;
    if (auto* help = replyOf<ProtocolPendingOrderQueryHelp>(protocol)) {
        // The help popup's own queries are its to answer.
        if (help->isFromHelpPopup()) return false;
        if (success) {
            ScreenSeams::showPopup(ScreenNames::kPendingOrderHelpPopupLayer, 0, help->getOrders());
        } else if (protocol->getErrorCode() == ErrorCode::kNotInAlliance) {
            ScreenActions::toast("no_longer_in_alliance");
            ScreenActions::refreshAll();
        }
        return true;
    }
    if (handleOrderReply(protocol, m_orderSlide)) return false;
    if (replyOf<ProtocolMapBookmarkQuery>(protocol) != nullptr) {
        if (success) showOnScreen(BookmarkPopupLayer::create());
        return true;
    }
    return false;
}

bool WorldMapForegroundLayer::handleNotify(MIProtocol* push)
{
    HudLayer::handleNotify(push);
    handleOrderNotify(push, m_orderSlide);
    return false;
}
