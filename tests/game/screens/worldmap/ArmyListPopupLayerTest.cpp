#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/CCArray.h"
#include "core/textures/CCTextureCache.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MIScrollView.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/worldmap/MarchTestSupport.h"
#include "model/army/TroopMarchUnit.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/social/ReconUnitSprite.h"
#include "screens/worldmap/ArmyDetailContainer.h"
#include "screens/worldmap/ArmyDetailPopupLayer.h"
#include "screens/worldmap/ArmyListPopupLayer.h"
#include "screens/worldmap/ArmyListTableView.h"
#include "screens/worldmap/ArmyOptionPopupLayer.h"
#include "support/Patience.h"

using namespace MapRecords;

namespace {

class ArmyListPopupLayerTest : public MarchScreenTest
{
protected:
    void SetUp() override
    {
        MarchScreenTest::SetUp();
        if (HasFatalFailure()) return;
        enterPlainMap();
    }

    static March marchOf(int32_t orderId, int32_t kind, int32_t stage)
    {
        March m;
        m.orderId = orderId;
        m.kind = kind;
        m.stage = stage;
        m.ownerId = 42;
        return m;
    }

    // A list reply: the tabs' counts and the armies.
    static Wire listReply(int32_t own, int32_t enemy, const std::vector<Wire>& armies)
    {
        Wire wire;
        wire.i32(own).i32(enemy).i32(static_cast<int32_t>(armies.size()));
        for (const Wire& record : armies) wire.add(record);
        return wire;
    }

    // The list on the map with its first reply.
    ArmyListPopupLayer* openList(int32_t cityFlag, const Wire& reply)
    {
        const size_t before = server.frames().size();
        auto* list = showOnMap(ArmyListPopupLayer::create(cityFlag));
        const LoopbackServer::Frame query = frameAfter(before);
        EXPECT_EQ(query.payload, Wire().i32(40651).i32(0).bytes());
        answer(query, reply);
        settle();
        return list;
    }

    // The popup's panel: the 9-slice piece of its height.
    static CCNode* panelOf(ArmyListPopupLayer* list)
    {
        CCArray* children = list->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* piece = dynamic_cast<MIScale9Sprite*>(children->objectAtIndex(i));
            if (piece != nullptr && std::abs(piece->getContentSize().height - 0.9f * list->getContentSize().height) < 1.0f)
                return piece;
        }
        return nullptr;
    }

    static unsigned int rows(ArmyListPopupLayer* list)
    {
        CCArray* data = list->getTable()->getData();
        return data != nullptr ? data->count() : 0;
    }

    void pushAndWait(int32_t code, const Wire& fields, const std::function<bool()>& done)
    {
        server.push(0, code, fields.bytes());
        // Pumps only while the socket holds something, so that the marches' clock stands still
        // however long the push takes to arrive.
        EXPECT_TRUE(eventually([&] {
            if (MISocket::sharedSocket()->getEventCount() > 0) pumpOnce();
            return done();
        }, kPatience));
    }
};

// The panel is made after the tabs; each tab is where the panel leaves it whole, with its word at
// its middle, as every button places its label.
TEST_F(ArmyListPopupLayerTest, EachTabShowsItsWordWholeAtItsMiddleClearOfThePanelAndTheRows)
{
    // Four rows fill the table down to the tabs' height; both badges show.
    ArmyListPopupLayer* list = openList(
        0, listReply(2, 1, {armyRecord(100, 100, 0, march(marchOf(1, 0, 2))), armyRecord(0, 50, 0, march(marchOf(2, 1, 2))),
                            armyRecord(0, 50, 0, march(marchOf(3, 1, 2))), armyRecord(5, 5, 0, march(marchOf(4, 0, 2)))}));
    ASSERT_EQ(rows(list), 4u);
    const CCRect table = list->getTable()->boundingBox();
    CCNode* panelNode = panelOf(list);
    ASSERT_NE(panelNode, nullptr);
    const CCRect panel = panelNode->boundingBox();
    const std::pair<CCNode*, CircleNumSprite*> tabs[] = {{list->getOwnTab(), list->getOwnBadge()},
                                                        {list->getEnemyTab(), list->getEnemyBadge()}};
    for (const auto& [node, badge] : tabs) {
        auto* tab = static_cast<ButtonLabelTTF*>(node);
        SCOPED_TRACE(tab->getLabel()->getString());
        ASSERT_TRUE(badge->isVisible());
        const CCRect box = tab->boundingBox();
        EXPECT_GE(box.getMinX(), table.getMaxX() - 0.5f);
        EXPECT_GE(box.getMinX(), panel.getMaxX() - 0.5f);
        EXPECT_LE(box.getMaxX(), list->getContentSize().width + 0.5f);
        // The word's box is the tab's own, centred on it.
        MILabelTTF* word = tab->getLabel();
        const CCPoint middle = tab->convertToWorldSpace(CCPoint(box.size.width / 2, box.size.height / 2));
        const CCPoint wordMiddle = word->convertToWorldSpace(
            CCPoint(word->getContentSize().width * word->getAnchorPoint().x, word->getContentSize().height * word->getAnchorPoint().y));
        EXPECT_NEAR(wordMiddle.x, middle.x, 0.5f);
        EXPECT_NEAR(wordMiddle.y, middle.y, 0.5f);
        EXPECT_NEAR(word->getContentSize().width, box.size.width, 0.5f);
        // The badge stands on the tab's left edge, over it.
        EXPECT_NEAR(badge->getPositionX(), box.getMinX(), 0.5f);
        EXPECT_GT(badge->getZOrder(), tab->getZOrder());
    }
}

