/*
 * Fills the scrolling city picture and keeps its soldiers moving. init lays the backgrounds, adds
 * the building sprites, then draws soldiers from the best unlocked troops. A soldier carries its
 * Troop as user object; walkSoldier reads it back to pick the frames and is called again by the
 * end of its own action sequence. m_soldiers lists the soldiers, which are children of this node
 * too, so a replacement must change both places. A troop must have passed the walkFormatOf check
 * before it reaches addSoldier, which formats with the result unchecked.
 */
#include "screens/city/hud/MyCityBackgroundContainer.h"

#include <string>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/MIRandom.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "scene/actions/CCAnimate.h"
#include "scene/actions/CCCallFuncN.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFlipX.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCRemoveSelf.h"
#include "scene/actions/CCRepeat.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCSpawn.h"
#include "screens/city/hud/BuildingSprite.h"

namespace {

constexpr float kStreetY = 0.45f;
constexpr float kSoldierHeight = 0.15f;
constexpr float kUpgradedSoldierHeight = 0.1f;
constexpr int kWalkFrameCount = 4;
constexpr float kWalkFrameSeconds = 0.2f;
// Equals kWalkFrameCount * kWalkFrameSeconds (4 * 0.2), so the repeated walk cycle and the move in
// walkSoldier end together. Change the three values together.
constexpr float kStepSeconds = 0.8f;
constexpr float kSmokeFrameSeconds = 0.03f;

// The troop's walk frame format comes from a data file: only one with a single integer
// conversion is used.
const char* walkFormatOf(Troop* troop)
{
    // The result points into the troop's own string, so it is good only while that string lives.
    // Null means the format was refused.
    const char* format = troop->getAnimation()->getCString();
    static constexpr MISafeFormat::Kind kInt[] = {MISafeFormat::Kind::Int};
    return MISafeFormat::matches(format, kInt, 1) ? format : nullptr;
}

int32_t soldierZOrder()
{
    return BuildingCache::sharedBuildingCache()->getSoldierZOrder();
}

// The container always has children: its two backgrounds.
void forEachChild(CCNode* node, const auto& action)
{
    // The count is read again on each pass and the index only grows, so an action that removed a
    // child would make the loop skip the next one.
    CCArray* children = node->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) action(static_cast<CCNode*>(children->objectAtIndex(i)));
}

}  // namespace

// The list holds a reference of its own from here until the destructor releases it.
MyCityBackgroundContainer::MyCityBackgroundContainer() : m_soldiers(new CCArray()) {}

MyCityBackgroundContainer::~MyCityBackgroundContainer()
{
    m_soldiers->release();
}

MyCityBackgroundContainer* MyCityBackgroundContainer::create(const CCRect& relativeRect, int touchPriority,
                                                             CCNode* parent)
{
    auto* container = new MyCityBackgroundContainer();
    // The size has to be set before init runs, because init measures the pictures and buildings
    // against this node.
    coverRelativeRect(container, relativeRect, parent);
    container->setTouchPriority(touchPriority);
    container->init();
    container->autorelease();
    return container;
}

