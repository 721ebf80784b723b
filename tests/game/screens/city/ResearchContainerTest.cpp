/*
 * Checks how a research tree is turned into sprites inside a container, how a research out of
 * reach is drawn, and what the detail popup shows at the last level. The fixture loads the
 * pictures through an academy popup that it never shows, then puts an empty container of 400 x 200
 * into a host node on the screen. Trees come from the graph cache or from short XML snippets and
 * go through buildTree(). After a change to the player's researches, updateByData() has to run
 * before the sprites show it.
 */
#include <gtest/gtest.h>

#include <string>
#include <tinyxml.h>

#include "core/CCArray.h"
#include "data/city/Research.h"
#include "data/city/ResearchCache.h"
#include "data/city/ResearchGraph.h"
#include "data/city/ResearchGraphCache.h"
#include "framework/MIResource.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "screens/city/research/MyCityAcademyPopupLayer.h"
#include "screens/city/research/ResearchContainer.h"
#include "screens/city/research/ResearchDetailPopupLayer.h"
#include "screens/city/research/ResearchSprite.h"

namespace {

class ResearchContainerTest : public CityBuildingTest
{
protected:
    void SetUp() override
    {
        CityBuildingTest::SetUp();
        if (HasFatalFailure()) return;
        // The tree's pictures, loaded as the academy that shows it loads them.
        academy = MyCityAcademyPopupLayer::create();
        // The academy is not added to the screen, so this reference keeps it alive until TearDown
        // gives it back.
        academy->retain();
        academy->queueResourceLoads(0);
        // The line above just queues the loads; they have to run before a tree is built from the
        // pictures.
        MIResource::runPendingLoads();
        host = new MINode();
        host->setContentSize(CCSize(400, 200));
        screen->addChild(host);
        // The screen holds the host as its child, so the reference from new is given up. The host
        // and the container then live as long as the screen keeps them.
        host->release();
        container = ResearchContainer::create(CCRect(0, 0, 400, 200), CCRect(0.5f, 0.5f, 1, 1), -5, host);
        host->addChild(container);
    }

    // A tree of research_graph elements; owned by the caller.
    static CCArray* treeOf(const std::string& elements)
    {
        // The document is local and its elements die with it, so the graphs are created while it
        // is still in scope.
        TiXmlDocument document;
        document.Parse(("<research_graph>" + elements + "</research_graph>").c_str());
        auto* tree = new CCArray();
        tree->init();
        for (TiXmlElement* e = document.RootElement()->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
            // An element that yields no graph is skipped, so the tree can be shorter than the list
            // of elements.
            if (ResearchGraph* graph = createResearchGraph(e)) {
                tree->addObject(graph);
                // The array keeps its own reference, so releasing the tree later also lets go of
                // its graphs.
                graph->release();
            }
        }
        return tree;
    }

    // Returns the research sprites in child order and leaves out other children. The child array
    // can be null while nothing has been added, which gives an empty list.
    std::vector<ResearchSprite*> researchSprites()
    {
        std::vector<ResearchSprite*> sprites;
        CCArray* children = container->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* sprite = dynamic_cast<ResearchSprite*>(children->objectAtIndex(i))) sprites.push_back(sprite);
        }
        return sprites;
    }

    size_t childCount() { return container->getChildren() != nullptr ? container->getChildren()->count() : 0; }

    void TearDown() override
    {
        // The academy is still null when SetUp stopped early, hence the check. It goes before the
        // base class takes down what it set up.
        if (academy != nullptr) academy->release();
        CityBuildingTest::TearDown();
    }

    MyCityAcademyPopupLayer* academy = nullptr;
    MINode* host = nullptr;
    ResearchContainer* container = nullptr;
};