// The panel is made after the tabs, the badges' counts over the panel; each row's
// frame is a troop picture's width at three quarters of the row's height.
TEST_F(ArmyListPopupLayerTest, ThePanelLiesOverTheTabsAndEachRowFramesATroopPicture)
{
    ArmyListPopupLayer* list = openList(0, listReply(1, 1, {armyRecord(100, 100, 0, march(marchOf(1, 0, 2)))}));
    CCArray* children = list->getChildren();
    CCNode* panelNode = panelOf(list);
    ASSERT_NE(panelNode, nullptr);
    const int panel = static_cast<int>(children->indexOfObject(panelNode));
    for (CCNode* tab : {list->getOwnTab(), list->getEnemyTab()}) {
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getZOrder(), panelNode->getZOrder());
        EXPECT_LT(static_cast<int>(children->indexOfObject(tab)), panel);
    }
    for (CircleNumSprite* badge : {list->getOwnBadge(), list->getEnemyBadge()}) EXPECT_GT(badge->getZOrder(), panelNode->getZOrder());

    CCTableViewCell* cell = list->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    CCTexture2D* quality = CCTextureCache::sharedTextureCache()->textureForKey("frame_quality_0.png");
    CCTexture2D* troop = CCTextureCache::sharedTextureCache()->addImage("bg_troop_0.png");
    ASSERT_NE(quality, nullptr);
    ASSERT_NE(troop, nullptr);
    CCSprite* frame = nullptr;
    CCArray* parts = cell->getChildren();
    for (unsigned int i = 0; i < parts->count(); ++i) {
        auto* sprite = dynamic_cast<CCSprite*>(parts->objectAtIndex(i));
        if (sprite != nullptr && sprite->getTexture() == quality) frame = sprite;
    }
    ASSERT_NE(frame, nullptr);
    const float rowHeight = cell->getContentSize().height;
    const CCSize picture = troop->getContentSize();
    const CCRect box = frame->boundingBox();
    EXPECT_NEAR(box.size.height, 0.76f * rowHeight, 0.5f);
    EXPECT_NEAR(box.size.width, 0.76f * rowHeight * picture.width / picture.height, 0.5f);
}

