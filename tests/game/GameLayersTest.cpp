/*
 * Holds the sources below game/ to a matrix of which layer may include which. A path is first
 * reduced to its layer, and the matrix then judges a pair of layers. The scan walks a folder,
 * applies both steps to each quoted include and returns the breaches as sorted text. The matrix
 * and the scan are tried on hand-made cases as well as on the real tree, so an empty result there
 * comes from rules that are also seen to refuse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/SourceTree.h"
#include "support/TemporaryFolder.h"

namespace {

// The layer of a path below game/: "framework", "data", "model", "protocol", "screens/<area>",
// or "screens" for the launch list beside the areas.
std::string layerOfGamePath(const std::string& path)
{
    const size_t slash = path.find('/');
    const std::string top = path.substr(0, slash);
    // Without a slash, substr(0, npos) gives the whole path, so a bare "screens" comes back as it
    // is.
    if (top != "screens" || slash == std::string::npos) return top;
    // The cut is at the second slash: "screens/city/hud/MyCityMainLayer.h" gives "screens/city",
    // while "screens/GameScreens.cpp" has no second slash and gives "screens".
    const size_t area = path.find('/', slash + 1);
    return area == std::string::npos ? "screens" : path.substr(0, area);
}

// Both names must have the form layerOfGamePath returns. Each pair is judged alone, without
// following chains of includes, and a layer that no rule names may include only itself.
bool layerMayInclude(const std::string& from, const std::string& to)
{
    static const std::set<std::string> below{"framework", "data", "model", "protocol"};
    // The launch list's name is compared whole, so the areas do not share its freedom to include
    // anything.
    if (from == to || from == "screens") return true;
    if (from == "framework") return false;
    // Data and model may use each other; protocol may use both, but neither may use protocol.
    if (from == "data" || from == "model") return to == "framework" || to == "data" || to == "model";
    if (from == "protocol") return to == "framework" || to == "data" || to == "model";
    // Tests the prefix. Main and common pass it too, so they may include each other but no other
    // area. An area may not include the launch list, whose layer is plain "screens".
    if (from.rfind("screens/", 0) == 0)
        return below.count(to) != 0 || to == "screens/main" || to == "screens/common";
    return false;
}

TEST(GameLayersTest, TheMatrixAllowsEachLayerOnlyWhatLiesBelowIt)
{
    const struct
    {
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {
        {"framework", "framework", true},
        {"framework", "data", false},
        {"framework", "protocol", false},
        {"framework", "screens/main", false},
        {"data", "model", true},
        {"model", "data", true},
        {"data", "protocol", false},
        {"model", "screens/main", false},
        {"protocol", "data", true},
        {"protocol", "framework", true},
        {"protocol", "screens/main", false},
        {"screens/city", "screens/main", true},
        {"screens/city", "screens/common", true},
        {"screens/city", "protocol", true},
        {"screens/city", "screens/shop", false},
        {"screens/main", "screens/chat", false},
        {"screens/common", "screens/hero", false},
        {"screens", "screens/city", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layerMayInclude(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
    EXPECT_EQ(layerOfGamePath("screens/city/MyCityMainLayer.cpp"), "screens/city");
    EXPECT_EQ(layerOfGamePath("screens/GameScreens.cpp"), "screens");
    EXPECT_EQ(layerOfGamePath("framework/ui/MINode.h"), "framework");
    // Family folders and rooms below a layer belong to that layer.
    EXPECT_EQ(layerOfGamePath("protocol/account/ProtocolLogin.h"), "protocol");
    EXPECT_EQ(layerOfGamePath("screens/city/hud/MyCityMainLayer.h"), "screens/city");
}

// The includes of the sources below the root that break the matrix, as "file:line includes x".
std::vector<std::string> brokenIncludes(const std::filesystem::path& root, size_t* files)
{
    const std::set<std::string> layers{"framework", "data", "model", "protocol", "screens"};
    // Only quoted includes match, with spaces allowed around the #; the first group is the path
    // between the quotes.
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> broken;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        // Adds to the caller's count, which must therefore be set beforehand; a file without
        // includes counts too.
        ++*files;
        // generic_string writes forward slashes on each platform, and layerOfGamePath searches for
        // those.
        const std::string path = entry.path().lexically_relative(root).generic_string();
        const std::string from = layerOfGamePath(path);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch found;
            if (!std::regex_search(line, found, include)) continue;
            // The target is read as a path below game/. "core/CCArray.h" starts with "core", which
            // is no layer, and is passed over, as is "engine.h", which has no folder.
            const std::string target = found[1].str();
            // The engine's and the system's headers lie below every layer.
            if (layers.count(target.substr(0, target.find('/'))) == 0) continue;
            if (!layerMayInclude(from, layerOfGamePath(target)))
                broken.push_back(path + ":" + std::to_string(number) + " includes " + target);
        }
    }
    std::sort(broken.begin(), broken.end());
    return broken;
}

// The four files give one breach each: framework up to data, hero across to shop, social across to
// hero, and data up to protocol. The includes beside them are permitted or not the game's, and the
// odd spacing of "#  include" must not hide a breach.
TEST(GameLayersTest, TheScanReportsEachIncludeThatReachesUpOrAcross)
{
    TemporaryFolder tree;
    tree.write("framework/ui/Widget.cpp",
               "#include \"framework/ui/Widget.h\"\n#include \"core/CCArray.h\"\n#include <string>\n"
               "#include \"data/StringResCache.h\"\n");
    tree.write("screens/hero/Badge.cpp",
               "#include \"screens/main/ScreenSeams.h\"\n  #  include \"screens/shop/PurchasePopupLayer.h\"\n"
               "#include \"screens/hero/KeptNodes.h\"\n");
    tree.write("screens/social/Card.cpp", "#include \"screens/hero/KeptNodes.h\"\n");
    tree.write("data/city/Building.cpp",
               "#include \"model/orders/PendingOrder.h\"\n"
               "#include \"protocol/city/ProtocolBuildingLevelUp.h\"\n");
    size_t files = 0;
    EXPECT_EQ(
        brokenIncludes(tree.path(), &files),
        (std::vector<std::string>{"data/city/Building.cpp:2 includes protocol/city/ProtocolBuildingLevelUp.h",
                                  "framework/ui/Widget.cpp:4 includes data/StringResCache.h",
                                  "screens/hero/Badge.cpp:2 includes screens/shop/PurchasePopupLayer.h",
                                  "screens/social/Card.cpp:1 includes screens/hero/KeptNodes.h"}));
    EXPECT_EQ(files, 4u);
}

TEST(GameLayersTest, NoIncludeOfTheGameBreaksTheMatrix)
{
    size_t files = 0;
    EXPECT_EQ(brokenIncludes(SourceTree::gameSources(), &files), std::vector<std::string>{});
    // A folder without sources would give an empty list as well, so the count shows that the tree
    // was really scanned.
    EXPECT_GT(files, 100u) << "the game's sources are not at " << SourceTree::gameSources();
}

}  // namespace