// The container is reused for the three trees, so the exact child counts also show that
// buildTree() clears the previous tree. The troop tree has 6 children of which 4 are researches;
// the others are not research sprites.
TEST_F(ResearchContainerTest, EachSampleTreeIsLaidOutFromTheGraphData)
{
    struct Case
    {
        int32_t tree;
        size_t children, researches;
    } cases[] = {{ResearchGraphCache::kTroopTree, 6, 4}, {ResearchGraphCache::kTrapTree, 3, 2},
                 {ResearchGraphCache::kResourceTree, 6, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        // Set back each round, because buildTree() may change the width of the container.
        container->setContentSize(CCSize(400, 200));
        container->buildTree(ResearchGraphCache::sharedResearchGraphCache()->getGraph(c.tree));
        EXPECT_EQ(childCount(), c.children);
        EXPECT_EQ(researchSprites().size(), c.researches);
        // Positions are fractions of the area from its bottom left.
        EXPECT_FLOAT_EQ(container->getContentSize().width, 400);
    }
    // A missing tree leaves the area empty.
    container->buildTree(nullptr);
    // The resource tree from the last round left 6 children, so zero here means that null clears
    // them and does not merely add nothing.
    EXPECT_EQ(childCount(), 0u);
    container->buildTree(ResearchGraphCache::sharedResearchGraphCache()->getGraph(7));
    EXPECT_EQ(childCount(), 0u);
}

// A frame centred at x reaches to x + 0.07. At 0.93 it ends exactly at 1.0 and the width stays
// 400; at 1.2 it ends at 1.27, which gives 508. The unknown research 999 at 3.0 would ask for 1228
// if it counted, so the width shows as well that it is ignored.
TEST_F(ResearchContainerTest, ATreePastTheRightEdgeWidensTheAreaAndUnknownResearchesShowNothing)
{
    // Frames are square: at 0.28 of 200 high they are 56 wide, 0.14 of the 400 wide area.
    const float half = 0.07f;
    struct Case
    {
        float x;
        float width;
    } cases[] = {{1.0f - half, 400}, {1.2f, 400 * (1.2f + half)}};
    for (const Case& c : cases) {
        container->setContentSize(CCSize(400, 200));
        CCArray* tree = treeOf("<research_graph_troop type=\"research\" pos_x=\"" + std::to_string(c.x) +
                               "\" pos_y=\"0.5\" research_id=\"101\"/>"
                               "<research_graph_troop type=\"research\" pos_x=\"3.0\" pos_y=\"0.5\" research_id=\"999\"/>");
        container->buildTree(tree);
        // The test owns the tree and lets go of it right after building; the checks below read
        // just the container.
        tree->release();
        EXPECT_NEAR(container->getContentSize().width, c.width, 0.5f) << c.x;
        EXPECT_EQ(researchSprites().size(), 1u);
    }
}

// The two masks exclude each other: a locked research shows the full mask and hides its level, a
// reachable one shows the other mask and its level.
TEST_F(ResearchContainerTest, AResearchOutOfReachIsDrawnLocked)
{
    container->buildTree(ResearchGraphCache::sharedResearchGraphCache()->getGraph(ResearchGraphCache::kTroopTree));
    container->updateByData();
    int locked = 0;
    for (ResearchSprite* sprite : researchSprites()) {
        SCOPED_TRACE(sprite->getResearch()->getId());
        const bool reachable = sprite->getResearch()->isNextLevelAvailable(*player());
        EXPECT_EQ(sprite->isLocked(), !reachable);
        EXPECT_EQ(sprite->getFullMask()->isVisible(), !reachable);
        EXPECT_EQ(sprite->getMask()->isVisible(), reachable);
        EXPECT_EQ(sprite->getLevelLabel()->isVisible(), reachable);
        if (!reachable) ++locked;
    }
    // Without a locked research in the sample tree the loop above would pass without having tested
    // the locked look.
    EXPECT_GT(locked, 0);

    // A research studied once shows its level whatever its prerequisites.
    ResearchSprite* first = researchSprites().front();
    // Level 1 alone lifts the lock, and the label then reads the level over the number of levels,
    // such as 1/5 for a research with five.
    setResearch(first->getResearch()->getId(), 1);
    container->updateByData();
    EXPECT_FALSE(first->isLocked());
    EXPECT_EQ(std::string(first->getLevelLabel()->getString()),
              "1/" + std::to_string(first->getResearch()->getLevels()->count()));
}

TEST_F(ResearchContainerTest, AResearchAtItsLastLevelOpensItsDetail)
{
    Research* research = ResearchCache::sharedResearchCache()->getResearch(101);
    ASSERT_NE(research, nullptr);
    // Levels count from 1, so the number of levels is also the last level.
    const int32_t levels = static_cast<int32_t>(research->getLevels()->count());
    setResearch(101, levels);
    ResearchDetailPopupLayer* detail = open(ResearchDetailPopupLayer::create(research));
    EXPECT_EQ(std::string(detail->getNextLabel()->getString()), text("next_level") + ":" + text("max"));
    // rfind with position 0 can match at the start alone, so this tests for the prefix and leaves
    // the effect text after it open.
    EXPECT_EQ(std::string(detail->getCurrentLabel()->getString()).rfind(text("current") + ":", 0), 0u);
    snapshot("research_detail");
}

}  // namespace