TEST_F(ArmyListPopupLayerTest, TabsSwitchOnlyOnSuccessAndThePushesKeepTheListCurrent)
{
    ArmyListPopupLayer* list = openList(
        0, listReply(2, 1, {armyRecord(100, 100, 0, march(marchOf(1, 0, 2))), armyRecord(0, 50, 0, march(marchOf(2, 1, 2))),
                            armyRecord(5, 5, 7)}));
    EXPECT_EQ(list->getListKind(), ArmyListPopupLayer::kOwn);
    snapshot("army-list");
    // An army of a kind the client does not know is a row without texts.
    ASSERT_EQ(rows(list), 3u);
    EXPECT_TRUE(list->getOwnBadge()->isVisible());
    EXPECT_EQ(Player::sharedPlayer()->getArmyBadgeCount(), 3);
    EXPECT_FALSE(list->getOwnTab()->isVisible());
    EXPECT_TRUE(list->getEnemyTab()->isVisible());

    size_t before = server.frames().size();
    tapOn(static_cast<ButtonLabelTTF*>(list->getEnemyTab())->getMenuItem());
    LoopbackServer::Frame query = frameAfter(before);
    EXPECT_EQ(query.payload, Wire().i32(40651).i32(1).bytes());
    fail(query, 20004);
    EXPECT_EQ(list->getListKind(), ArmyListPopupLayer::kOwn);
    EXPECT_TRUE(list->getEnemyTab()->isVisible());
    EXPECT_EQ(rows(list), 3u);

    // A change to a listed march is copied in; another player's order of the same id is not it.
    March moved = marchOf(1, 0, 2);
    moved.targetRow = 61;
    pushAndWait(51005, march(moved), [&] {
        auto* army = static_cast<TroopArmy*>(list->getTable()->getData()->objectAtIndex(0));
        return army->getMarch()->getTargetY() == 61;
    });
    const Wire completeOfRival = Wire().i32(3).i32(2).i32(1).add(owner(7, "Rival")).i32(0).i32(0);
    const Wire completeOfMine = Wire().i32(3).i32(2).i32(1).add(owner(42, "Me")).i32(0).i32(0);
    server.push(0, 51002, completeOfRival.bytes());
    // Read once the socket holds it whole (its bytes, then the message): one pump takes both.
    ASSERT_TRUE(eventually([&] { return MISocket::sharedSocket()->getEventCount() >= 2; }, kPatience));
    pumpOnce();
    EXPECT_EQ(rows(list), 3u);
    pushAndWait(51002, completeOfMine, [&] { return rows(list) == 2u; });
}

TEST_F(ArmyListPopupLayerTest, OnlyALairMarchReadyToFightShowsItsButtons)
{
    struct Case
    {
        int32_t kind;
        int32_t stage;
        bool shown;
    };
    const Case cases[] = {{1, 2, true}, {1, 1, false}, {0, 2, false}};
    std::vector<Wire> armies;
    for (size_t i = 0; i < 3; ++i)
        armies.push_back(armyRecord(0, 50, 0, march(marchOf(static_cast<int32_t>(i) + 1, cases[i].kind, cases[i].stage))));
    ArmyListPopupLayer* list = openList(0, listReply(3, 0, armies));
    for (unsigned int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        CCTableViewCell* cell = list->getTable()->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getChildByTag(ArmyListTableView::kChallengeTag)->isVisible(), cases[row].shown);
        EXPECT_EQ(cell->getChildByTag(ArmyListTableView::kAutoRunTag)->isVisible(), cases[row].shown);
    }
    // "challenge" asks for the fight of that army.
    const size_t before = server.frames().size();
    tapButton(list->getTable()->cellAtIndex(0), "challenge");
    EXPECT_EQ(frameAfter(before).payload, Wire().i32(40612).i32(0).i64(42).i32(1).bytes());
}

TEST_F(ArmyListPopupLayerTest, ALairRowsButtonsAreDrawnWholeAboveTheRowsBelowIt)
{
    // The theme's row plate is taller than a row at this stage size: its caps leave no fixed
    // bottom edge, so it stretches into its row and never over the row below. The buttons' own
    // plain blue is what the pixels below are read for.
    CCTextureCache::sharedTextureCache()->removeTextureForKey("bg_button_7.png");
    placeholder("bg_button_7.png", 144, 48, kBlue);
    std::vector<Wire> armies;
    for (int32_t i = 0; i < 3; ++i) armies.push_back(armyRecord(0, 50, 0, march(marchOf(i + 1, 1, i == 0 ? 2 : 1))));
    ArmyListPopupLayer* list = openList(0, listReply(3, 0, armies));
    tick();
    CCTableViewCell* cell = list->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    for (int tag : {ArmyListTableView::kChallengeTag, ArmyListTableView::kAutoRunTag}) {
        SCOPED_TRACE(tag);
        auto* button = dynamic_cast<ButtonLabelTTF*>(cell->getChildByTag(tag));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        // The button's plain blue along its lower edge, left of its text and right of it.
        for (const auto& [x, y] : {std::pair{0.1f, 0.15f}, std::pair{0.9f, 0.15f}, std::pair{0.1f, 0.85f}}) {
            const CCSize size = button->getMenuItem()->getContentSize();
            const CCPoint at = button->getMenuItem()->convertToWorldSpace(CCPoint(size.width * x, size.height * y));
            const GLPixel pixel = gl->readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
            EXPECT_TRUE(pixel.b > 200 && pixel.r < 60 && pixel.g < 60)
                << x << "," << y << ": " << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b);
        }
    }
}

