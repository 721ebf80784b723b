/*
 * Lays out the controls over the world map and turns taps into actions. The map buttons,
 * coordinate box and quest strip are placed here in fractions of the layer; the other pieces come
 * from HudLayer's helpers. Taps that move the map go to the parent WorldMapMainLayer, while others
 * open a popup, change the screen or send a request whose reply is handled at the end. Messages
 * and replies are offered to HudLayer first, and what it takes is not looked at here.
 */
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
    // Set before init, which reads the priority for the menu of the map bar.
    layer->setTouchPriority(-1);
    return placeOn(layer, parent, 2);
}

bool WorldMapForegroundLayer::init()
{
    auto w = [this](const char* image, float h) { return imageWidthRatio(image, h, this); };
    // All four buttons use the width of this one picture, so the bar's width follows from a single
    // number.
    const float fs = w("tag_full_screen.png", kMapBarHeight);
    const int priority = getTouchPriority();

    // The map buttons in one menu on their bar.
    const float bar = 4 * fs + 0.03f;
    // The bar holds four buttons and three gaps of 0.01. With a button width of 0.1 it is 0.43
    // wide and runs from 0.01 to 0.44; the button centres fall at 0.06, 0.17, 0.28 and 0.39.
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
        // Advanced before the null test, so a button that could not be made leaves its gap and the
        // others keep their places. Its slot in m_mapButtons stays too, holding null.
        x += fs + 0.01f;
        m_mapButtons[index++] = item;
        if (item == nullptr) continue;
        if (barMenu != nullptr) {
            barMenu->addChild(item);
            continue;
        }
        // The menu is made with the first button that exists. It sits at the origin because the
        // buttons' positions are already those of the layer.
        barMenu = MIMenu::createWithItems(priority, item, nullptr);
        barMenu->setPosition(CCPointZero);
        addChild(barMenu);
    }

    addChatStrip();
    // The quest strip takes the width the bar leaves: with a bar of 0.43 it is 0.57 wide, centred
    // at 0.715, and reaches the right edge.
    const float quest = 1 - bar;
    m_mainQuest = addPiece(ScreenNames::kMainQuestSprite, CCRect(1 - quest / 2, 0.964f, quest, 0.072f));

    MIScale9Sprite::create("bg_text_7.png", CCRect(0.9f, 0.885f, 0.2f, 0.08f), CCRect(11, 11, 37, 37), this, 1);
    // The text is a placeholder until setCenterCoordinate is first called.
    m_coordinate = MILabelTTF::create("111,111", kCoordinateFont, CCRect(0.9f, 0.885f, 0.2f, 0.08f), this, 1, 1, 1);
    m_coordinate->setColor(ccColor3B{255, 255, 255});

    m_cityButton = addFunctionRow("button_city.png", menu_selector(WorldMapForegroundLayer::onCityClicked));
    addBoostsAndPendingOrders();
    addAllyHelp();
    addArmy(menu_selector(WorldMapForegroundLayer::onArmyClicked));

    updateByData();
    return true;
}

// Takes the column first, as the text shows it: column 120 and row 45 end in (120,45). The map's
// moveTo takes the row first. The numbers are kept even when there is no label yet.
void WorldMapForegroundLayer::setCenterCoordinate(int32_t column, int32_t row)
{
    m_centerColumn = column;
    m_centerRow = row;
    if (m_coordinate == nullptr) return;
    const std::string text = safeFormat("%s(%d,%d)", getString("coord"), column, row);
    m_coordinate->setString(text.c_str());
}

void WorldMapForegroundLayer::togglePendingOrders()
{
    onPendingOrdersClicked();
}

void WorldMapForegroundLayer::onFullScreenClicked(CCObject*)
{
    // Sent as a message to the current main layer, in the form of a confirmed dialog, so this
    // layer needs no knowledge of how full screen works.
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
    // The city's y is the row and its x the column. Under a parent that is not the map screen the
    // tap does nothing.
    if (map != nullptr) map->moveTo(player->getCityY(), player->getCityX());
}

void WorldMapForegroundLayer::onBookmarksClicked(CCObject*)
{
    // No popup opens yet; handleNetworkResult shows it when the reply succeeds.
    ScreenActions::send(new ProtocolMapBookmarkQuery());
}

void WorldMapForegroundLayer::onCityClicked(CCObject*)
{
    ScreenSeams::replaceMainLayer(ScreenNames::kMyCityMainLayer);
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
    // A jump message counts as handled even without a usable place or map; then nothing moves.
    if (messageTag != kJumpTag) return false;
    auto* place = dynamic_cast<WorldMapCoord*>(userData);
    auto* map = dynamic_cast<WorldMapMainLayer*>(getParent());
    if (place != nullptr && map != nullptr) map->moveTo(place->getRow(), place->getColumn());
    return true;
}

bool WorldMapForegroundLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (HudLayer::handleNetworkResult(protocol)) return true;
    // An empty result means the reply was not one of those; otherwise its value is returned as it
    // is, even when false.
    if (std::optional<bool> taken = handleSideReply(protocol)) return *taken;
    const bool success = protocol->getResult() == 0;
    if (replyOf<ProtocolMapBookmarkQuery>(protocol) != nullptr) {
        // A failed bookmark reply is still consumed, just without a popup.
        if (success) showOnScreen(BookmarkPopupLayer::create());
        return true;
    }
    return false;
}
