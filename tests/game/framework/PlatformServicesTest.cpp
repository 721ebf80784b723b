/*
 * Exercises the free platform functions against two implementations of PlatformServices: a
 * recorder that notes its calls, and the desktop one that simulates a channel. Requests go through
 * the functions to whichever object is installed; results come back through the platformOn
 * functions, which fill the shared Profile and run the registered handlers. The desktop
 * implementation posts its login, logout and share answers to a MainThreadQueue, so nothing is
 * heard until the test drains it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/DesktopPlatformServices.h"
#include "framework/MainThreadQueue.h"
#include "framework/PlatformBridge.h"
#include "framework/PlatformServices.h"
#include "framework/Profile.h"
#include "game/framework/FrameworkTestSupport.h"

namespace {

// Records each call with its arguments.
class RecordingServices : public PlatformServices
{
public:
    void login() override { calls.push_back("login"); }
    void logout() override { calls.push_back("logout"); }
    void pay(float amount, const std::string& name, const std::string& description, const std::string& extra) override
    {
        std::ostringstream line;
        // The brackets keep an empty description visible in the recorded line, and the stream
        // prints 6.0 as "6".
        line << "pay " << amount << " " << name << " [" << description << "] " << extra;
        calls.push_back(line.str());
    }
    void share(const std::string& text, const std::string& image, const std::string& url) override
    {
        calls.push_back("share " + text + " " + image + " " + url);
    }
    bool openUrl(const std::string& url) override
    {
        calls.push_back("open " + url);
        // Since the recorder accepts every address, the result of platformOpenUrl depends on the
        // URL check alone.
        return true;
    }
    std::vector<std::string> calls;
};

std::string readAll(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlatformServicesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The bridge keeps a pointer to a member of this fixture, and the handlers capture the
        // fixture itself.
        platformSetServices(&services);
        platformSetLoginHandler([this] { events.push_back("logged in"); });
        platformSetLogoutHandler([this] { events.push_back("logged out"); });
        platformSetGameLoginHandler([this] { events.push_back("game login"); });
    }
    void TearDown() override
    {
        // Services and handlers are process-wide and refer to this fixture, so they are taken out
        // before it is destroyed.
        platformSetServices(nullptr);
        platformSetLoginHandler(nullptr);
        platformSetLogoutHandler(nullptr);
        platformSetGameLoginHandler(nullptr);
        Profile::purgeSharedProfile();
    }

    GameFolders folders;
    RecordingServices services;
    std::vector<std::string> events;
};

TEST_F(PlatformServicesTest, WrappersReachTheirPlatformFunctionsWithTheirArguments)
{
    openUrl("https://brennmar.test/news?id=3");
    // Of the two image names, the first one reaches the services.
    shareGame("Come and play", "share.png", "share_alt.png", "https://brennmar.test/");
    // The price 60 is paid as the amount 6. The extra text joins its parts with underscores, and
    // 123456789012 needs more than 32 bits, so a narrowed id would show up in the recorded line.
    platformPayOrder(platformPayAmount(60), "Gold chest", "",
                     platformPayExtraInformation("127.0.0.1", 9100, 123456789012LL, 7, "anna").c_str());
    // The argument is remembered as a flag that asks for a game login after the platform login; it
    // stays set until loginAfterPlatformLogin() runs the handler and clears it.
    startPlatformLogin(true);
    EXPECT_TRUE(isLoginAfterPlatformLogin());
    platformLogout();
    EXPECT_EQ(services.calls, (std::vector<std::string>{
                                  "open https://brennmar.test/news?id=3",
                                  "share Come and play share.png https://brennmar.test/",
                                  "pay 6 Gold chest [] 127.0.0.1_9100_123456789012_7_anna",
                                  "login",
                                  "logout",
                              }));
    EXPECT_FLOAT_EQ(platformPayAmount(60), 6.0f);

    // The results: the ids are stored, then the screens' handlers run; a failed logout counts too.
    platformOnLoginResult("member-1", "token-1");
    EXPECT_STREQ(Profile::sharedProfile()->getPlatformUserId()->getCString(), "member-1");
    EXPECT_STREQ(Profile::sharedProfile()->getPlatformToken()->getCString(), "token-1");
    loginAfterPlatformLogin();
    EXPECT_FALSE(isLoginAfterPlatformLogin());
    platformOnLogoutResult(5);
    EXPECT_EQ(events, (std::vector<std::string>{"logged in", "game login", "logged out"}));

    EXPECT_EQ(platformGetLoginType(), 20);
    EXPECT_EQ(platformGetNickname(), nullptr);
    EXPECT_EQ(platformOnResourcesLoaded(), 1);
}

TEST_F(PlatformServicesTest, OnlyHttpAndHttpsUrlsWithoutControlCharactersAreOpened)
{
    // The scheme is compared without regard to case. A space is refused just like a newline or
    // 0x7f, while characters such as "$(" pass, because the URL is handed on as data. An address
    // of over 3000 characters is still accepted.
    const std::pair<std::string, bool> cases[] = {
        {"http://brennmar.test", true},
        {"HTTPS://brennmar.test/a?b=1&c=$(id)", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://brennmar.test/", false},
        {"-h", false},
        // The browser answers an address without a host; nothing else runs.
        {"http://", true},
        {"https:///path", true},
        {"http://brennmar.test/\nrm", false},
        {"http://brennmar.test/a b", false},
        {"http://brennmar.test/\x7f", false},
        {"", false},
        {"http://brennmar.test/" + std::string(3000, 'a'), true},
    };
    for (const auto& [url, openable] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(platformIsOpenableUrl(url), openable);
        // The recorder is emptied each round, so the count below shows whether this URL alone got
        // through: a refused one must not reach the services.
        services.calls.clear();
        EXPECT_EQ(platformOpenUrl(url.c_str()), openable);
        EXPECT_EQ(services.calls.size(), openable ? 1u : 0u);
    }
}

TEST_F(PlatformServicesTest, TheSimulatedChannelLoginAnswersOnALaterFrameWithTheNamedAccount)
{
    // The queue is declared before the services built on it, so it is destroyed after them.
    MainThreadQueue queue;
    DesktopPlatformServices desktop(folders.home.path(), queue);
    platformSetServices(&desktop);
    {
        ScopedEnvironment account(DesktopPlatformServices::kAccountVariable, std::string("tester"));
        // The request only queues its answer: no handler has run when the call returns, and a
        // single drained task delivers the login.
        startPlatformLogin(false);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(queue.drain(), 1u);
    }
    ASSERT_EQ(events, (std::vector<std::string>{"logged in"}));
    // Copied into strings, because the next login replaces the ones the profile holds.
    const std::string member = Profile::sharedProfile()->getPlatformUserId()->getCString();
    const std::string token = Profile::sharedProfile()->getPlatformToken()->getCString();
    EXPECT_FALSE(member.empty());
    EXPECT_GE(token.size(), 32u);

    const std::string file = folders.home.file(DesktopPlatformServices::kAccountsFile);
    struct stat info = {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask removes the file type bits; 0600 leaves reading and writing to the owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The same account again: the same member, a fresh token. Without the variable: the default.
    {
        ScopedEnvironment account(DesktopPlatformServices::kAccountVariable, std::string("tester"));
        platformLogin();
        queue.drain();
    }
    EXPECT_EQ(Profile::sharedProfile()->getPlatformUserId()->getCString(), member);
    EXPECT_NE(Profile::sharedProfile()->getPlatformToken()->getCString(), token);
    {
        ScopedEnvironment account(DesktopPlatformServices::kAccountVariable, std::nullopt);
        platformLogin();
        queue.drain();
    }
    EXPECT_NE(Profile::sharedProfile()->getPlatformUserId()->getCString(), member);
    // The file keeps an account as its name, a space and the member id, which is how the same name
    // finds its member again.
    const std::string accounts = readAll(file);
    EXPECT_NE(accounts.find("tester " + member), std::string::npos);
    EXPECT_NE(accounts.find("default "), std::string::npos);

    // Logout answers code 0 later; a share answers later; a payment is recorded at once.
    events.clear();
    platformLogout();
    platformShare("t", "i.png", "https://brennmar.test/");
    platformPayOrder(6, "Gold chest", "", "x");
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(desktop.getOrders().size(), 1u);
    EXPECT_FLOAT_EQ(desktop.getOrders()[0].amount, 6);
    EXPECT_EQ(desktop.getOrders()[0].productName, "Gold chest");
    EXPECT_EQ(desktop.getShareCount(), 1u);
    // The two tasks are the answers to the logout and the share; the payment queues none. Only the
    // logout has a handler that adds to events.
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(events, (std::vector<std::string>{"logged out"}));
}

TEST_F(PlatformServicesTest, TheOpenerGetsTheUrlAsOneArgumentWithoutAShell)
{
    MainThreadQueue queue;
    DesktopPlatformServices desktop(folders.home.path(), queue);
    platformSetServices(&desktop);
    const std::string record = folders.home.file("opened.txt");
    // The script writes its argument count and its first argument, so "1" followed by the
    // unchanged URL proves that nothing was split or expanded.
    const std::string opener = folders.home.write("opener.sh", "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > '" + record + "'\n");
    ::chmod(opener.c_str(), 0700);
    desktop.setOpener(opener);
    // A shell would expand or split at the "&", "$(", ";" and backquotes, and the touch command
    // would then leave the file "pwned" behind.
    const std::string url = "https://brennmar.test/a?b=1&c=$(touch${IFS}" + folders.home.file("pwned") + ");d=`id`";
    EXPECT_TRUE(platformOpenUrl(url.c_str()));
    // The record is read straight after the call, so platformOpenUrl must not return before the
    // opener has finished.
    EXPECT_EQ(readAll(record), "1\n" + url + "\n");
    struct stat info = {};
    EXPECT_NE(::stat(folders.home.file("pwned").c_str(), &info), 0);

    desktop.setOpener(folders.home.file("no-such-opener"));
    // The URL is acceptable here; false comes from an opener that cannot be started.
    EXPECT_FALSE(platformOpenUrl("https://brennmar.test/"));
}

}  // namespace
