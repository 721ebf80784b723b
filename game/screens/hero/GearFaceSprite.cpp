/*
 * Draws one gear slot as a tile and answers its tap. The frame and the button are made once in
 * init, while updateByData rebuilds the icon and the lock from the player's equipped gears and
 * building level. Both the lock and the tap go by isLocked, which compares that level with the
 * slot's entry in GearCache.
 */
#include "screens/hero/GearFaceSprite.h"

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/gear/Gear.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearData.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenPlacing.h"
#include "screens/main/ScreenSeams.h"

namespace {

// Indexed by slot number, so the order has to follow the slots: 0 is the weapon, 5 the ring.
constexpr const char* kSlotImages[GearFaceSprite::kSlotCount] = {
    "face_weapon.png", "face_armor.png", "face_helmet.png", "face_boot.png", "face_necklace.png", "face_ring.png",
};

int strongholdLevelNow()
{
    return Player::sharedPlayer()->getBuildingLevel(0);
}

}  // namespace

GearFaceSprite::~GearFaceSprite() = default;

GearFaceSprite* GearFaceSprite::create(int slot, const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    return ScreenPlacing::add(new GearFaceSprite(slot), relativeRect, touchPriority, parent);
}

bool GearFaceSprite::init()
{
    addChild(MISprite::create("frame_quality_0.png", CCRect(0.5f, 0.5f, 1, 1), this, 0), 1);
    MIMenuItemImage* button = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 1), this,
                                                      this, menu_selector(GearFaceSprite::onClicked));
    if (button != nullptr) addMenuWithItems(this, getTouchPriority(), button, nullptr);
    updateByData();
    return true;
}

// The range check comes before the index, so a list of four levels gives -1 for slots 4 and 5
// instead of reading past its end.
int GearFaceSprite::unlockLevel() const
{
    const std::vector<int32_t>& levels = GearCache::sharedGearCache()->getUnlockLevels();
    if (m_slot < 0 || static_cast<size_t>(m_slot) >= levels.size()) {
        CCLog("GearFaceSprite: no unlock level for gear slot %d", m_slot);
        return -1;
    }
    return levels[static_cast<size_t>(m_slot)];
}

// The needed level itself is enough: with an unlock level of 5, stronghold level 4 is locked and 5
// is open.
bool GearFaceSprite::isLocked() const
{
    const int level = unlockLevel();
    return level >= 0 && strongholdLevelNow() < level;
}

void GearFaceSprite::updateByData()
{
    MINode::updateByData();
    // The old sprites leave the tile first, or each update would stack another icon and lock on
    // it. Clearing the fields keeps getLock null for an open slot.
    if (m_icon != nullptr) m_icon->removeFromParentAndCleanup(true);
    if (m_lock != nullptr) m_lock->removeFromParentAndCleanup(true);
    m_icon = nullptr;
    m_lock = nullptr;

    const char* image = kSlotImages[m_slot];
    // Six entries, one per slot; nothing equipped is an entry without a gear record.
    auto* data = static_cast<GearData*>(Player::sharedPlayer()->getEquippedGears()->objectAtIndex(static_cast<unsigned int>(m_slot)));
    Gear* gear = data->getGear();
    if (gear != nullptr && gear->getImage() != nullptr) image = gear->getImage()->getCString();
    m_icon = MISprite::create(image, CCRect(0.5f, 0.5f, 1, 1), this, 0);
    // Order 0 keeps the icon under the quality frame, which init added at 1.
    if (m_icon != nullptr) addChild(m_icon, 0);
    if (isLocked()) {
        m_lock = MISprite::create("tag_locked.png", CCRect(0.5f, 0.5f, 1, 1), this, 0);
        if (m_lock != nullptr) addChild(m_lock);
    }
}

void GearFaceSprite::onClicked(CCObject*)
{
    // Asked again at the tap, so the answer follows the present level even if the lock was drawn
    // earlier. A locked slot has a level of 0 or more, so -1 can't get into the toast.
    if (isLocked()) {
        ToastSprite::showToast(safeFormat(getString("level_unlock_requirement_for_gear"), unlockLevel()).c_str());
        return;
    }
    auto* slots = new CCArray();
    slots->init();
    slots->addObject(CCInteger::create(m_slot));
    MIPopupLayer* list = ScreenSeams::createPopup(ScreenNames::kGearPopupLayer, 0, slots);
    slots->release();
    // The page's popup hides while the list is open and comes back when it closes.
    MIPopupLayer* sheet = nullptr;
    for (CCNode* up = getParent(); up != nullptr && sheet == nullptr; up = up->getParent())
        sheet = dynamic_cast<MIPopupLayer*>(up);
    sheet->showChildPopup(list, 2);
}
