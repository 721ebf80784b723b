/*
 * Draws one cell of the world map and answers taps on it. The sprite holds only a row and a
 * column, and looks the item up in the container's window each time, so it has to be a child of
 * that container and be bound before refresh draws it. refresh sets picture, level, position and
 * owner decor; the per-second update rereads only the protection marks. A tap branches on the
 * item's type, to a popup, a toast or a query about the owner.
 */
#include "screens/worldmap/WorldMapItemSprite.h"

#include <cstring>

#include "core/CCString.h"
#include "data/map/MapLair.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "model/map/WorldMap.h"
#include "model/map/WorldMapItem.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "model/map/WorldMapItemLair.h"
#include "protocol/map/ProtocolMapPlayerQuery.h"
#include "scene/CCSpriteFrame.h"
#include "scene/CCSpriteFrameCache.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCSequence.h"
#include "data/StringResCache.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenPlacing.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/FeatureGate.h"
#include "screens/worldmap/WorldMapBackgroundContainer.h"

namespace {

// Values of the item's getType(). They decide the casts to the city, camp and lair classes, so a
// value must match the class the item really has.
constexpr int32_t kVacantCell = -1;
constexpr int32_t kCityCell = 0;
constexpr int32_t kResourceCell = 1;
constexpr int32_t kLairCell = 2;
constexpr int32_t kCampCell = 3;

// The sprite ends up with two references, the parent's and the one taken here. The second is given
// back in the destructor or in dropOwnerDecor.
MISprite* retainedFrame(const char* frame, const CCRect& rect, CCNode* parent, int zOrder = 0)
{
    MISprite* sprite = MISprite::createWithSpriteFrameName(frame, rect, parent, 0);
    parent->addChild(sprite, zOrder);
    sprite->retain();
    return sprite;
}

// Compares ids, not pointers, so another Player object for the same player still counts as own.
bool isOwnPlayer(const Player* owner)
{
    return owner->getPlayerId() == Player::sharedPlayer()->getPlayerId();
}

void queryOwner(WorldMapItem* item, Player* owner)
{
    MI::sharedMI()->sendProtocol(new ProtocolMapPlayerQuery(item, owner), true);
}

}  // namespace

WorldMapItemSprite::~WorldMapItemSprite()
{
    // Gives back the references taken when the nodes were made. Label, flag and plate are null on
    // a sprite that never drew a city, hence the check.
    for (CCNode* node : {static_cast<CCNode*>(m_cellImage), static_cast<CCNode*>(m_shield),
                         static_cast<CCNode*>(m_scoutMark), static_cast<CCNode*>(m_scoutGlow),
                         static_cast<CCNode*>(m_levelBadge), static_cast<CCNode*>(m_levelNumber),
                         static_cast<CCNode*>(m_ownerLabel), static_cast<CCNode*>(m_flag),
                         static_cast<CCNode*>(m_namePlate)}) {
        if (node != nullptr) node->release();
    }
}

WorldMapItemSprite* WorldMapItemSprite::create(const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    return ScreenPlacing::add(new WorldMapItemSprite(), relativeRect, touchPriority, parent);
}

bool WorldMapItemSprite::init()
{
    // Both widths are worked out from the heights used below, 0.35 for the badge and 0.4 for the
    // scout mark, so the pictures keep their proportions.
    const float sw = frameWidthRatio("tag_shield_red.png", 0.35f, this);
    const float aw = frameWidthRatio("map_city_anti_scout.png", 0.4f, this);
    m_cellImage = retainedFrame("map_item_city_0.png", CCRect(0.5f, 0.5f, 1, 1), this);
    m_shield = retainedFrame("map_city_anti_attack.png", CCRect(0.5f, 0.5f, 1, 1), this);
    m_scoutMark = retainedFrame("map_city_anti_scout.png", CCRect(0.5f, 0.9f, aw, 0.4f), this);
    m_scoutGlow = retainedFrame("map_city_anti_scout_glow.png", CCRect(0.5f, 0.9f, aw, 0.4f), this);
    // One round lasts 3.5 seconds: 1 fading out, 0.5 dark, 1 fading in, 1 fully lit. It is started
    // once here and from then on only paused and resumed.
    m_scoutGlow->runAction(CCRepeatForever::create(CCSequence::create(
        CCFadeOut::create(1.0f), CCDelayTime::create(0.5f), CCFadeIn::create(1.0f), CCDelayTime::create(1.0f), nullptr)));
    m_levelBadge = retainedFrame("tag_shield_red.png", CCRect(0.7f, 0.9f, sw, 0.35f), this);
    MILabelAtlas::setCharMap("char_map_white_frame.png", 17, 22, '-');
    m_levelNumber = MILabelAtlas::createWithNumber(0, CCRect(0.7f, 0.9f, sw, 0.13125f), this, 3, 1, 1, 1);
    m_levelNumber->retain();
    // The button covers the whole cell, so a tap anywhere on it reaches onTouched.
    MIMenuItemImage* button = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 1), this,
                                                      this, menu_selector(WorldMapItemSprite::onTouched));
    addMenuWithItems(this, getTouchPriority(), button, nullptr);
    // The marks stay off until showMarks finds a protected city; the glow's action is paused too,
    // so it does not run unseen.
    m_shield->setVisible(false);
    m_scoutMark->setVisible(false);
    m_scoutGlow->setVisible(false);
    m_scoutGlow->pauseSchedulerAndActions();
    return true;
}

