/*
 * Checks the level-up popup for both its kinds, 0 for buildings and 1 for researches: what it
 * shows of the next level, what it sends on confirm and how it takes the reply. A test sets the
 * player's levels, may swap a data file, opens the popup and then reads its labels or confirms. An
 * accepted order closes the popup and travels on to the screen below, while a refusal stops at the
 * popup, which stays open. The data caches are shared, so an altered file counts only after unload
 * and load, and both must come before the popup is opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Effect.h"
#include "data/StringResCache.h"
#include "data/city/BuildingCache.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/city/ProtocolResearchLevelUp.h"
#include "screens/GameScreens.h"
#include "screens/city/buildings/MyCityPopupLayer.h"
#include "screens/city/orders/BuildingLevelUpPopupLayer.h"
#include "screens/main/GameHooks.h"
#include "support/ScreenSnapshot.h"

namespace {

// Changes the first match only. If the sample no longer holds the passage, the test fails with
// that passage in the message and the text comes back as it was, so the test runs on with
// unaltered data.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Copies the texts in label order, so a comparison with a list checks the order too.
std::vector<std::string> textsOf(const std::vector<MILabelTTF*>& labels)
{
    std::vector<std::string> texts;
    for (MILabelTTF* label : labels) texts.emplace_back(label->getString());
    return texts;
}

// Matches pure red alone; a shade such as 254, 0, 0 does not count.
bool isRed(MILabelTTF* label)
{
    const ccColor3B colour = label->getColor();
    return colour.r == 255 && colour.g == 0 && colour.b == 0;
}

class BuildingLevelUpPopupLayerTest : public CityPopupTest
{
protected:
    void SetUp() override
    {
        CityPopupTest::SetUp();
        // Assertions in the base SetUp do not stop this one, so it has to stop itself.
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
    }

    // Shows the popup and lets it settle, then empties the log so that what a test finds there
    // came after the opening. The returned pointer is borrowed and is not checked for null.
    BuildingLevelUpPopupLayer* open(int32_t kind, int32_t id)
    {
        BuildingLevelUpPopupLayer* popup = BuildingLevelUpPopupLayer::create(kind, id);
        screen->showPopup(popup);
        settle();
        log.clear();
        return popup;
    }

    // The stronghold's second level as a test needs it: its build time stays, a new effect of
    // nothing and a new one of something, and the sample's other entries.
    void useStrongholdLevelTwo(const std::string& effects)
    {
        // Starts from the sample file each time, so changes do not add up between calls.
        std::string file = SampleBundle::sampleFile("buildings.xml");
        // The two lines are searched as one passage, so their indentation and order must match the
        // sample exactly.
        file = replaced(file,
                        "      <effect type=\"troop_march_count\" param=\"2\" sub_param=\"0\"/>\n"
                        "      <effect type=\"build_time\" param=\"50\" sub_param=\"0\"/>\n",
                        effects);
        data->bundle.download("buildings.xml", file);
        BuildingCache* cache = BuildingCache::sharedBuildingCache();
        // The cache is emptied first so that the entries already loaded do not outlive the new
        // file.
        cache->unload();
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_EQ(cache->load(), 1);
    }
};

TEST_F(BuildingLevelUpPopupLayerTest, ThePageShowsTheNextLevelsCostsRequirementsAndChanges)
{
    // Each effect covers one case: the march count rises from 1 to 2 and is listed, build_time 20
    // equals the first level's and is not, troop_size is new but 0 and is not, and wounded_max is
    // new with 300 and is listed.
    useStrongholdLevelTwo(
        "      <effect type=\"troop_march_count\" param=\"2\" sub_param=\"0\"/>\n"
        "      <effect type=\"build_time\" param=\"20\" sub_param=\"0\"/>\n"
        "      <effect type=\"troop_size\" param=\"0\" sub_param=\"0\"/>\n"
        "      <effect type=\"wounded_max\" param=\"300\" sub_param=\"0\"/>\n");
    setBuildingLevel(0, 1);
    // The storage house the second level needs is not built.
    setBuildingLevel(8, 0);
    BuildingLevelUpPopupLayer* popup = open(BuildingLevelUpPopupLayer::kBuilding, 0);
    // Effect types are looked up by name, so the expected texts do not depend on their numbers.
    // The labels come in pairs, the old value and then the new one, so three listed changes make
    // six labels.
    const int32_t marches = Effect::typeFromName("troop_march_count");
    const int32_t wounded = Effect::typeFromName("wounded_max");
    const int32_t workers = Effect::typeFromName("worker_max");

    EXPECT_EQ(popup->getTag(), 6900000);
    // The title names the level to be reached, here 1 + 1 = 2, not the present one.
    EXPECT_EQ(popup->getTitleLabel()->getString(), text("building_stronghold") + " Lv2");
    ASSERT_NE(popup->getConfirmButton(), nullptr);
    EXPECT_EQ(popup->getConfirmButton()->getLabel()->getString(), text("upgrade"));
    // Three costs take two rows: two in the first, one on the left of the second.
    const std::vector<CCNode*>& costs = popup->getCostSprites();
    ASSERT_EQ(costs.size(), 3u);
    EXPECT_FLOAT_EQ(costs[0]->getPositionY(), costs[1]->getPositionY());
    EXPECT_LT(costs[0]->getPositionX(), costs[1]->getPositionX());
    // Y grows upwards, so the smaller value is the lower row.
    EXPECT_LT(costs[2]->getPositionY(), costs[0]->getPositionY());
    EXPECT_FLOAT_EQ(costs[2]->getPositionX(), costs[0]->getPositionX());
    // The unmet requirement is red.
    ASSERT_EQ(popup->getPrerequisiteLabels().size(), 1u);
    EXPECT_TRUE(isRed(popup->getPrerequisiteLabels()[0]));
    // Only what changes or is new and not nothing: the march count, the new wounded limit and the
    // sample's workers; a new effect's left side is its type's text without a value.
    EXPECT_EQ(textsOf(popup->getEffectLabels()),
              (std::vector<std::string>{text("troop_march_count") + ":" + Effect::formatValue(marches, 1),
                                        Effect::formatValue(marches, 2), text("wounded_max") + ":0",
                                        Effect::formatValue(wounded, 300),
                                        text("worker_max") + ":" + Effect::formatValue(workers, 20),
                                        Effect::formatValue(workers, 40)}));
    // 480 s less the first level's 2 % build time.
    EXPECT_EQ(std::string(popup->getTimeLabel()->getString()),
              text("build_time") + ":" +
                  MyCityPopupLayer::clockText(Player::sharedPlayer()->getBuildDuration(480000)));
    writeScreenSnapshot("city-level-up-popup");

    // Met once the storage house stands.
    setBuildingLevel(8, 1);
    // The first popup is still open; the requirement is judged anew for the one opened now.
    BuildingLevelUpPopupLayer* again = open(BuildingLevelUpPopupLayer::kBuilding, 0);
    ASSERT_EQ(again->getPrerequisiteLabels().size(), 1u);
    EXPECT_FALSE(isRed(again->getPrerequisiteLabels()[0]));
}

TEST_F(BuildingLevelUpPopupLayerTest, ANotBuiltBuildingOffersToBuildItsFirstLevel)
{
    setBuildingLevel(1, 0);
    BuildingLevelUpPopupLayer* popup = open(BuildingLevelUpPopupLayer::kBuilding, 1);
    EXPECT_EQ(popup->getTitleLabel()->getString(), text("building_mine") + " Lv1");
    // The button's text follows the present level: "build" from level 0, "upgrade" from level 1.
    EXPECT_EQ(popup->getConfirmButton()->getLabel()->getString(), text("build"));
    // Everything of the first level is new.
    EXPECT_EQ(popup->getEffectLabels().size(), 4u);
    // The sample's first mine level asks for no other building, so the list is empty and not
    // merely without red.
    EXPECT_TRUE(popup->getPrerequisiteLabels().empty());
}

TEST_F(BuildingLevelUpPopupLayerTest, ConfirmSendsTheLevelUpAndSuccessPlaysItsSoundAndCloses)
{
    struct Case
    {
        int32_t kind;
        int32_t id;
        int32_t code;
        const char* sound;
    };
    setBuildingLevel(0, 1);
    ResearchData* research = addResearch(101, 0);
    // The research must be found in the loaded data, or the popup would have nothing to confirm.
    ASSERT_NE(research->getResearch(), nullptr);
    // Starts noting what reaches the screen under the popups, which seenBehind looks through
    // later.
    watchBehindPopups();
    for (const Case& c : std::vector<Case>{{0, 0, ProtocolBuildingLevelUp::kCode, "start_build_building.mp3"},
                                           {1, 101, ProtocolResearchLevelUp::kCode, "start_research.mp3"}}) {
        BuildingLevelUpPopupLayer* popup = open(c.kind, c.id);
        if (c.kind == 1) {
            EXPECT_EQ(popup->getConfirmButton()->getLabel()->getString(), text("research"));
        }
        // Taken before the tap, so that frameAfter picks the request this tap causes and not an
        // earlier one.
        const size_t before = server.frames().size();
        tapOn(popup->getConfirmButton());
        const LoopbackServer::Frame frame = frameAfter(before);
        // The body holds just the id; building and research differ by the message code.
        EXPECT_EQ(frame.payload, expectedRequest(c.code, Wire().i32(c.id)));
        // Sounds up to here, such as one from the tap, are dropped, so the sound found below came
        // with the reply.
        facade->effects.clear();
        answer(frame, Wire().i32(c.kind).add(orderRecord(60 + c.kind, 60000, 60000, c.id, 1)).i32(0));
        EXPECT_TRUE(played(c.sound)) << c.sound;
        EXPECT_TRUE(popup->isClosing()) << c.code;
        // The order went on to the screen below.
        EXPECT_TRUE(seenBehind("child reply " + std::to_string(c.code)));
        // Lets the closing finish before the next case opens its popup.
        settle();
    }
}

TEST_F(BuildingLevelUpPopupLayerTest, EachRefusalIsToldAndKeptFromTheScreen)
{
    // The two texts are string table keys, one for each kind; null means that the refusal shows no
    // toast.
    struct Case
    {
        int32_t error;
        const char* building;
        const char* research;
    };
    setBuildingLevel(0, 1);
    addResearch(101, 0);
    watchBehindPopups();
    for (const Case& c : std::vector<Case>{{20008, "build_queue_full", "research_queue_full"},
                                           {20011, "building_level_reach_max", "research_level_reaches_max"},
                                           {20025, "build_prerequisite_not_meet", "research_prerequisite_not_meet"},
                                           {20013, "build_not_enough_resource", "research_not_enough_resource"},
                                           {20099, nullptr, nullptr}}) {
        for (int32_t kind : {0, 1}) {
            BuildingLevelUpPopupLayer* popup = open(kind, kind == 0 ? 0 : 101);
            // Clears the toast of the previous run. Error 20099 expects an empty one and would
            // otherwise be judged by an old text.
            ToastSprite::showToast("");
            // Emptied for the same reason: replies seen in an earlier run must not count in this
            // one.
            behind.clear();
            const size_t before = server.frames().size();
            // Calls the handler itself, so this test does not depend on where the button lies.
            popup->onConfirm();
            // A shortage carries the figure that fell short.
            fail(frameAfter(before), c.error, c.error == 20013 ? Wire().i32(0).i32(800001).i64(100) : Wire());
            const char* key = kind == 0 ? c.building : c.research;
            EXPECT_EQ(toastText(), key != nullptr ? text(key) : "") << c.error << " kind " << kind;
            // The popup stays open after a refusal, which is why the test closes it below.
            EXPECT_FALSE(popup->isClosing());
            EXPECT_FALSE(seenBehind("child reply " + std::to_string(kind == 0 ? 40501 : 40511)));
            // A shortage is told by the toast alone; no message box may repeat it.
            EXPECT_FALSE(boxShows(-1, text("build_not_enough_resource")));
            popup->onCloseButton();
            settle();
            // Five errors for two kinds make ten runs on one screen, so boxes left by one would be
            // found by the next.
            removeMessageBoxes(screen);
        }
    }
}

TEST_F(BuildingLevelUpPopupLayerTest, UnknownSubjectsShowNothingToConfirm)
{
    // Level 3 is the stronghold's last in the sample, so there is no next level to show.
    setBuildingLevel(0, 3);
    // Each pair is a kind and an id.
    for (const std::pair<int32_t, int32_t>& subject :
         std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 99}, {1, 9999}}) {
        // A popup is still made for these subjects and can be closed; its confirm button is null,
        // so code that uses the button has to check for that.
        BuildingLevelUpPopupLayer* popup = open(subject.first, subject.second);
        // The stronghold at its top level, a building and a research the data lacks.
        EXPECT_EQ(popup->getConfirmButton(), nullptr) << subject.first << "/" << subject.second;
        EXPECT_TRUE(popup->getCostSprites().empty());
        EXPECT_TRUE(popup->getEffectLabels().empty());
        popup->onCloseButton();
        settle();
    }
}

TEST_F(BuildingLevelUpPopupLayerTest, ALevelWithoutCostsShowsNoCostRowsAndStillConfirms)
{
    std::string file = SampleBundle::sampleFile("buildings.xml");
    // Takes out all three costs of the stronghold's second level and leaves its requirement, so
    // the page has one list without the other.
    file = replaced(file,
                    "      <cost type=\"resource\" status=\"food\" amount=\"2000\"/>\n"
                    "      <cost type=\"resource\" status=\"silver\" amount=\"1200\"/>\n"
                    "      <cost type=\"resource\" status=\"ore\" amount=\"800\"/>\n",
                    "");
    data->bundle.download("buildings.xml", file);
    BuildingCache::sharedBuildingCache()->unload();
    ASSERT_EQ(BuildingCache::sharedBuildingCache()->load(), 1);
    setBuildingLevel(0, 1);
    BuildingLevelUpPopupLayer* popup = open(BuildingLevelUpPopupLayer::kBuilding, 0);
    EXPECT_TRUE(popup->getCostSprites().empty());
    // The height below is compared as a share of the popup's own, 0.7609 - 0.0722 = 0.6887, so it
    // holds for a popup of another size.
    ASSERT_EQ(popup->getPrerequisiteLabels().size(), 1u);
    // The requirement moves up into the first line of the box.
    EXPECT_NEAR(popup->getPrerequisiteLabels()[0]->getPositionY() / popup->getContentSize().height, 0.7609f - 0.0722f,
                0.001f);
    EXPECT_NE(popup->getConfirmButton(), nullptr);
}

TEST_F(BuildingLevelUpPopupLayerTest, TextsFromTheStringTableAreNeverUsedAsFormats)
{
    // A downloaded string table whose texts hold conversions shows them as they stand.
    std::string strings = SampleBundle::sampleFile("stringsRes.xml");
    // Used as a format, this text would read arguments that were never passed, and %n would write
    // through one of them.
    strings = replaced(strings, "<string name=\"build_time\">Build Time</string>",
                       "<string name=\"build_time\">%s%n%d</string>");
    strings = replaced(strings, "<string name=\"building_stronghold\">Stronghold</string>",
                       "<string name=\"building_stronghold\">Hold %s%n</string>");
    data->bundle.download("stringsRes.xml", strings);
    StringResCache::sharedStringResCache()->unload();
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    // The buildings are loaded again after the strings, so they are read with the new texts in
    // place.
    BuildingCache::sharedBuildingCache()->unload();
    ASSERT_EQ(BuildingCache::sharedBuildingCache()->load(), 1);
    setBuildingLevel(0, 1);
    BuildingLevelUpPopupLayer* popup = open(BuildingLevelUpPopupLayer::kBuilding, 0);
    // The level is appended to the name, and the conversions in the name stay as they are.
    EXPECT_EQ(popup->getTitleLabel()->getString(), std::string("Hold %s%n Lv2"));
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // the name and a colon; the time after it is not compared.
    EXPECT_EQ(std::string(popup->getTimeLabel()->getString()).rfind("%s%n%d:", 0), 0u);
}

TEST_F(BuildingLevelUpPopupLayerTest, ALongBuildingNameKeepsTheTitlesFont)
{
    // The helper is given the suffix because the title is the name and the level together, and
    // both must fit the plate.
    const std::string name = renameStrongholdToFillTheTitlePlate(" Lv2");
    // An empty name means that the helper found none that fills the plate, and the test would then
    // prove nothing.
    ASSERT_NE(name, "");
    setBuildingLevel(0, 1);
    BuildingLevelUpPopupLayer* popup = open(BuildingLevelUpPopupLayer::kBuilding, 0);
    // Its size is compared with that of a one-letter label made with the title's settings, so a
    // title shrunk to fit its long text would differ.
    MILabelTTF* title = popup->getTitleLabel();
    EXPECT_EQ(std::string(title->getString()), name + " Lv2");
    // The title's own font, as any title gets it.
    MILabelTTF* plain = MILabelTTF::create("x", 0.048f, CCRect(0.5f, 0.5f, 1, 1), popup, 0, 1, 1);
    EXPECT_FLOAT_EQ(title->getFontSize(), plain->getFontSize());
}

TEST_F(BuildingLevelUpPopupLayerTest, TheSeamOpensBuildingsByIdAndResearchesByTheirData)
{
    setBuildingLevel(0, 1);
    ResearchData* research = addResearch(101, 0);
    // A building is named by the number alone, without data.
    auto* building = dynamic_cast<BuildingLevelUpPopupLayer*>(ScreenSeams::createPopup("BuildingLevelUpPopupLayer", 0));
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->getKind(), 0);
    // A research comes as its data with -1 for the number; kind 1 and id 101 are then taken from
    // the data.
    auto* byData =
        dynamic_cast<BuildingLevelUpPopupLayer*>(ScreenSeams::createPopup("BuildingLevelUpPopupLayer", -1, research));
    ASSERT_NE(byData, nullptr);
    EXPECT_EQ(byData->getKind(), 1);
    EXPECT_EQ(byData->getId(), 101);
    // With neither an id nor data there is no subject, and the seam returns null instead of an
    // empty popup.
    EXPECT_EQ(ScreenSeams::createPopup("BuildingLevelUpPopupLayer", -1, nullptr), nullptr);
}

}  // namespace
