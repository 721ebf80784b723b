/*
 * Keeps the list of screen names, the screens registered at launch and the game's sources in step
 * with one another. One test registers the game's screens, takes the names and undoes the
 * registration, then compares them with the two lists in ScreenNames. The others rest on a
 * line-by-line scan of a source tree for names written as string literals: it is first tried on a
 * small made-up tree with known answers, then run on the real sources, where it must find nothing.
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
#include "screens/GameScreens.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "support/TemporaryFolder.h"

namespace {

std::vector<std::string> registeredAtLaunch()
{
    registerGameScreens();
    // The names have to be taken before the undo, since the registry is expected to be empty after
    // it.
    std::vector<std::string> names = ScreenSeams::registeredNames();
    unregisterGameScreens();
    return names;
}

TEST(GameScreensTest, EveryNameIsRegisteredAtLaunchOrListedAsNotBuiltYetButNotBoth)
{
    const std::vector<std::string> registered = registeredAtLaunch();
    const std::set<std::string> known(ScreenNames::kAll.begin(), ScreenNames::kAll.end());
    const std::set<std::string> notBuilt(ScreenNames::kNotBuilt.begin(), ScreenNames::kNotBuilt.end());
    // A set drops duplicates, so a name listed twice makes the set smaller than its list.
    EXPECT_EQ(known.size(), ScreenNames::kAll.size()) << "a name is listed twice";
    EXPECT_EQ(notBuilt.size(), ScreenNames::kNotBuilt.size()) << "a name is listed twice";
    for (const std::string& name : known) {
        // binary_search needs ascending order, so this check relies on registeredNames() returning
        // its names sorted.
        const bool isRegistered = std::binary_search(registered.begin(), registered.end(), name);
        const bool isNotBuilt = notBuilt.count(name) != 0;
        EXPECT_TRUE(isRegistered || isNotBuilt)
            << name << " is neither registered nor listed as not built yet";
        EXPECT_FALSE(isRegistered && isNotBuilt) << name << " is registered: take it off the not-built list";
    }
    for (const std::string& name : registered)
        EXPECT_EQ(known.count(name), 1u) << name << " is not in ScreenNames";
    for (const std::string& name : notBuilt)
        EXPECT_EQ(known.count(name), 1u) << name << " is not in ScreenNames";
    // The undo leaves nothing behind for the next test.
    EXPECT_EQ(ScreenSeams::registeredNames(), std::vector<std::string>{});
}

// The lines of the game's sources that name a seam by a literal, as "file:line text".
std::vector<std::string> literalSeamNames(const std::filesystem::path& root)
{
    const std::set<std::string> names(ScreenNames::kAll.begin(), ScreenNames::kAll.end());
    // A seam call whose first argument is a literal, even across a line break.
    const std::regex call(R"(ScreenSeams::\w+\(\s*")");
    // Matches only a quoted run of letters, so "bg_popup_1.png" with its digits, underscores and
    // dot is passed over.
    const std::regex literal(R"re("([A-Za-z]+)")re");
    std::vector<std::string> found;
    // Throws when root does not exist, so a wrong path fails the test instead of passing as no
    // findings.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        if (entry.path().filename() == "ScreenNames.h") continue;
        const std::string path = entry.path().lexically_relative(root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::string previous;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string code = line.substr(0, line.find("//"));
            bool named = std::regex_search(previous + code, call) && !std::regex_search(previous, call);
            for (auto it = std::sregex_iterator(code.begin(), code.end(), literal);
                 it != std::sregex_iterator(); ++it)
                named = named || names.count((*it)[1].str()) != 0;
            // Reports the whole line, trailing comment included, though only the code before it
            // was searched.
            if (named) found.push_back(path + ":" + std::to_string(number) + " " + line);
            previous = code;
        }
    }
    return found;
}

TEST(GameScreensTest, TheScanFindsLiteralNamesInCallsAndElsewhereButNotInComments)
{
    TemporaryFolder tree;
    tree.write("screens/city/Caller.cpp",
               "// Opens \"SpeedUpPopupLayer\".\n"
               "void a() { ScreenSeams::showPopup(ScreenNames::kSpeedUpPopupLayer); }\n"
               "void b() { ScreenSeams::showPopup(\"SomethingNew\"); }\n"
               "void c() { ScreenSeams::createPopup(\n"
               "    \"AnotherNew\", 1); }\n"
               "const char* d() { return \"MyCityHospitalPopupLayer\"; }  // a \"HeroSprite\"\n"
               "const char* e() { return \"bg_popup_1.png\"; }\n");
    tree.write("screens/common/ScreenNames.h",
               "inline constexpr const char* kHeroSprite = \"HeroSprite\";\n");
    EXPECT_EQ(literalSeamNames(tree.path()),
              (std::vector<std::string>{
                  "screens/city/Caller.cpp:3 void b() { ScreenSeams::showPopup(\"SomethingNew\"); }",
                  "screens/city/Caller.cpp:5     \"AnotherNew\", 1); }",
                  "screens/city/Caller.cpp:6 const char* d() { return \"MyCityHospitalPopupLayer\"; }  "
                  "// a \"HeroSprite\""}));
}

TEST(GameScreensTest, NoSourceOfTheGameNamesASeamByALiteral)
{
    EXPECT_EQ(literalSeamNames(SourceTree::gameSources()), std::vector<std::string>{});
}

}  // namespace