WorldMap* WorldMapItemSprite::getWorldMap()
{
    // Made and pooled by the map container, and never moved out of it.
    return static_cast<WorldMapBackgroundContainer*>(getParent())->getWorldMap();
}

// The item is looked up on each call and never kept, so a rebound sprite or a changed window
// cannot leave a stale pointer. Null means the window has no item for the cell, and callers have
// to allow for it.
WorldMapItem* WorldMapItemSprite::getItem()
{
    return getWorldMap()->getItem(m_row, m_column);
}

const char* WorldMapItemSprite::getOwnerText()
{
    return m_ownerLabel != nullptr ? m_ownerLabel->getString() : "";
}

CCSprite* WorldMapItemSprite::getCellImage() const { return m_cellImage; }
CCSprite* WorldMapItemSprite::getShield() const { return m_shield; }
CCSprite* WorldMapItemSprite::getScoutMark() const { return m_scoutMark; }
CCSprite* WorldMapItemSprite::getLevelBadge() const { return m_levelBadge; }

void WorldMapItemSprite::refresh()
{
    WorldMapItem* item = getItem();
    if (item == nullptr) {
        // Only the visibility changes; the old picture and decor stay on the hidden sprite until a
        // later refresh finds an item.
        setVisible(false);
        return;
    }
    WorldMap* map = getWorldMap();
    setVisible(true);
    const char* image = item->getImageName();
    if (image == nullptr) {
        m_cellImage->setVisible(false);
        m_levelBadge->setVisible(false);
        m_levelNumber->setVisible(false);
    } else {
        CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(image);
        // A lair the data names with a picture no loaded sheet holds shows no picture, not the
        // city the sprite starts with or the cell a pooled sprite showed before.
        m_cellImage->setVisible(frame != nullptr);
        m_cellImage->setDisplayFrame(frame);
        // A level of -1 means the item has none, so badge and number are both hidden.
        const bool leveled = item->getLevel() != -1;
        m_levelBadge->setVisible(leveled);
        m_levelNumber->setVisible(leveled);
        if (leveled) m_levelNumber->setNumber(item->getLevel());
    }
    const CCSize own = getContentSize();
    const float height = getParent()->getContentSize().height;
    // Columns count from the left and rows from the top, while y grows upwards. With cells of 100
    // by 100, a parent 600 high and a view starting at row 10, column 20, the cell at row 12,
    // column 23 gets x = 50 + 300 = 350 and y = 600 - 200 - 50 = 350.
    setPosition(CCPoint(own.width / 2 + own.width * static_cast<float>(m_column - map->getViewColumn()),
                        height - own.height * static_cast<float>(m_row - map->getViewRow()) - own.height / 2));
    // A pooled sprite may have shown a protected city before, so the marks are cleared for every
    // type; drawOwner turns them on again where they apply.
    m_shield->setVisible(false);
    m_scoutGlow->pauseSchedulerAndActions();
    m_scoutGlow->setVisible(false);
    m_scoutMark->setVisible(false);
    // Plate and flag are sized for one owner, so they are dropped on each refresh and made anew
    // for a city. The label is kept and merely hidden on other cells.
    dropOwnerDecor();
    if (item->getType() == kCityCell) {
        drawOwner(item);
    } else if (m_ownerLabel != nullptr) {
        m_ownerLabel->setVisible(false);
    }
}

// Removal gives up the parent's reference and release the sprite's own. The pointer is then
// nulled, so neither the next refresh nor the destructor releases the node again.
void WorldMapItemSprite::dropOwnerDecor()
{
    for (MISprite** node : {&m_namePlate, &m_flag}) {
        if (*node == nullptr) continue;
        (*node)->removeFromParentAndCleanup(true);
        (*node)->release();
        *node = nullptr;
    }
}