bool MyCityBackgroundContainer::init()
{
    // Width of a full-height picture as a fraction of this node. In a container exactly two
    // pictures wide, w is 0.5: the centres fall at 0.25 and 0.75 and the pictures meet at 0.5. The
    // second picture gets the width of the first.
    const float w = imageWidthRatio("bg_1.png", 1.0f, this);
    MISprite::create("bg_1.png", CCRect(0.5f * w, 0.5f, w, 1.0f), this, 1);
    MISprite::create("bg_2.png", CCRect(1.5f * w, 0.5f, w, 1.0f), this, 1);
    CCArray* buildings = BuildingCache::sharedBuildingCache()->getBuildings();
    for (unsigned int i = 0; buildings != nullptr && i < buildings->count(); ++i) {
        auto* building = static_cast<Building*>(buildings->objectAtIndex(i));
        const CCSize size = building->getRelativeImageSize(this);
        BuildingSprite::create(building,
                               CCRect(building->getPosX(), building->getPosY(), size.width, size.height),
                               getTouchPriority(), this);
    }

    // A type without an unlocked troop (or without walk frames) sends nobody into the street.
    CCArray* troops = CCArray::create();
    Player* player = Player::sharedPlayer();
    TroopCache* troopCache = TroopCache::sharedTroopCache();
    // The order of the types is the order of the list, and so decides which troop a given draw
    // picks below.
    for (int32_t type : {1, 0, 2}) {
        Troop* troop = troopCache->getBestUnlockedTroop(type, *player);
        if (troop == nullptr) continue;
        if (walkFormatOf(troop) == nullptr) {
            CCLog("troop %d has no walk frame format", troop->getId());
            continue;
        }
        troops->addObject(troop);
    }
    // With nobody to send out, the city is still complete. Leaving here also keeps the loop below
    // from indexing an empty list.
    if (troops->count() == 0) return true;
    for (int i = 0; i < kSoldierCount; ++i) {
        // With three troops a draw of 0.5 gives 1.5, cut to index 1. Draws are independent, so one
        // troop may appear several times and another not at all.
        auto index = static_cast<unsigned int>(MIRandom::unit() * static_cast<float>(troops->count()));
        // A draw of 1 takes the first troop, as a random pick of the list does.
        if (index >= troops->count()) index = 0;
        auto* troop = static_cast<Troop*>(troops->objectAtIndex(index));
        const float x = MIRandom::unit();
        walkSoldier(addSoldier(troop, x, kSoldierHeight));
    }
    return true;
}

// Height is the given measure and the width follows from the first walk frame, so both soldier
// heights keep the picture's proportions. The soldier stands still until walkSoldier is called on
// it.
CCSprite* MyCityBackgroundContainer::addSoldier(Troop* troop, float x, float heightFraction)
{
    const std::string frame = safeFormat(walkFormatOf(troop), 0);
    const float width = frameWidthRatio(frame.c_str(), heightFraction, this);
    MISprite* soldier = MISprite::createWithSpriteFrameName(
        frame.c_str(), CCRect(x, kStreetY, width, heightFraction), this, 1);
    soldier->setUserObject(troop);
    soldier->setZOrder(soldierZOrder());
    m_soldiers->addObject(soldier);
    return soldier;
}

// Runs one sequence: face the direction, move, rest for up to 3 seconds, then call this method
// again. The chain has no end of its own; it stops when the soldier is removed with cleanup.
void MyCityBackgroundContainer::walkSoldier(CCNode* soldier)
{
    const float width = getContentSize().width;
    const float x = soldier->getPositionX();
    const float b = soldier->boundingBox().size.width;
    const float u1 = MIRandom::unit();
    const float u2 = MIRandom::unit();
    const float u3 = MIRandom::unit();
    // u1 sets both the distance, at most half the width, and the number of steps below, which
    // keeps the pace roughly even. u3 picks the side.
    float dx = (u3 < 0.5f ? -1.0f : 1.0f) * u1 * width / 2;
    // A target left of ten soldier widths or past the right edge turns the walk round. With b =
    // 20, x = 300 and dx = -200 the target 100 is below 200, so the soldier goes right instead.
    if (x + dx < 10 * b) {
        dx = -dx;
    } else if (x + dx > width) {
        dx = -dx;
    }
    // A draw of 0.5 gives 6 steps, 4.8 seconds for a quarter of the width. Below 0.08 there are 0
    // steps, so no walk cycle is created to repeat.
    const int steps = static_cast<int>(u1 * 12.5f);
    const float duration = static_cast<float>(steps) * kStepSeconds;

    CCFiniteTimeAction* move = CCMoveBy::create(duration, CCPoint(dx, 0));
    auto* troop = static_cast<Troop*>(soldier->getUserObject());
    CCAnimate* walk =
        steps > 0 ? createFrameAnimate(walkFormatOf(troop), kWalkFrameCount, kWalkFrameSeconds) : nullptr;
    if (walk != nullptr)
        move = CCSpawn::create(CCRepeat::create(walk, static_cast<unsigned int>(steps)), move, nullptr);
    // The frames face left; walking right mirrors them.
    soldier->runAction(CCSequence::create(
        CCFlipX::create(dx > 0), move, CCDelayTime::create(3 * u2),
        CCCallFuncN::create(this, callfuncN_selector(MyCityBackgroundContainer::walkSoldier)), nullptr));
}

