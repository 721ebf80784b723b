/*
 * Places an army's unit cells from the top down and then enlarges the node if they run past its
 * bottom. create() has to size the node before build(), because the cells and headers are given as
 * fractions of that first size. build() lets addUnits() place the two lists and uses the lowest
 * cell edge it returns to find the missing height. Both lists must be non-null, but either may be
 * empty.
 */
#include "screens/worldmap/ArmyDetailContainer.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "model/army/TroopMarchUnit.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TroopCell.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/MarchScreenParts.h"

namespace {

constexpr float kCellWidth = 0.4f;
constexpr float kCellHeight = 0.22f;
constexpr float kRowStep = 0.23f;
constexpr float kFirstRow = 0.98f - 0.23f;
constexpr float kHeaderY = 0.92f;
constexpr float kHeaderGap = 0.17f;

}  // namespace

ArmyDetailContainer::ArmyDetailContainer(CCArray* ownUnits, CCArray* reinforcementUnits)
    : m_ownUnits(ownUnits), m_reinforcementUnits(reinforcementUnits)
{
}

ArmyDetailContainer::~ArmyDetailContainer() = default;

ArmyDetailContainer* ArmyDetailContainer::create(CCArray* ownUnits, CCArray* reinforcementUnits,
                                                 const CCRect& relativeRect, CCNode* parent)
{
    auto* container = new ArmyDetailContainer(ownUnits, reinforcementUnits);
    coverRelativeRect(container, relativeRect, parent);
    container->setAnchorPoint(CCPoint(0.5f, 0.5f));
    container->build();
    container->autorelease();
    return container;
}

// Two units share a row through i / 2: units 0 and 1 get y = firstRowY, 2 and 3 one kRowStep less.
// An empty list returns the lower edge of a row one step above the first.
float ArmyDetailContainer::addUnits(CCArray* units, float firstRowY, bool withOwner)
{
    float lowest = firstRowY + kRowStep - kCellHeight / 2;
    for (unsigned int i = 0; i < units->count(); ++i) {
        auto* unit = static_cast<TroopMarchUnit*>(units->objectAtIndex(i));
        const float y = firstRowY - static_cast<float>(i / 2) * kRowStep;
        const CCRect cell(i % 2 == 0 ? 0.2f : 0.6f, y, kCellWidth, kCellHeight);
        lowest = y - kCellHeight / 2;
        // The cells are drawn for parchment; on this dark panel their texts are white.
        CCNode* sprite = ScreenSeams::createPiece(ScreenNames::kReconUnitSprite,
                                                  {cell, this, getTouchPriority()}, withOwner ? 1 : 0, unit);
        if (auto* troops = dynamic_cast<TroopCell*>(sprite)) troops->setTextColor(MarchScreen::kWhite);
    }
    return lowest;
}

void ArmyDetailContainer::build()
{
    const auto header = [this](const char* key, float y) {
        const CCRect rect(0.5f, y, imageWidthRatio("title_text_bg_1.png", 0.1f, this), 0.1f);
        MISprite::create("title_text_bg_1.png", rect, this, 1);
        MarchScreen::addLabel(getString(key), 0.05f, rect, this, 1, MarchScreen::kGold);
    };
    header("self_troop", kHeaderY);
    float lowest = addUnits(m_ownUnits, kFirstRow, false);
    if (m_reinforcementUnits->count() > 0) {
        // Rounds up, as a single last unit takes a whole row. With 3 own units there are 2 rows,
        // the last at 0.52; the header goes to 0.35 and the first reinforcement row to 0.18.
        const unsigned int ownRows = (m_ownUnits->count() + 1) / 2;
        const float lastOwnRow = kFirstRow - static_cast<float>(ownRows) * kRowStep + kRowStep;
        const float headerY = (ownRows > 0 ? lastOwnRow : kFirstRow + kRowStep) - kHeaderGap;
        header("reinforcement", headerY);
        lowest = addUnits(m_reinforcementUnits, headerY - kHeaderGap, true);
    }
    if (lowest >= 0) return;
    // Grow downwards until every row fits; the children keep their place from the top.
    const CCSize size = getContentSize();
    // A lowest edge of -0.05 on a height of 400 adds 20. Since y counts from the bottom, the
    // children must rise by the same 20 to keep their distance from the top.
    const float grow = -lowest * size.height;
    setContentSize(CCSize(size.width, size.height + grow));
    CCArray* children = getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        child->setPosition(CCPoint(child->getPosition().x, child->getPosition().y + grow));
    }
}
