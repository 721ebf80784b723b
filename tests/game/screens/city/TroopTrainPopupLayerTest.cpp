/*
 * Drives the unit training popup against a loopback server and checks what it offers, what it
 * sends and how it takes a reply. A test stocks the current player, opens the popup in mode 0 or
 * 1, moves the slider and taps a button, then compares the request's bytes and feeds back a
 * success or a refusal. The player must be stocked before the popup opens, since the slider's
 * range comes from what he holds. The frame count is read before a tap, so the frame examined
 * afterwards is one the tap caused.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tinyxml.h>

#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/ui/MISlider.h"
#include "framework/ui/MISprite.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "protocol/troops/ProtocolBuildingDeleteTroop.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"
#include "screens/city/troops/TroopTrainPopupLayer.h"
#include "support/PlayerHero.h"

namespace {

constexpr int32_t kFood = 800001;
constexpr int32_t kSilver = 800002;
constexpr int32_t kOre = 800003;

class TroopTrainPopupLayerTest : public CityBuildingTest
{
protected:
    // Borrowed from the shared cache: callers here do not release it, unlike the result of
    // troopWithCosts.
    static Troop* troop(int32_t id) { return TroopCache::sharedTroopCache()->getTroop(id); }

    // A troop kind of the given cost elements; owned by the caller.
    static Troop* troopWithCosts(const std::string& costs)
    {
        // Everything but the costs is fixed filler, so a case differs from the next by its cost
        // elements alone. They are spliced in as children of the troop element; an empty string
        // gives a troop without costs.
        const std::string xml =
            "<troop id=\"90\" name_res_id=\"troop_swordsman\" type=\"warrior\" strong_type=\"ranged\" weak_type=\"mage\" "
            "image=\"swordsman.png\" animation=\"a\" attack=\"1\" defence=\"1\" load=\"1\" health=\"1\" speed=\"1\" "
            "upkeep=\"1\" duration=\"1000\" heal_duration=\"1\" initial_unlock=\"1\" tier=\"1\" score=\"1\">" +
            costs + "</troop>";
        TiXmlDocument document;
        document.Parse(xml.c_str());
        auto* made = new Troop();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void
        // and this one hands back the troop.
        EXPECT_TRUE(made->initWithXml(document.RootElement()));
        return made;
    }

    TroopTrainPopupLayer* openTrain(int mode, int32_t id) { return open(TroopTrainPopupLayer::create(mode, troop(id))); }

    // A new current player holding the food and silver, with the trap capacity when it is above 0.
    static void startPlayer(int64_t food, int64_t silver, int32_t trapCapacity)
    {
        // The new player becomes the current one before the resources are set, because setResource
        // and addEffect name no player. The reference from create is dropped once the shared slot
        // holds him.
        Player* fresh = Player::create();
        Player::setSharedPlayer(fresh);
        giveHero(fresh);
        fresh->release();
        setResource(kFood, food);
        setResource(kSilver, silver);
        // With a capacity of 0 the effect is left out altogether, so a case without trap room
        // depends on the player being new.
        if (trapCapacity > 0) addEffect(10, trapCapacity);
    }
};

// The amount is the smallest whole quotient of holding by cost: 220 food / 22 = 10 and 60 silver /
// 15 = 4 give 4. Mode 0 raises a result of 0 to 1, so 21 food at 22 a unit still offers one. Mode
// 1 is also bounded by the trap room: 100 affordable with room for 7 gives 7, and no room gives 0,
// without being raised to 1.
TEST_F(TroopTrainPopupLayerTest, TheAffordableAmountIsTheScarcestCostsQuotient)
{
    struct Case
    {
        const char* what;
        std::string costs;
        int64_t food, silver;
        int32_t trapCapacity;
        int mode;
        int64_t expected;
    } cases[] = {
        {"silver is scarcer", "<cost type=\"resource\" status=\"food\" amount=\"22\"/><cost type=\"resource\" status=\"silver\" amount=\"15\"/>",
         220, 60, 0, 0, 4},
        {"truncated down", "<cost type=\"resource\" status=\"food\" amount=\"22\"/>", 43, 0, 0, 0, 1},
        {"nothing affordable still offers one", "<cost type=\"resource\" status=\"food\" amount=\"22\"/>", 21, 0, 0, 0, 1},
        {"no costs at all", "", 0, 0, 0, 0, INT32_MAX},
        {"a cost of amount 0 bounds nothing", "<cost type=\"resource\" status=\"food\" amount=\"0\"/><cost type=\"resource\" status=\"silver\" amount=\"5\"/>",
         0, 50, 0, 0, 10},
        {"an item the player lacks", "<cost type=\"item\" item_id=\"700\" amount=\"1\"/>", 1000, 1000, 0, 0, 1},
        {"trap room bounds mode 1", "<cost type=\"resource\" status=\"food\" amount=\"1\"/>", 100, 0, 7, 1, 7},
        {"resources bound below the room", "<cost type=\"resource\" status=\"food\" amount=\"10\"/>", 30, 0, 7, 1, 3},
        {"no room is no amount", "<cost type=\"resource\" status=\"food\" amount=\"1\"/>", 100, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player for each case keeps holdings and trap room from carrying over; the last
        // case expects no room right after two cases that had room for 7.
        startPlayer(c.food, c.silver, c.trapCapacity);
        Troop* made = troopWithCosts(c.costs);
        EXPECT_EQ(TroopTrainPopupLayer::affordableAmount(made, player(), c.mode), c.expected);
        made->release();
    }
}

TEST_F(TroopTrainPopupLayerTest, TheSliderRunsToTheAffordableAmountAndTrainSendsItsWholeValue)
{
    setResource(kFood, 220);
    setResource(kSilver, 60);
    TroopTrainPopupLayer* popup = openTrain(0, 1);
    MISlider* slider = popup->getSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->getMinimumValue(), 1);
    EXPECT_FLOAT_EQ(slider->getMaximumAllowedValue(), 4);
    EXPECT_FLOAT_EQ(slider->getValue(), 1);
    EXPECT_FALSE(popup->getBuildTimeLabel()->isVisible());
    snapshot("barrack_train");

    // The slider holds fractions while units are whole: 3.7 is cut to 3, not rounded to 4, and the
    // label and the request must agree on it.
    slider->setValue(3.7f);
    EXPECT_EQ(std::string(popup->getAmountLabel()->getString()), text("troop_build_num") + ":3/4");
    const size_t before = server.frames().size();
    tapButton(popup, "troop_build");
    const LoopbackServer::Frame frame = nextFrame(before);
    EXPECT_EQ(frame.payload, expectedRequestBytes(ProtocolBuildingTrainTroop::kCode, Wire().i32(1).i32(3)));

    // Success: the player gets the troops, the popup plays its sound, toasts and closes.
    answer(frame, Wire().i32(0).i32(1).i32(3).i32(0).i32(0));
    EXPECT_EQ(toastText(), text("troop_build_success"));
    EXPECT_TRUE(popup->isClosing());
}

TEST_F(TroopTrainPopupLayerTest, AnUpkeepAboveFarmProductionAsksFirstAndKeepsTheAmount)
{
    setResource(kFood, 10000);
    setResource(kSilver, 10000);
    addTroop(1, 50, 0);  // eats 50 food an hour, no farmers produce any
    TroopTrainPopupLayer* popup = openTrain(0, 1);
    // Both resources are plentiful, so 5 is within the range and the upkeep is what holds the
    // request back.
    popup->getSlider()->setValue(5);
    const size_t before = server.frames().size();
    tapButton(popup, "troop_build");
    EXPECT_TRUE(boxShows(TroopTrainPopupLayer::kUpkeepPromptTag, text("upkeep_exceed_prompt")));
    EXPECT_EQ(server.frames().size(), before);

    // Cancel drops the kept request; asking again and confirming sends what was chosen then.
    answerBox(1002, TroopTrainPopupLayer::kUpkeepPromptTag);
    tapButton(popup, "troop_build");
    // The slider moves while the question is open. The request still carries 5, because the amount
    // is fixed when the button is tapped and not when the box is confirmed.
    popup->getSlider()->setValue(2);
    answerBox(1001, TroopTrainPopupLayer::kUpkeepPromptTag);
    EXPECT_EQ(nextFrame(before).payload, expectedRequestBytes(ProtocolBuildingTrainTroop::kCode, Wire().i32(1).i32(5)));
}

// With one unit or none to offer, the slider's range ends at that bound: the thumb at the right
// end of a full bar, no drag moves it, and train sends what it shows.
TEST_F(TroopTrainPopupLayerTest, AtMostOneUnitFillsTheBarAndTrainSendsWhatTheSliderShows)
{
    struct Case
    {
        const char* what;
        int mode;
        int32_t troop;
        int64_t food;
        int32_t trapCapacity;
        int32_t trapsHeld;
        // Both the bound and the value expected on the slider. It can be negative: room for 1 with
        // 3 traps held gives 1 - 3 = -2, which the popup shows and sends as it is, leaving the
        // refusal to the server.
        int32_t shown;
        int32_t refusal;
        std::string toast;
    } cases[] = {
        {"one affordable swordsman", 0, 1, 30, 0, 0, 1, 20013, text("train_not_enough_resource")},
        {"no swordsman affordable", 0, 1, 21, 0, 0, 1, 20013, text("train_not_enough_resource")},
        {"a full defence centre", 1, 6, 10000, 0, 0, 0, 20011, text("trap_exceed_limitation")},
        {"more traps than room", 1, 6, 10000, 1, 3, -2, 20011, text("trap_exceed_limitation")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPlayer(c.food, 10000, c.trapCapacity);
        // startPlayer gives food and silver only, so ore is added here; without it the ore holding
        // could bound the trap cases instead of the room.
        setResource(kOre, 10000);
        if (c.trapsHeld > 0) addTroop(6, c.trapsHeld, 0);
        TroopTrainPopupLayer* popup = openTrain(c.mode, c.troop);
        MISlider* slider = popup->getSlider();
        ASSERT_NE(slider, nullptr);
        EXPECT_FLOAT_EQ(slider->getMaximumValue(), static_cast<float>(c.shown));
        // The minimum lies one below the maximum so that the range has a width: for a bound of 1
        // it runs from 0 to 1, for -2 from -3 to -2. The value stays at the upper end.
        EXPECT_FLOAT_EQ(slider->getMinimumValue(), static_cast<float>(c.shown - 1));
        const std::string amount = std::to_string(c.shown);
        const std::string label = text("troop_build_num") + ":" + amount + "/" + amount;

        // A finger dragged from one end to the other through the dispatcher leaves it where it is.
        const CCSize size = slider->getContentSize();
        const CCPoint left = slider->convertToWorldSpace(CCPoint(0, size.height / 2));
        const CCPoint right = slider->convertToWorldSpace(CCPoint(size.width, size.height / 2));
        // Touches count y from the top and world points from the bottom, hence the subtraction
        // from kHeight.
        press(right.x, kHeight - right.y);
        moveTo(left.x, kHeight - left.y);
        release(left.x, kHeight - left.y);
        tick();
        EXPECT_FLOAT_EQ(slider->getValue(), static_cast<float>(c.shown));
        EXPECT_EQ(std::string(popup->getAmountLabel()->getString()), label);
        EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), size.width);
        // The fill's green along the middle of the bar, under no thumb.
        const CCPoint middle = slider->convertToWorldSpace(CCPoint(size.width / 2, size.height * 0.3f));
        // The pixel is read with the world point unflipped, as GL counts rows from the bottom too.
        // The margin of 40 over red and blue asks for a clear green without fixing a shade.
        const GLPixel fill = gl->readPixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
        EXPECT_GT(fill.g, fill.r + 40);
        EXPECT_GT(fill.g, fill.b + 40);

        const size_t before = server.frames().size();
        tapButton(popup, "troop_build");
        const LoopbackServer::Frame frame = nextFrame(before);
        EXPECT_EQ(frame.payload,
                  expectedRequestBytes(ProtocolBuildingTrainTroop::kCode, Wire().i32(c.troop).i32(c.shown)));
        // Refusal 20013 comes with fields naming the resource, and 20011 with no body at all.
        answerError(frame, c.refusal, c.refusal == 20013 ? Wire().i32(0).i32(kFood).i64(22) : Wire());
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_FALSE(popup->isClosing());
        // A refusal leaves the popup open, so it is closed by hand before the next case replaces
        // the player.
        popup->onCloseButton();
        settle();
    }
}

TEST_F(TroopTrainPopupLayerTest, TrapsShowTheirBuildTimeAndMapTheTrainingErrors)
{
    setResource(kFood, 10000);
    setResource(kSilver, 10000);
    setResource(kOre, 10000);
    // Trap room for 10, so that the slider can reach the 3 set below; without room the offer would
    // be 0.
    addEffect(10, 10);
    TroopTrainPopupLayer* popup = openTrain(1, 6);
    popup->getSlider()->setValue(3);
    // 20 s a trap.
    EXPECT_EQ(std::string(popup->getBuildTimeLabel()->getString()), text("defence_build_time") + ":00:01:00");
    snapshot("defence_center_train");

    // The popup's mode picks the text for 20013: here it speaks of defence building, while in mode
    // 0 the same code speaks of training.
    struct Case
    {
        int32_t error;
        std::string toast;
    } cases[] = {{20008, text("other_trap_is_building")},
                 {20011, text("trap_exceed_limitation")},
                 {20013, text("defence_build_not_enough_resource")}};
    // One popup serves all three cases, since a refusal neither closes it nor moves the slider;
    // each request therefore carries 3 again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const size_t before = server.frames().size();
        tapButton(popup, "troop_build");
        const LoopbackServer::Frame frame = nextFrame(before);
        EXPECT_EQ(frame.payload, expectedRequestBytes(ProtocolBuildingTrainTroop::kCode, Wire().i32(6).i32(3)));
        answerError(frame, c.error, c.error == 20013 ? Wire().i32(0).i32(kFood).i64(10) : Wire());
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_FALSE(popup->isClosing());
    }
}

TEST_F(TroopTrainPopupLayerTest, ALockedRefusalAsksForTheAcademyAndDismissNeedsConfirming)
{
    setResource(kFood, 100);
    setResource(kSilver, 100);
    TroopTrainPopupLayer* popup = openTrain(0, 1);
    size_t before = server.frames().size();
    tapButton(popup, "troop_build");
    answerError(nextFrame(before), 20025);
    EXPECT_TRUE(boxShows(TroopTrainPopupLayer::kLockedPromptTag, text("troop_is_locked")));
    // The prompt is cleared so that it does not lie over the button tapped next.
    removeMessageBoxes(screen);

    before = server.frames().size();
    tapButton(popup, "troop_demolish");
    EXPECT_TRUE(boxShows(TroopTrainPopupLayer::kDismissPromptTag, text("troop_demolish_prompt")));
    // Cancelling must send nothing. The confirmation that follows is delivered without another tap
    // on the button, and its request carries the troop's id with no amount, as dismissal concerns
    // the whole kind.
    answerBox(1002, TroopTrainPopupLayer::kDismissPromptTag);
    EXPECT_EQ(server.frames().size(), before);
    answerBox(1001, TroopTrainPopupLayer::kDismissPromptTag);
    const LoopbackServer::Frame frame = nextFrame(before);
    EXPECT_EQ(frame.payload, expectedRequestBytes(ProtocolBuildingDeleteTroop::kCode, Wire().i32(1)));
    answer(frame);
    EXPECT_TRUE(popup->isClosing());
}

}  // namespace