TEST_F(ArmyListPopupLayerTest, GoToMovesTheMapFromTheMapAndQueriesTheMapFromTheCity)
{
    March camp = marchOf(4, 5, 2);
    camp.targetRow = 55;
    camp.targetColumn = 56;
    camp.elapsed = 15000;  // staying at the target
    // From the city first: the map's own queries after a move would meet the next list's.
    for (int32_t cityFlag : {1, 0}) {
        SCOPED_TRACE(cityFlag);
        ArmyListPopupLayer* list = openList(cityFlag, listReply(1, 0, {armyRecord(10, 10, 0, march(camp))}));
        ASSERT_EQ(rows(list), 1u);
        list->getTable()->onItemTouched(nullptr, list->getTable()->getData()->objectAtIndex(0));
        settle();
        auto* option = shownPopup<ArmyOptionPopupLayer>();
        ASSERT_NE(option, nullptr);
        const size_t before = server.frames().size();
        tapButton(option, "go_to");
        settle();
        if (cityFlag == 0) {
            // The list and the options close; the map moves there.
            EXPECT_EQ(shownPopup<ArmyOptionPopupLayer>(), nullptr);
            EXPECT_EQ(shownPopup<ArmyListPopupLayer>(), nullptr);
            // Only the map's own queries for the new place follow, no list request.
            for (int i = 0; i < 5; ++i) pumpOnce();
            for (int32_t code : codesAfter(before)) EXPECT_EQ(code, 40601);
        } else {
            EXPECT_EQ(frameAfter(before).payload, Wire().i32(40601).i32(55).i32(56).bytes());
            fail(frameAfter(before), 20004);
            option->onCloseButtonClicked();
            list->onCloseButtonClicked();
            settle();
            settle();
        }
    }
}

TEST_F(ArmyListPopupLayerTest, TheOptionsLeaveTheMapsOwnQueriesToTheMap)
{
    March camp = marchOf(4, 5, 2);
    camp.targetRow = 55;
    camp.targetColumn = 56;
    camp.elapsed = 15000;  // staying at the target
    TroopArmy* staying = keep(army(armyRecord(10, 10, 0, march(camp))));
    staying->release();
    auto* option = showOnMap(ArmyOptionPopupLayer::create(staying, 0));
    // The map asks for its window while the options stand over it: the reply is the map's, which
    // stays, and no new map replaces it.
    const size_t before = server.frames().size();
    map->moveTo(300, 400);
    settle();
    EXPECT_GT(answerQueries(before), 0u);
    EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), map);
    EXPECT_EQ(shownPopup<ArmyOptionPopupLayer>(), option);
    // The map took its window for the new place.
    EXPECT_EQ(mapWindow()->getViewRow(), mapWindow()->getAlignedOriginRow(300));
    EXPECT_EQ(mapWindow()->getViewColumn(), mapWindow()->getAlignedOriginColumn(400));
}

TEST_F(ArmyListPopupLayerTest, ALairMarchOffersChallengeOnceItArrives)
{
    March lair = marchOf(5, 1, 2);
    lair.move = 10000;
    lair.elapsed = 7000;  // three seconds from arrival
    TroopArmy* marching = keep(army(armyRecord(0, 50, 0, march(lair))));
    marching->release();
    auto* option = showOnMap(ArmyOptionPopupLayer::create(marching, 0));
    EXPECT_TRUE(option->getAccelerateButton()->isVisible());
    EXPECT_FALSE(option->getChallengeButton()->isVisible());
    for (int i = 0; i < 14; ++i) pumpOnce();
    EXPECT_FALSE(option->getAccelerateButton()->isVisible());
    EXPECT_TRUE(option->getChallengeButton()->isVisible());

    // A camp is no march: "accelerate" only says so.
    TroopArmy* camp = keep(army(armyRecord(10, 10, 1, MapRecords::camp(52, 51, owner(42, "Me")))));
    camp->release();
    option->onCloseButtonClicked();
    settle();
    auto* campOption = showOnMap(ArmyOptionPopupLayer::create(camp, 0));
    removeToasts();
    tapButton(campOption, "accelerate");
    EXPECT_EQ(toastText(), text("cannot_speed_up_for_this_status"));
}