// Call it only for a city item, since the cast is unchecked, and after dropOwnerDecor, since it
// overwrites the flag and plate pointers. The label's text is set first because the plate's width
// is measured from it.
void WorldMapItemSprite::drawOwner(WorldMapItem* item)
{
    auto* city = static_cast<WorldMapItemCity*>(item);
    CCString* code = city->getOwner()->getExtraText();
    // An owner without a flag code shows his name alone: "flag_.png" is no picture of the theme.
    const bool flagged = code != nullptr && code->length() > 0;
    const std::string flagName = flagged ? safeFormat("flag_%s.png", code->getCString()) : "";
    const float fw = flagged ? frameWidthRatio(flagName.c_str(), 0.2625f, this) : 0;
    showMarks(item);
    if (m_ownerLabel == nullptr) {
        m_ownerLabel = MILabelTTF::create("", 0.14f, CCRect(0, 0.3f, 0.9f, 0.175f), this, 0, 1, 1);
        m_ownerLabel->setColor(ccColor3B{255, 255, 255});
        addChild(m_ownerLabel, 1);
        m_ownerLabel->retain();
    }
    m_ownerLabel->setVisible(true);
    const char* name = item->getOwnerName();
    // An unchanged name leaves the label as it is, which is the usual case when the same cell is
    // refreshed again.
    if (std::strcmp(m_ownerLabel->getString(), name) != 0) m_ownerLabel->setString(name);
    if (flagged) m_flag = retainedFrame(flagName.c_str(), CCRect(0, 0.3f, fw, 0.2625f), this, 1);
    const CCSize size = getContentSize();
    const float labelWidth = m_ownerLabel->getContentSize().width * m_ownerLabel->getScaleX();
    // The plate holds the label, 0.06 of margin and half the flag, as the flag sits centred on the
    // plate's left edge. In a cell 200 wide with a label of 100 and fw of 0.25, that is 0.5 + 0.06
    // + 0.125 = 0.685, or 137 units.
    const float plateWidth = labelWidth / size.width + 0.06f + fw / 2;
    m_namePlate = MISprite::create("bg_black_transparent.png", CCRect(0.5f, 0.3f, plateWidth, 0.175f), this, 1);
    m_namePlate->retain();
    const float plateLeft = m_namePlate->getPositionX() - plateWidth * size.width / 2;
    if (m_flag != nullptr) m_flag->setPositionX(plateLeft);
    const float flagWidth = fw * size.width;
    // The label starts 0.02 of the cell after the flag's right half. In the example above the
    // plate's left edge is at 100 - 68.5 = 31.5, so the label's centre is at 31.5 + 25 + 4 + 50 =
    // 110.5. Without a flag the flag's part is zero.
    m_ownerLabel->setPositionX(plateLeft + flagWidth / 2 + 0.02f * size.width + labelWidth / 2);
}

// Accepts null and items of other types, for which all marks go off; the type check also guards
// the cast.
void WorldMapItemSprite::showMarks(WorldMapItem* item)
{
    auto* city = item != nullptr && item->getType() == kCityCell ? static_cast<WorldMapItemCity*>(item) : nullptr;
    const bool shielded = city != nullptr && city->isProtected();
    const bool immune = city != nullptr && city->isScoutImmune();
    m_shield->setVisible(shielded);
    m_scoutMark->setVisible(immune);
    m_scoutGlow->setVisible(immune);
    if (immune) {
        m_scoutGlow->resumeSchedulerAndActions();
    } else {
        m_scoutGlow->pauseSchedulerAndActions();
    }
}

// Protection can begin or end between two refreshes, so the marks follow the item each second
// without redrawing the rest of the cell.
void WorldMapItemSprite::updateBySecond()
{
    MINode::updateBySecond();
    showMarks(getItem());
}

void WorldMapItemSprite::onTouched(CCObject*)
{
    WorldMapItem* item = getItem();
    if (item == nullptr) return;
    switch (item->getType()) {
        case kVacantCell:
            ScreenSeams::showPopup(ScreenNames::kMapItemEmptyLandPopupLayer, 0, item);
            return;
        case kResourceCell:
            // The gate is asked before the popup, so a locked feature ends the tap here.
            if (featureUnlockedOrToast(kHarvestFeature)) ScreenSeams::showPopup(ScreenNames::kMapItemResourcePopupLayer, 0, item);
            return;
        case kLairCell: {
            if (!featureUnlockedOrToast(kLairFeature)) return;
            MapLair* lair = static_cast<WorldMapItemLair*>(item)->getMapLair();
            // The order of the tests matters: the gem shop's gate is asked only for the lair with
            // id 1, so other lairs never run into it. An item without lair data skips this gate
            // and still opens the popup.
            if (lair != nullptr && lair->getId() == kGemShopLairId && !featureUnlockedOrToast(kGemShopFeature)) return;
            ScreenSeams::showPopup(ScreenNames::kMapItemLairPopupLayer, 0, item);
            return;
        }
        case kCampCell: {
            Player* owner = static_cast<WorldMapItemCamp*>(item)->getOwner();
            // The player's own camp leads to his army list, while another player's camp only sends
            // a query about its owner and opens nothing here.
            if (isOwnPlayer(owner)) {
                ScreenSeams::showPopup(ScreenNames::kArmyListPopupLayer, 0);
            } else {
                queryOwner(item, owner);
            }
            return;
        }
        case kCityCell: {
            Player* owner = static_cast<WorldMapItemCity*>(item)->getOwner();
            if (isOwnPlayer(owner)) {
                ToastSprite::showToast(getString("this_is_your_city"));
            } else {
                queryOwner(item, owner);
            }
            return;
        }
        default:
            return;
    }
}