void MyCityBackgroundContainer::upgradeSoldiers(Troop* troop)
{
    // Leaving here keeps the walkers as they are and spares addSoldier a null format.
    if (troop == nullptr || walkFormatOf(troop) == nullptr) return;
    const float smokeWidth = frameWidthRatio("big_smoke_0.png", kUpgradedSoldierHeight, this);
    // The list changes as soldiers are replaced: walk a snapshot of it.
    CCArray* soldiers = CCArray::create();
    // The snapshot also holds a reference to each soldier, so old stays valid after it leaves
    // m_soldiers and its parent.
    soldiers->addObjectsFromArray(m_soldiers);
    for (unsigned int i = 0; i < soldiers->count(); ++i) {
        auto* old = static_cast<CCNode*>(soldiers->objectAtIndex(i));
        auto* current = static_cast<Troop*>(old->getUserObject());
        // Only a strictly lower tier is replaced, so a repeated call for the same troop changes
        // nothing.
        if (current->getType() != troop->getType() || current->getTier() >= troop->getTier()) continue;
        // This is a position in points, while addSoldier takes a fraction of the width. The new
        // soldier is therefore created at 0 and moved, and that must precede walkSoldier, which
        // reads the position to choose its target.
        const float x = old->getPositionX();
        CCSprite* soldier = addSoldier(troop, 0, kUpgradedSoldierHeight);
        soldier->setPositionX(x);
        walkSoldier(soldier);

        MISprite* smoke = MISprite::createWithSpriteFrameName(
            "big_smoke_0.png", CCRect(0, kStreetY, smokeWidth, kUpgradedSoldierHeight), this, 1);
        smoke->setPositionX(x);
        smoke->setZOrder(soldierZOrder());
        // Without the animation the smoke sprite just removes itself at once, so no still picture
        // stays behind.
        CCAnimate* puff = createFrameAnimate("big_smoke_%d.png", kSmokeFrameCount, kSmokeFrameSeconds);
        smoke->runAction(puff != nullptr ? static_cast<CCFiniteTimeAction*>(
                                               CCSequence::create(puff, CCRemoveSelf::create(true), nullptr))
                                         : CCRemoveSelf::create(true));

        m_soldiers->removeObject(old);
        // Cleanup stops the old soldier's actions, which ends its chain of walkSoldier calls.
        old->removeFromParentAndCleanup(true);
    }
}

void MyCityBackgroundContainer::showCity()
{
    // Backgrounds, soldiers and smoke are children as well; the cast picks out the buildings.
    forEachChild(this, [](CCNode* child) {
        if (auto* building = dynamic_cast<BuildingSprite*>(child)) {
            building->setVisible(true);
            building->updateByData();
        }
    });
    for (unsigned int i = 0; i < m_soldiers->count(); ++i) {
        auto* soldier = static_cast<CCNode*>(m_soldiers->objectAtIndex(i));
        soldier->setVisible(true);
        // Undoes the pause made by hideCity; the walk goes on from where it stood.
        soldier->resumeSchedulerAndActions();
    }
}

void MyCityBackgroundContainer::hideCity()
{
    forEachChild(this, [](CCNode* child) {
        if (auto* building = dynamic_cast<BuildingSprite*>(child)) building->setVisible(false);
    });
    for (unsigned int i = 0; i < m_soldiers->count(); ++i) {
        auto* soldier = static_cast<CCNode*>(m_soldiers->objectAtIndex(i));
        // Hiding a node does not stop its actions, so without the pause soldiers would go on
        // walking unseen.
        soldier->pauseSchedulerAndActions();
        soldier->setVisible(false);
    }
}