TEST_F(ArmyListPopupLayerTest, DetailsGrowWithTheirRowsAndShowReinforcementsOnlyWhenThereAreSome)
{
    const auto troopCells = [](CCNode* container) {
        int cells = 0;
        CCArray* children = container->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
            cells += dynamic_cast<ReconUnitSprite*>(children->objectAtIndex(i)) != nullptr ? 1 : 0;
        return cells;
    };
    const auto units = [&](int count) {
        CCArray* list = keep(CCArray::create());
        for (int i = 0; i < count; ++i) {
            TroopMarchUnit* unit = TroopMarchUnit::create();
            unit->setTroop(TroopCache::sharedTroopCache()->getTroop(1 + i % 4));
            unit->setCount(10 * (i + 1));
            list->addObject(unit);
            unit->release();
        }
        return list;
    };
    auto* two = showOnMap(ArmyDetailPopupLayer::create(units(2), units(0)));
    const float viewHeight = two->getScrollView()->getViewSize().height;
    EXPECT_FLOAT_EQ(two->getContainer()->getContentSize().height, viewHeight);
    EXPECT_FALSE(showsText(two->getContainer(), text("reinforcement")));
    EXPECT_EQ(troopCells(two->getContainer()), 2);
    two->onCloseButtonClicked();
    settle();
    settle();

    // Seven own units make four rows, which do not fit: the content grows and starts at its top.
    auto* seven = showOnMap(ArmyDetailPopupLayer::create(units(7), units(1)));
    const CCSize content = seven->getContainer()->getContentSize();
    EXPECT_GT(content.height, viewHeight);
    EXPECT_FLOAT_EQ(seven->getScrollView()->getContentOffset().y, viewHeight - content.height);
    EXPECT_TRUE(showsText(seven->getContainer(), text("reinforcement")));
    EXPECT_EQ(troopCells(seven->getContainer()), 8);
    snapshot("army-details");
    CCArray* children = seven->getContainer()->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        EXPECT_GE(child->boundingBox().getMinY(), -0.5f) << i;
        EXPECT_LE(child->boundingBox().getMaxY(), content.height + 0.5f) << i;
    }
}

TEST_F(ArmyListPopupLayerTest, DetailCellsFillTheirPlacesInWhiteAndReinforcementsNameTheirOwnerInTheCell)
{
    const auto units = [&](std::vector<const char*> owners) {
        CCArray* list = keep(CCArray::create());
        for (const char* owner : owners) {
            MISocketBuffer* buffer = Wire().i64(7).str(owner).i32(1).i32(5).buffer();
            TroopMarchUnit* unit = TroopMarchUnit::createFromBuffer(buffer);
            buffer->release();
            if (unit == nullptr) continue;
            list->addObject(unit);
            unit->release();
        }
        return list;
    };
    auto* detail = showOnMap(ArmyDetailPopupLayer::create(units({"Me", "Me"}), units({"Ally"})));
    ArmyDetailContainer* container = detail->getContainer();
    std::vector<ReconUnitSprite*> cells;
    CCArray* children = container->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (auto* cell = dynamic_cast<ReconUnitSprite*>(children->objectAtIndex(i))) cells.push_back(cell);
    }
    ASSERT_EQ(cells.size(), 3u);
    // Own cells: the first row at 0.75; the reinforcement header 0.17 below it, its row 0.17 lower.
    const CCRect places[] = {CCRect(0.2f, 0.75f, 0.4f, 0.22f), CCRect(0.6f, 0.75f, 0.4f, 0.22f),
                             CCRect(0.2f, 0.75f - 0.34f, 0.4f, 0.22f)};
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        expectPieceInPlace(cells[i], container, places[i]);
        const ccColor3B count = cells[i]->getCountLabel()->getColor();
        EXPECT_EQ(count.r + count.g + count.b, 3 * 255);
    }
    EXPECT_EQ(cells[0]->getOwnerLabel(), nullptr);
    EXPECT_EQ(cells[1]->getOwnerLabel(), nullptr);
    ASSERT_NE(cells[2]->getOwnerLabel(), nullptr);
    EXPECT_STREQ(cells[2]->getOwnerLabel()->getString(), "Ally");
    const ccColor3B owner = cells[2]->getOwnerLabel()->getColor();
    EXPECT_EQ(owner.r + owner.g + owner.b, 3 * 255);
    // The name is the cell's own line, written nowhere else.
    int names = 0;
    for (MILabelTTF* label : nodesOf<MILabelTTF>(container))
        names += std::string(label->getString()) == "Ally" ? 1 : 0;
    EXPECT_EQ(names, 1);
}

}  // namespace
