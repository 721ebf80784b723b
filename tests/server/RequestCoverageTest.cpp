#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ServerTestSupport.h"
#include "support/TemporaryFolder.h"

namespace {

// Replies the screens recognise whose requests the client never builds.
const std::set<int32_t> kNeverSent = {40256, 40257};
// From this code on, what the client's message classes name are the server's pushes.
constexpr int32_t kFirstPush = 50000;

// The names of the shared code table, with their values.
std::map<std::string, int32_t> sharedCodes(const std::string& header)
{
    std::map<std::string, int32_t> codes;
    const std::string text = TemporaryFolder::read(header).value_or("");
    const size_t begin = text.find("namespace MessageId {");
    const size_t end = text.find("}  // namespace MessageId", begin);
    if (begin == std::string::npos || end == std::string::npos) return codes;
    const std::string table = text.substr(begin, end - begin);
    const std::regex entry(R"(inline constexpr int32_t (k\w+) = (\d+);)");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), entry); it != std::sregex_iterator(); ++it)
        codes[(*it)[1]] = std::stoi((*it)[2]);
    return codes;
}

struct ClientCode
{
    int32_t code = 0;
    std::string file;  // relative to the message folder
};

// Every code a message class of the client declares, as written in its header.
std::vector<ClientCode> clientCodes(const std::string& protocolFolder, const std::map<std::string, int32_t>& shared,
                                    std::vector<std::string>& unresolved)
{
    std::vector<ClientCode> codes;
    const std::regex declared(R"(static constexpr int32_t kCode = (\d+|MessageId::(k\w+));)");
    for (const auto& file : std::filesystem::recursive_directory_iterator(protocolFolder)) {
        if (!file.is_regular_file() || file.path().extension() != ".h") continue;
        const std::string text = TemporaryFolder::read(file.path().string()).value_or("");
        const std::string relative = std::filesystem::relative(file.path(), protocolFolder).string();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), declared); it != std::sregex_iterator(); ++it) {
            if ((*it)[2].matched) {
                const auto named = shared.find((*it)[2]);
                if (named == shared.end()) {
                    unresolved.push_back(relative + ": " + (*it)[1].str());
                    continue;
                }
                codes.push_back({named->second, relative});
            } else {
                codes.push_back({std::stoi((*it)[1]), relative});
            }
        }
    }
    return codes;
}

// Every request a screen can send gets an answer the client can read, not the reply to a code
// nobody registered; a new message class without its server family fails here.
TEST(RequestCoverageTest, EveryRequestTheClientsMessagesCanSendHasAHandler)
{
    const std::string protocol = SourceTree::gameSources() + "protocol";
    const std::map<std::string, int32_t> shared = sharedCodes(protocol + "/MessageIds.h");
    ASSERT_GT(shared.size(), 100u) << "the code table is not at " << protocol;
    std::vector<std::string> unresolved;
    const std::vector<ClientCode> declared = clientCodes(protocol, shared, unresolved);
    EXPECT_EQ(unresolved, std::vector<std::string>{});

    const GameService service = sampleService();
    const std::vector<int32_t> handled = service.requestCodes();
    std::set<std::string> families;
    std::vector<std::string> missing;
    for (const ClientCode& entry : declared) {
        if (entry.code >= kFirstPush || kNeverSent.count(entry.code) != 0) continue;
        families.insert(entry.file.substr(0, entry.file.find('/')));
        if (!std::binary_search(handled.begin(), handled.end(), entry.code))
            missing.push_back(entry.file + ": " + std::to_string(entry.code));
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
    // Every family folder of requests was read: a scan that found nothing would pass above.
    const std::set<std::string> expected = {"account", "alliance", "army",   "campaign", "casino", "chat",
                                            "city",    "gear",     "items",  "mail",     "map",    "orders",
                                            "quests",  "troops",   "update"};
    EXPECT_EQ(families, expected);
    // The codes left out are still the client's: an entry that went stale fails.
    for (int32_t code : kNeverSent) {
        EXPECT_TRUE(std::any_of(declared.begin(), declared.end(), [code](const ClientCode& c) { return c.code == code; }))
            << code;
    }
}

}  // namespace
