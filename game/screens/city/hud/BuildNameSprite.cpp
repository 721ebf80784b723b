/*
 * Draws a building's name plate and decides which marks on it are visible. init() creates the
 * marks that this building can have, and the bubbles start hidden. updateByData() sets the level
 * and the red dot and then runs the per-second check, which alone switches the bubbles. The raw
 * child pointers are retained on creation and released in the destructor, and some stay null for
 * buildings without that mark.
 */
#include "screens/city/hud/BuildNameSprite.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingData.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "screens/city/CityScreenHelpers.h"

namespace {

// The bubble a built building shows, and the farm's second one.
const char* bubbleImageOf(int32_t buildingId)
{
    // The ids here must match those in wantsBubble(). An id without a picture gets no bubble
    // sprite, so a rule added there alone would show nothing.
    switch (buildingId) {
        case 1:
            return "buble_miner.png";
        case 3:
            return "buble_merchant.png";
        case 4:
            return "buble_farmer.png";
        case 5:
            return "buble_prisoner.png";
        case 6:
            return "buble_gift_blue.png";
        case 7:
            return "buble_research.png";
        case 9:
            return "buble_officer.png";
        case 10:
            return "buble_wounded.png";
        default:
            return nullptr;
    }
}

constexpr int32_t kFarm = 4;

CCSprite* retainedSprite(const char* image, const CCRect& rect, CCNode* parent)
{
    MISprite* sprite = MISprite::create(image, rect, parent, 1);
    // The extra reference belongs to the raw member pointer and is given back in the destructor,
    // so the pointer stays valid even if the child is removed from its parent.
    sprite->retain();
    return sprite;
}

}  // namespace

// Balances the retains from create() and init(). The null checks cover marks this building never
// had, such as the second bubble anywhere but on the farm.
BuildNameSprite::~BuildNameSprite()
{
    if (m_building != nullptr) m_building->release();
    for (CCNode* node : {static_cast<CCNode*>(m_levelLabel), static_cast<CCNode*>(m_redDot),
                         static_cast<CCNode*>(m_bubble), static_cast<CCNode*>(m_secondBubble)}) {
        if (node != nullptr) node->release();
    }
}

BuildNameSprite* BuildNameSprite::create(Building* building, const CCRect& relativeRect, int touchPriority,
                                         CCNode* parent)
{
    auto* sprite = new BuildNameSprite();
    // Set before the sprite is placed, because init() reads the building.
    sprite->m_building = building;
    building->retain();
    CityScreen::placePage(sprite, touchPriority, relativeRect, parent);
    return sprite;
}

bool BuildNameSprite::init()
{
    const float textW = imageWidthRatio("bg_text_17.png", 1.0f, this);
    const float dotW = imageWidthRatio("bg_red_circle.png", 1.0f, this);
    const float bubbleW = imageWidthRatio("buble_gift_blue.png", 1.5f, this);
    CCArray* levels = m_building->getLevels();
    // With fewer than two levels the number would say nothing; m_levelLabel then stays null, and
    // updateByData() checks for that.
    if (levels->count() >= 2) {
        MISprite::create("bg_text_17.png", CCRect(textW / 2, 0.5f, textW, 1.0f), this, 1);
        // Set on the class and not on a label, so it has to come before the label is created.
        MILabelAtlas::setCharMap("char_map_white_frame.png", 17, 22, '-');
        m_levelLabel =
            MILabelAtlas::createWithNumber(0, CCRect(textW / 2, 0.5f, textW, 0.5f), this, 3, 1, 1, 1);
        m_levelLabel->retain();
    }
    MISprite::create(m_building->getNameImage()->getCString(), CCRect(0.5f, 0.5f, 1.0f, 1.0f), this, 1);
    m_redDot = retainedSprite("bg_red_circle.png", CCRect(1.0f, 1.0f, dotW, 1.0f), this);
    if (const char* bubble = bubbleImageOf(m_building->getId())) {
        m_bubble = retainedSprite(bubble, CCRect(0, 0.85f, bubbleW, 1.5f), this);
        m_bubble->setVisible(false);
    }
    // Uses the same rectangle as the first bubble; updateBySecond() sees to it that the two are
    // not shown together.
    if (m_building->getId() == kFarm) {
        m_secondBubble = retainedSprite("buble_starving.png", CCRect(0, 0.85f, bubbleW, 1.5f), this);
        m_secondBubble->setVisible(false);
    }
    return true;
}

void BuildNameSprite::updateByData()
{
    MINode::updateByData();
    Player* player = Player::sharedPlayer();
    const int32_t level = player->getBuildingLevel(m_building->getId());
    if (m_levelLabel != nullptr) m_levelLabel->setNumber(level);
    BuildingData* data = player->getBuildingData(m_building->getId());
    // Needs a data record as well as level 0, since canBuildFirstLevel() is called on it. The dot
    // goes away as soon as the first level stands.
    m_redDot->setVisible(level == 0 && data != nullptr && data->canBuildFirstLevel(*player));
    // New data can change the bubbles too, so they are set at once and not a second later.
    updateBySecond();
}

void BuildNameSprite::updateBySecond()
{
    MINode::updateBySecond();
    Player* player = Player::sharedPlayer();
    // An unbuilt building leaves here, so its bubbles keep the hidden state from init().
    if (player->getBuildingLevel(m_building->getId()) < 1) return;
    const int32_t id = m_building->getId();
    if (id == kFarm) {
        // The farm asks for farmers only while its people are not starving.
        const bool starving =
            player->getFood() <= 0 && player->getFoodProductionPerHour(1) < player->getFoodUpkeep(1);
        // Starving needs both an empty store and a shortfall: no food with 100 produced and 150
        // eaten per hour shows this bubble, but with only 80 eaten the farmer rule below applies.
        m_secondBubble->setVisible(starving);
        m_bubble->setVisible(!starving && wantsBubble(id));
        return;
    }
    // Null for buildings that bubbleImageOf() has no picture for.
    if (m_bubble != nullptr) m_bubble->setVisible(wantsBubble(id));
}

bool BuildNameSprite::wantsBubble(int32_t buildingId)
{
    Player* player = Player::sharedPlayer();
    // Worker bubbles need someone idle and a free place: 3 idle workers with all 10 miner places
    // taken give no bubble at the mine.
    const bool idle = player->getIdleWorkerCount() >= 1;
    switch (buildingId) {
        case 1:
            return idle && player->getMinerCount() < player->getMinerMax();
        case 3:
            return idle && player->getMerchantCount() < player->getMerchantMax();
        case 4:
            return idle && player->getFarmerCount() < player->getFarmerMax();
        case 5:
            return player->getPrisonerCount() > 0;
        case 6: {
            // Appears when the chips have reached the capacity, not as soon as there are some.
            return player->calculateCasinoChips() >= BuildingCache::sharedBuildingCache()->getCasinoChipCapacity();
        }
        case 7:
            // Calls for attention while no order of type 1 is pending.
            return player->countPendingOrdersOfType(1) == 0;
        case 9:
            return idle && player->getOfficerCount() < player->getOfficerMax();
        case 10:
            return player->getWoundedCount() > 0;
        default:
            return false;
    }
}
