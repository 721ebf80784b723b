/*
 * Taps through the popups a player meets at start-up (welcome, saved accounts, server list, e-mail
 * login, news note) and checks what they send to a loopback game server and what they tell the
 * player. The fixture writes the server and account files into temporary folders and reloads the
 * shared caches from them, so a test saves its data before it opens a popup. A tap leads to a
 * request, the server answers with the scripted error, and the answer waits in the shared socket's
 * queue until a pump hands it on; tests therefore wait with runUntil() for a result. Code 40001 is
 * a registration and 40002 a login.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "core/textures/CCTextureCache.h"
#include "data/ServerInfo.h"
#include "data/ServerInfoCache.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/PlatformBridge.h"
#include "framework/PlatformParamCache.h"
#include "framework/Profile.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketEvent.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScrollView.h"
#include "game/data/SampleGameData.h"
#include "game/framework/net/SocketTestSupport.h"
#include "game/screens/main/MainScreenTestSupport.h"
#include "model/account/Account.h"
#include "model/Player.h"
#include "model/account/AccountCache.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/GameScreens.h"
#include "screens/start/AppNewFeaturePopupLayer.h"
#include "screens/start/LoginNewIDLayer.h"
#include "screens/start/SelectIDItemTableView.h"
#include "screens/start/SelectIDLayer.h"
#include "screens/start/SelectServerItemTableView.h"
#include "screens/start/SelectServerLayer.h"
#include "screens/start/WelcomePopupLayer.h"
#include "support/LoopbackServer.h"
#include "support/ScreenSnapshot.h"

namespace {

// Taken from the bounding box, so the anchor does not matter. The result is in the parent's
// coordinates and equals a screen position just as long as the popup itself stands at x 0.
float midX(CCNode* node)
{
    const CCRect box = node->boundingBox();
    return (box.getMinX() + box.getMaxX()) / 2;
}

// A start-like screen that logs when its popups say they are up.
class HearingMainLayer : public PlainMainLayer
{
public:
    // The log is held by reference and has to outlive the screen.
    explicit HearingMainLayer(StageLog& log) : m_log(log) {}
    static HearingMainLayer* createInScene(StageLog& log)
    {
        // The layer gets its scene before init(), the same order in which a later start screen is
        // built.
        auto* layer = new HearingMainLayer(log);
        MIMainLayer::createSceneWithLayer(layer);
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onPopupShown() override { m_log.push_back("popup shown"); }

private:
    StageLog& m_log;
};

// One account row as saveAccounts() writes it. The texts go into the XML without escaping, so they
// must not contain quotes, ampersands or angle brackets. A non-empty facebookId makes it a
// Facebook account, and serverId may name a server that is not in the list.
struct SavedAccount
{
    int id;
    int serverId;
    const char* username;
    const char* password;
    const char* facebookId;
};

// The start-up popups on a start-like screen (its popups take login replies and disconnects)
// with two game servers on the loopback server, which answers logins and registers with the
// scripted error.
class WelcomePopupLayerTest : public MainScreenTest
{
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // Noted so that TearDown can put it back. Type 0 is the login with the game's own
        // accounts, which most tests here need; the others set 12 or 20 before they open the
        // popup.
        m_loginType = Profile::sharedProfile()->getLoginType();
        Profile::sharedProfile()->setLoginType(0);
        server.setResponder([this](LoopbackServer& loop, const LoopbackServer::Frame& frame) {
            // The error is read when the reply is made, so a test can change the outcome between
            // two tries. Frames with other codes get no reply from here.
            if (frame.code == 40001 || frame.code == 40002) loop.errorReply(frame.serial, error.load());
        });
        // Both entries lead to the same port. Which server was chosen is therefore checked through
        // the selected server, not through the connection.
        writeServers("<server_info id=\"1\" name=\"North\" ip=\"127.0.0.1\" port=\"" + std::to_string(server.port()) +
                     "\" recommend_type=\"hot\"/><server_info id=\"2\" name=\"South\" ip=\"127.0.0.1\" port=\"" +
                     std::to_string(server.port()) + "\" recommend_type=\"new\"/>");
        registerWatchedGameScreens();
        screen = enterPlainScreen();
        // The first start screen reports both of these as suppressed too, which makes this plain
        // screen behave like it.
        screen->setReloginSuppressed(true);
        screen->setConcurrentLoginPromptSuppressed(true);
    }

    void TearDown() override
    {
        // The socket goes first, while the caches and the screen its events could reach are still
        // there.
        MISocket::resetShared();
        platformSetGameLoginHandler(nullptr);
        // The flag is static and lasts for the whole run; left set, it would keep the note from
        // showing in a test that expects it.
        WelcomePopupLayer::setNewFeatureShown(false);
        AccountCache::sharedAccountCache()->unload();
        ServerInfoCache::purgeSharedServerInfoCache();
        Profile::sharedProfile()->setLoginType(m_loginType);
        Profile::sharedProfile()->setPlatformUserId(nullptr);
        Profile::sharedProfile()->setPlatformToken(nullptr);
        MainScreenTest::TearDown();
    }

    // Takes just the server_info elements and wraps them in the root. An empty string thus gives a
    // well-formed list without servers.
    void writeServers(const std::string& servers)
    {
        folders.resources.write("server_list.xml", "<server_list>" + servers + "</server_list>");
        // The shared cache still holds the list of the previous call, so it is emptied before the
        // new file is read.
        ServerInfoCache::sharedServerInfoCache()->unload();
        ServerInfoCache::sharedServerInfoCache()->load();
    }

    // current is an account's id, not its place in the vector. Tests pass -1, which matches no
    // saved id, to start without a current account.
    void saveAccounts(const std::vector<SavedAccount>& accounts, int current)
    {
        std::string xml = "<accounts current_acount_id=\"" + std::to_string(current) + "\">";
        for (const SavedAccount& a : accounts) {
            xml += "<account id=\"" + std::to_string(a.id) + "\" server_id=\"" + std::to_string(a.serverId) +
                   "\" username=\"" + a.username + "\" password=\"" + a.password + "\" facebook_id=\"" +
                   a.facebookId + "\" is_game_rated=\"0\" is_game_shared=\"0\" feature_shown_tips=\"\"/>";
        }
        folders.home.write("data/brennmar/accounts.xml", xml + "</accounts>");
        AccountCache::sharedAccountCache()->unload();
        AccountCache::sharedAccountCache()->load();
    }

    std::string savedAccountsFile() const
    {
        // Saving goes on in the background, so a read without this wait could still see the
        // previous file.
        AccountCache::sharedAccountCache()->waitForSaves();
        // A missing file gives a text that contains no account name, so a check that a name is
        // absent would pass on it too. Pair such a check with one for a name that must be there.
        return TemporaryFolder::read(folders.writable() + "accounts.xml").value_or("<none>");
    }

    // The welcome popup as a later start screen opens it, its buttons slid in.
    WelcomePopupLayer* showWelcome()
    {
        auto* welcome = dynamic_cast<WelcomePopupLayer*>(ScreenSeams::createWelcomePopup());
        // An EXPECT, because a gtest ASSERT returns without a value and cannot stand in a function
        // that returns a pointer.
        EXPECT_NE(welcome, nullptr);
        screen->showPopup(welcome);
        // Waits for the buttons to reach their final places, as a tap is aimed at where a node
        // stands at that moment.
        untilLookedOver();
        return welcome;
    }

    // The saved accounts' list over the welcome popup, slid in; null when it did not come.
    SelectIDLayer* openAccountList()
    {
        screen->showPopup(SelectIDLayer::create());
        untilLookedOver();
        return popupOnScreen<SelectIDLayer>();
    }

    // Gives the first direct child of the screen that is a T, visible and not closing. Null can
    // therefore also mean that the popup exists but is hidden, as the account list is while the
    // server list is open.
    template <typename T>
    T* popupOnScreen()
    {
        CCArray* children = screen->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            auto* popup = dynamic_cast<T*>(children->objectAtIndex(i));
            if (popup != nullptr && popup->isVisible() && !popup->isClosing()) return popup;
        }
        return nullptr;
    }

    // Taps the middle of the node through the view (y down).
    void tapOn(CCNode* node)
    {
        const CCSize size = node->getContentSize();
        const CCPoint centre = node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        // World y runs upwards and view y downwards: on a view 640 high, a node centred at world y
        // 100 is tapped at 540.
        tap(centre.x, kHeight - centre.y);
    }

    // Frames (pumping the socket) until the condition holds, within the suite's patience.
    // Each pump moves the manual clock on: pumping only once the socket holds something keeps a
    // slow machine from running the connecting overlay's time-out out while an answer is on its way.
    bool runUntil(const std::function<bool()>& condition)
    {
        return eventually([&] {
            if (MISocket::sharedSocket()->getEventCount() > 0) pumpOnce();
            return condition();
        });
    }

    // The frames are copies in the order of server.frames(), so back() is the last one listed and
    // the result stays valid while more come in.
    std::vector<LoopbackServer::Frame> framesWith(int32_t code)
    {
        std::vector<LoopbackServer::Frame> found;
        for (const LoopbackServer::Frame& frame : server.frames()) {
            if (frame.code == code) found.push_back(frame);
        }
        return found;
    }

    // Searches the raw payload bytes. It proves that the text was sent, but not in which field.
    static bool carries(const LoopbackServer::Frame& frame, const std::string& text)
    {
        const std::string payload(frame.payload.begin(), frame.payload.end());
        return payload.find(text) != std::string::npos;
    }

    // The index is the place in the list and not the server's id: 0 is North with id 1, and 1 is
    // South with id 2.
    static ServerInfo* serverAt(unsigned int index)
    {
        return static_cast<ServerInfo*>(ServerInfoCache::sharedServerInfoCache()->getServers()->objectAtIndex(index));
    }

    LoopbackServer server;
    // Default answer to logins and registrations. It is atomic because tests store a new value
    // while the server's responder may be reading it.
    std::atomic<int> error{20010};
    PlainMainLayer* screen = nullptr;

private:
    // This value is what TearDown writes back if SetUp stopped before reading the real one.
    int m_loginType = 20;
};

TEST_F(WelcomePopupLayerTest, StartLogsTheCurrentAccountInAndShowsWhyALoginFails)
{
    saveAccounts({{1, 2, "alice@example.com", "secret1", ""}, {2, 1, "bob@example.com", "secret2", ""}}, 1);
    WelcomePopupLayer* welcome = showWelcome();
    // The current account has server id 2, so opening the popup selects South, at index 1.
    EXPECT_EQ(ServerInfoCache::sharedServerInfoCache()->getSelectedServer(), serverAt(1));
    ASSERT_NE(welcome->getUserNameButton(), nullptr);
    // With login type 0 the popup offers the user name button and no server box; the channel login
    // test finds the reverse.
    EXPECT_EQ(welcome->getServerItem(), nullptr);
    // The buttons have slid to the middle of the screen.
    EXPECT_NEAR(midX(welcome->getStartButton()), kWidth / 2.0f, 1.0f);
    writeScreenSnapshot("welcome");

    const struct
    {
        int error;
        const char* key;
    } cases[] = {{20010, "wrong_password"}, {20009, "account_not_exist"}, {20025, "account_blocked"}};
    // Logins expected so far. Each case must add exactly one, so the totals are 1, 2 and 3, and a
    // repeated or lost request shows up.
    size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Set before the tap, since the responder reads it as soon as the login arrives.
        error = c.error;
        tapOn(welcome->getStartButton());
        ASSERT_TRUE(runUntil([&] { return boxShows(-1, text(c.key)); }));
        const std::vector<LoopbackServer::Frame> logins = framesWith(40002);
        ASSERT_EQ(logins.size(), ++sent);
        EXPECT_TRUE(carries(logins.back(), "alice@example.com"));
        EXPECT_TRUE(carries(logins.back(), "secret1"));
        // A failed login drops the connection, so the next try starts on a new one.
        EXPECT_FALSE(MISocket::sharedSocket()->isConnected());
        // The old box is removed so that the next tap reaches the button and the next wait cannot
        // be met by an earlier answer.
        removeMessageBoxes(screen);
    }
    // The same button registers when no account is saved, so a registration sent here would mean
    // that the saved account was ignored.
    EXPECT_TRUE(framesWith(40001).empty());
    EXPECT_EQ(popupOnScreen<WelcomePopupLayer>(), welcome);
}

TEST_F(WelcomePopupLayerTest, TheButtonsSlideInOverHalfASecondFromTheFrameAfterTheirStartAndThePopupStaysPut)
{
    // Replaces the fixture's plain screen with one that logs. The feature tip hook below writes
    // into the same log, which keeps the order of the two notices.
    screen = enter(HearingMainLayer::createInScene(log));
    BrennmarPopupLayer::setFeatureTipHook(
        [this](int layerId) { log.push_back("tip " + std::to_string(layerId)); });
    auto* welcome = dynamic_cast<WelcomePopupLayer*>(ScreenSeams::createWelcomePopup());
    ASSERT_NE(welcome, nullptr);
    // The base's slide from below is its style, though its own animation takes the place of it.
    EXPECT_EQ(welcome->getAnimationStyle(), BrennmarPopupLayer::kSlideFromBelow);
    // Shown between frames, as the loading popup's timer or a reply shows it.
    screen->showPopup(welcome);
    ASSERT_NE(welcome->getStartButton(), nullptr);
    // Read before any frame has run, so this is where the slide begins.
    const float start = midX(welcome->getStartButton());
    // The first frame of a move discards its delta: the buttons stay where they start.
    tick();
    EXPECT_FLOAT_EQ(midX(welcome->getStartButton()), start);
    // Then 30 frames of 1/60 s; the popup itself never moves, so "start" ends where a player
    // taps it.
    float previous = start;
    // 29 of the 30 moving frames run in this loop. The tick after it completes 30/60 s, which is
    // the half second of the slide.
    for (int i = 0; i < 29; ++i) {
        tick();
        const float x = midX(welcome->getStartButton());
        // Strictly greater, so a frame in which the button stands still fails as well. The first
        // frame ran before the loop, so i = 0 is frame 2.
        EXPECT_GT(x, previous) << "frame " << i + 2;
        EXPECT_EQ(welcome->getPosition().x, 0.0f) << "frame " << i + 2;
        EXPECT_EQ(welcome->getPosition().y, 0.0f) << "frame " << i + 2;
        previous = x;
    }
    // After 29 of the 30 frames the button must still be over one point short of the middle; a
    // shorter slide would have arrived by now.
    EXPECT_LT(previous, kWidth / 2.0f - 1.0f);
    tick();
    EXPECT_NEAR(midX(welcome->getStartButton()), kWidth / 2.0f, 0.5f);
    // Half a second more, in which a late slide of the popup itself would show in its position.
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(welcome->getPosition().x, 0.0f);
    EXPECT_EQ(welcome->getPosition().y, 0.0f);
    // Without the base's end step the screen hears of no popup shown and no tip is looked up.
    EXPECT_EQ(log, StageLog{});

    // A child that pops in as the base does tells both once it is up.
    tapOn(welcome->getUserNameButton());
    untilLookedOver();
    ASSERT_NE(popupOnScreen<SelectIDLayer>(), nullptr);
    // Both the entries and their order count: the screen hears of the popup first, and the tip is
    // looked up after that.
    EXPECT_EQ(log, (StageLog{"popup shown", "tip " + std::to_string(SelectIDLayer::kTag)}));
}

TEST_F(WelcomePopupLayerTest, WithoutAnyAccountStartRegistersOnTheRecommendedServer)
{
    // No account has been saved in this test, so "start" has nobody to log in and registers
    // instead.
    WelcomePopupLayer* welcome = showWelcome();
    error = 20011;
    tapOn(welcome->getStartButton());
    // Any toast ends the wait, and its text is compared afterwards. A wrong message then fails
    // with both texts shown and not as a time-out.
    ASSERT_TRUE(runUntil([&] { return !toastText().empty(); }));
    EXPECT_EQ(toastText(), text("server_is_full"));
    ASSERT_EQ(framesWith(40001).size(), 1u);
    EXPECT_TRUE(framesWith(40002).empty());
    EXPECT_EQ(popupOnScreen<WelcomePopupLayer>(), welcome);
}

TEST_F(WelcomePopupLayerTest, AnAccountOfAServerNoLongerListedAndNoServerListConnectNowhere)
{
    // Server 7 has left the list: no server is selected, and "start" only says so.
    saveAccounts({{1, 7, "carol@example.com", "secret3", ""}}, 1);
    WelcomePopupLayer* welcome = showWelcome();
    EXPECT_EQ(ServerInfoCache::sharedServerInfoCache()->getSelectedServer(), nullptr);
    size_t before = server.frames().size();
    tapOn(welcome->getStartButton());
    // Nothing signals that a request was not sent, so a few pumps give one the time to appear
    // before the count is compared.
    for (int i = 0; i < 5; ++i) pumpOnce();
    EXPECT_TRUE(boxShows(-1, text("no_server_list")));
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_EQ(MISocket::sharedSocket()->isConnected(), false);
    removeMessageBoxes(screen);
    // Its row in the saved list names the account without a server.
    SelectIDLayer* list = openAccountList();
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> rows = textsBelow(list->getTable());
    // A row is the user name, a space and the server's name. Without a server the space remains at
    // the end, so the text must match with it.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "carol@example.com "), rows.end());
    // The list, the socket and the popup are cleared away before the second half, so its lookups
    // cannot find the first half's popup.
    list->removeFromParentAndCleanup(true);
    MISocket::resetShared();
    welcome->removeFromParentAndCleanup(true);

    // Without any server, "start" and the server box only say so.
    writeServers("");
    // The current account is cleared before the list is emptied, so at no step is an account
    // current that the list no longer holds. With both gone, "start" cannot take the saved account
    // path.
    AccountCache::sharedAccountCache()->setCurrentAccount(nullptr);
    AccountCache::sharedAccountCache()->getAccounts()->removeAllObjects();
    welcome = showWelcome();
    EXPECT_EQ(ServerInfoCache::sharedServerInfoCache()->getSelectedServer(), nullptr);
    before = server.frames().size();
    tapOn(welcome->getStartButton());
    for (int i = 0; i < 5; ++i) pumpOnce();
    EXPECT_TRUE(boxShows(-1, text("no_server_list")));
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_EQ(MISocket::sharedSocket()->isConnected(), false);
}

TEST_F(WelcomePopupLayerTest, AFacebookAccountOnlySelectsItsServerFromStartOrTheList)
{
    // Even with a saved name and password, nothing is sent: the sign-in is the platform's.
    saveAccounts({{1, 1, "dave@example.com", "secret4", "fb-1"}, {2, 2, "", "", "fb-2"}}, 1);
    WelcomePopupLayer* welcome = showWelcome();
    // Counts frames of every code, so the comparison at the end rules out any message to the game
    // server, not just logins.
    const size_t before = server.frames().size();
    tapOn(welcome->getStartButton());
    for (int i = 0; i < 5; ++i) pumpOnce();
    EXPECT_EQ(ServerInfoCache::sharedServerInfoCache()->getSelectedServer(), serverAt(0));

    SelectIDLayer* list = openAccountList();
    ASSERT_NE(list, nullptr);
    // Row 1 is the account with id 2, on South. Its selection moves from North to South, which
    // shows that the touch was taken although nothing is sent.
    tapOn(list->getTable()->cellAtIndex(1));
    for (int i = 0; i < 5; ++i) pumpOnce();
    EXPECT_EQ(ServerInfoCache::sharedServerInfoCache()->getSelectedServer(), serverAt(1));
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_TRUE(framesWith(40002).empty());
}

TEST_F(WelcomePopupLayerTest, TheListsButtonsComeInTheirOrderWithShadowedWhiteTexts)
{
    saveAccounts({{1, 1, "erin@example.com", "secret5", ""}}, 1);
    showWelcome();
    SelectIDLayer* list = openAccountList();
    ASSERT_NE(list, nullptr);
    // E-mail, Facebook, register: left to right and in the order they were made.
    std::vector<std::pair<int, float>> made;
    CCArray* children = list->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (auto* button = dynamic_cast<ButtonLabelTTF*>(child)) {
            const std::string word = button->getLabel()->getString();
            // Other labelled buttons of the list are passed over, so they cannot upset the count
            // of three below.
            if (word != text("login_by_email") && word != text("register")) continue;
            SCOPED_TRACE(word);
            const ccColor3B colour = button->getLabel()->getColor();
            // A colour part is at most 255, so the sum of 765 is reached just when all three are
            // full, which is white.
            EXPECT_EQ(colour.r + colour.g + colour.b, 3 * 255);
            EXPECT_NE(button->getLabel()->getShadowLabel(), nullptr);
            // Each entry pairs the button's expected rank with its left edge. E-mail is 0,
            // Facebook 1 and register 2.
            made.emplace_back(word == text("login_by_email") ? 0 : 2, child->boundingBox().origin.x);
        } else if (!nodesOf<MIMenuItemImage>(child).empty() && dynamic_cast<MIMenu*>(child) != nullptr &&
                   nodesOf<MIMenuItemImage>(child)[0]->getPositionY() <
                       0.2f * list->getContentSize().height) {
            // The Facebook button is a picture without a label, so it is recognised as a menu
            // whose image item stands in the lowest fifth of the list: below 128 on a list 640
            // high.
            made.emplace_back(1, nodesOf<MIMenuItemImage>(child)[0]->boundingBox().origin.x);
        }
    }
    ASSERT_EQ(made.size(), 3u);
    // The children are walked in the order they were added, so equal ranks and indexes prove the
    // order of making. The two comparisons after it prove the order on the screen.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(made[static_cast<size_t>(i)].first, i);
    EXPECT_LT(made[0].second, made[1].second);
    EXPECT_LT(made[1].second, made[2].second);
}

TEST_F(WelcomePopupLayerTest, ALostConnectionIsReported)
{
    WelcomePopupLayer* welcome = showWelcome();
    // The event is handed straight to the screen, so no real connection has to be made and
    // dropped. The true result means that it was handled.
    EXPECT_TRUE(screen->handleSocketEvent(MISocketEvent::kDisconnected, nullptr));
    EXPECT_TRUE(boxShows(-1, text("error_connection_abort")));
    EXPECT_EQ(popupOnScreen<WelcomePopupLayer>(), welcome);
}

TEST_F(WelcomePopupLayerTest, TheSavedAccountListMarksRowsRemovesAccountsAndSavesOnClose)
{
    saveAccounts({{1, 1, "erin@example.com", "secret5", ""}, {2, 2, "frank@example.com", "secret6", "fb-6"},
                  {3, 1, "grace@example.com", "secret7", ""}},
                 2);
    // The file names account 2 as current. Clearing it after loading leaves three saved accounts
    // of which none is current.
    AccountCache::sharedAccountCache()->setCurrentAccount(nullptr);
    WelcomePopupLayer* welcome = showWelcome();
    // Saved accounts but none current: "start" opens the list.
    tapOn(welcome->getStartButton());
    tick();
    untilLookedOver();
    SelectIDLayer* list = popupOnScreen<SelectIDLayer>();
    ASSERT_NE(list, nullptr);
    SelectIDItemTableView* table = list->getTable();
    ASSERT_NE(table, nullptr);
    // A comparison of pointers: the table works on the cache's own array and not on a copy, so an
    // account removed from the cache is gone from the table's data too.
    ASSERT_EQ(table->getData(), AccountCache::sharedAccountCache()->getAccounts());
    writeScreenSnapshot("saved_accounts");

    // Only the Facebook account's row carries the mark; no row is ticked.
    const std::vector<std::string> texts = textsBelow(table);
    // A row joins the user name and the name of the account's server: ids 1 and 3 show North, and
    // id 2 shows South.
    for (const char* row : {"erin@example.com North", "frank@example.com South", "grace@example.com North"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), row), texts.end()) << row;
    int marks = 0, ticks = 0;
    for (unsigned int i = 0; i < 3; ++i) {
        CCTableViewCell* cell = table->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        marks += cell->getChildByTag(SelectIDItemTableView::kFacebookTag) != nullptr ? 1 : 0;
        // The tick belongs to the current account, and none is current here, so the sum over the
        // three rows must stay 0.
        ticks += cell->getChildByTag(SelectIDItemTableView::kTickTag) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(ticks, 0);

    // "remove" on the Facebook row asks first; OK forgets the account and refills the rows,
    // which then carry no mark.
    auto* remove = dynamic_cast<ButtonLabelTTF*>(table->cellAtIndex(1)->getChildByTag(SelectIDItemTableView::kRemoveTag));
    ASSERT_NE(remove, nullptr);
    tapOn(remove->getMenuItem());
    // The box carries the list's own tag, which the answer below repeats so that the list knows
    // which question was answered.
    ASSERT_TRUE(boxShows(SelectIDLayer::kRemoveTag, "Remove the account frank@example.com from this device?"));
    removeMessageBoxes(screen);
    // Fetched before the answer, as the lookup by id finds nothing afterwards. The pointer is not
    // used again once the account has been removed.
    Account* frank = AccountCache::sharedAccountCache()->getAccount(2);
    // The box was taken away above without a tap, and its answer is delivered by hand: 1001 stands
    // for OK, and the account travels along as the box's data.
    EXPECT_TRUE(screen->handleMessageResult(1001, SelectIDLayer::kRemoveTag, frank));
    EXPECT_EQ(AccountCache::sharedAccountCache()->getAccounts()->count(), 2u);
    EXPECT_EQ(AccountCache::sharedAccountCache()->getAccount(2), nullptr);
    // Two rows are left. Row 1 carried the mark while it showed frank and now shows grace, so a
    // mark left over from before would be caught here.
    for (unsigned int i = 0; i < 2; ++i)
        EXPECT_EQ(table->cellAtIndex(i)->getChildByTag(SelectIDItemTableView::kFacebookTag), nullptr);
    // Nothing is written until the list is closed.
    EXPECT_NE(savedAccountsFile().find("frank@example.com"), std::string::npos);
    list->onCloseButtonClicked();
    EXPECT_EQ(savedAccountsFile().find("frank@example.com"), std::string::npos);
    // Shows that the file was really written with the remaining accounts; the check before it
    // would also pass on a missing file.
    EXPECT_NE(savedAccountsFile().find("grace@example.com"), std::string::npos);
}

// The texts of the start area keep their boxes and fonts: a saved account's label spans the row
// from after the marks' slots, and a welcome button's text is as large as any button's.
TEST_F(WelcomePopupLayerTest, StartAreaTextsKeepTheirBoxesAndFonts)
{
    // A start text far longer than its button holds on one line.
    std::string table = SampleBundle::sampleFile(StringResCache::kFile);
    // The sample string table is patched as text: everything from the end of this opening tag to
    // the next angle bracket is replaced.
    const std::string key = "name=\"start\">";
    const size_t at = table.find(key);
    ASSERT_NE(at, std::string::npos);
    // This local hides the text() helper for the rest of the test, which is why getString() is
    // used below.
    const size_t text = at + key.size();
    table.replace(text, table.find('<', text) - text, "Start the game with the saved account now");
    folders.resources.write(StringResCache::kFile, table);
    // The strings must be loaded again before the popup opens, because its buttons take their
    // texts when they are made.
    ASSERT_TRUE(StringResCache::sharedStringResCache()->load());

    saveAccounts({{1, 1, "erin@example.com", "secret5", "fb-5"}}, 1);
    WelcomePopupLayer* welcome = showWelcome();
    ButtonLabelTTF* start = welcome->getStartButton();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->getLabel(), nullptr);
    // The same button made afresh, off the screen.
    auto* spare = new CCNode();
    spare->init();
    spare->autorelease();
    // The button's rectangle is given in fractions of its parent, so the spare parent needs the
    // popup's size for the two buttons to come out alike.
    spare->setContentSize(welcome->getContentSize());
    const float b = imageWidthRatio("bg_button_1.png", 0.12f, welcome);
    ButtonLabelTTF* plain = ButtonLabelTTF::create("bg_button_1.png", "bg_button_1.png", getString("start"),
                                                   CCRect(0.5f, 0.3f, b, 0.12f), 0, spare, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    // Comparing with a fresh button instead of fixed numbers leaves the way a long text is fitted
    // open. Whether by font size or by scale, both must get the same.
    EXPECT_EQ(start->getLabel()->getFontSize(), plain->getLabel()->getFontSize());
    EXPECT_EQ(start->getLabel()->getScaleX(), plain->getLabel()->getScaleX());
    EXPECT_EQ(start->getLabel()->getScaleY(), plain->getLabel()->getScaleY());

    welcome->onUserNameButton(nullptr);
    untilLookedOver();
    SelectIDLayer* list = popupOnScreen<SelectIDLayer>();
    ASSERT_NE(list, nullptr);
    CCTableViewCell* row = list->getTable()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    auto* label = dynamic_cast<CCLabelTTF*>(row->getChildByTag(SelectIDItemTableView::kLabelTag));
    ASSERT_NE(label, nullptr);
    const CCSize size = row->getContentSize();
    // The widths of the two marks at 0.8 of the row's height, as fractions of the row's width.
    const float t = imageWidthRatio("tag_tick.png", 0.8f, row);
    const float f = imageWidthRatio("tag_facebook.png", 0.8f, row);
    const CCRect box = label->boundingBox();
    // The box is one row wide, so its left edge lies half a row before this centre, at 0.05 + t +
    // f. With t and f at 0.06 each, the centre is at 0.67 and the text starts at 0.17 of the row.
    EXPECT_NEAR((box.getMinX() + box.getMaxX()) / 2, (0.55f + t + f) * size.width, 1);
    EXPECT_NEAR(box.size.width, size.width, 1);
    EXPECT_NEAR((box.getMinY() + box.getMaxY()) / 2, 0.5f * size.height, 1);
    EXPECT_NEAR(box.size.height, size.height, 1);
    // On a row 50 high the font is 20, multiplied by the global scale.
    EXPECT_NEAR(label->getFontSize(), 0.4f * size.height * g_globalFontScale, 0.01f);
    // 0 is left alignment in cocos2d, so the text begins at the box's left edge, just after the
    // slots of the marks.
    EXPECT_EQ(label->getHorizontalAlignment(), 0);
}

// A login by name and password saves its account without a Facebook id: its row has no mark.
TEST_F(WelcomePopupLayerTest, AnAccountALoginAddedIsListedWithoutAFacebookMark)
{
    saveAccounts({{1, 1, "erin@example.com", "secret5", "fb-5"}}, 1);
    Player* player = Player::create();
    player->setUsername(CCString::create("ivan@example.com"));
    // findOrAddAccount() is given the server but not the player; it reads the name from the shared
    // player, which is therefore set for this one call and cleared after it.
    Player::setSharedPlayer(player);
    player->release();
    const bool found = AccountCache::sharedAccountCache()->findOrAddAccount(serverAt(0));
    Player::setSharedPlayer(nullptr);
    // False means that the name was not among the saved accounts and has been added, which is the
    // case this test needs.
    ASSERT_FALSE(found);
    showWelcome();
    SelectIDLayer* list = openAccountList();
    ASSERT_NE(list, nullptr);
    // The new account comes first, current.
    CCTableViewCell* row = list->getTable()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getChildByTag(SelectIDItemTableView::kFacebookTag), nullptr);
    EXPECT_NE(row->getChildByTag(SelectIDItemTableView::kTickTag), nullptr);
    auto* label = dynamic_cast<CCLabelTTF*>(row->getChildByTag(SelectIDItemTableView::kLabelTag));
    ASSERT_NE(label, nullptr);
    // rfind() with position 0 can match just at the beginning, so this asks whether the row starts
    // with the name. The server's name follows it.
    EXPECT_EQ(std::string(label->getString()).rfind("ivan@example.com ", 0), 0u);
    // The account saved earlier has moved down to row 1 and keeps its mark, so a missing mark on
    // row 0 is not simply a lost picture.
    EXPECT_NE(list->getTable()->cellAtIndex(1)->getChildByTag(SelectIDItemTableView::kFacebookTag), nullptr);
}

TEST_F(WelcomePopupLayerTest, RemovingTheCurrentAccountClearsIt)
{
    saveAccounts({{1, 1, "erin@example.com", "secret5", ""}}, 1);
    showWelcome();
    SelectIDLayer* list = openAccountList();
    ASSERT_NE(list, nullptr);
    // The tick confirms that the account about to be removed is the current one.
    EXPECT_NE(list->getTable()->cellAtIndex(0)->getChildByTag(SelectIDItemTableView::kTickTag), nullptr);
    Account* erin = AccountCache::sharedAccountCache()->getAccount(1);
    EXPECT_TRUE(screen->handleMessageResult(1001, SelectIDLayer::kRemoveTag, erin));
    // Removal must clear the current account as well as the list entry, or "start" would go on
    // with an account that is no longer saved.
    EXPECT_EQ(AccountCache::sharedAccountCache()->getCurrentAccount(), nullptr);
    EXPECT_EQ(AccountCache::sharedAccountCache()->getAccounts()->count(), 0u);
}

TEST_F(WelcomePopupLayerTest, ASavedAccountTouchedInTheListLogsIn)
{
    // No account is current, so the login below can come from the touched row alone.
    saveAccounts({{1, 1, "erin@example.com", "secret5", ""}, {3, 2, "grace@example.com", "secret7", ""}}, -1);
    showWelcome();
    SelectIDLayer* list = openAccountList();
    ASSERT_NE(list, nullptr);
    // Row 1 is the account with id 3: rows follow the order of the file, not the ids.
    tapOn(list->getTable()->cellAtIndex(1));
    // Waits for the request and not for its answer, since what was sent is all that is checked
    // here.
    ASSERT_TRUE(runUntil([&] { return framesWith(40002).size() == 1; }));
    EXPECT_TRUE(carries(framesWith(40002)[0], "grace@example.com"));
    EXPECT_TRUE(carries(framesWith(40002)[0], "secret7"));
}

TEST_F(WelcomePopupLayerTest, EmailLoginGoesThroughTheServerListAndChecksItsFields)
{
    saveAccounts({{1, 1, "erin@example.com", "secret5", ""}}, -1);
    showWelcome();
    SelectIDLayer* list = openAccountList();
    ASSERT_NE(list, nullptr);
    // The button's handler is called directly; the row in the server list is then touched with a
    // real tap.
    list->onLoginByEmail();
    untilLookedOver();
    SelectServerLayer* servers = popupOnScreen<SelectServerLayer>();
    ASSERT_NE(servers, nullptr);
    EXPECT_EQ(servers->getMode(), SelectServerLayer::kLoginByEmail);
    // The account list hides while the server list is open.
    EXPECT_FALSE(list->isVisible());
    tapOn(servers->getTable()->cellAtIndex(1));
    untilLookedOver();
    LoginNewIDLayer* login = popupOnScreen<LoginNewIDLayer>();
    ASSERT_NE(login, nullptr);
    // Row 1 of the server list is South, and the form has to keep that choice for the login it
    // sends.
    EXPECT_EQ(login->getServer(), serverAt(1));
    // The server list stays below.
    EXPECT_EQ(popupOnScreen<SelectServerLayer>(), servers);
    writeScreenSnapshot("email_login");

    const struct
    {
        const char* email;
        const char* password;
        const char* toast;
    } cases[] = {{"", "x", "input_id_empty"}, {"heidi@example.com", "", "input_password_empty"}};
    // Each case leaves one field empty. The toast is there as soon as onOkButton() returns, so no
    // frame has to run before it is read.
    for (const auto& c : cases) {
        login->getEmailBox()->setText(c.email);
        login->getPasswordBox()->setText(c.password);
        login->onOkButton();
        EXPECT_EQ(toastText(), text(c.toast));
    }
    EXPECT_TRUE(framesWith(40002).empty());
    // Blanks are sent as typed.
    login->getEmailBox()->setText(" heidi@example.com ");
    // Two blanks are not an empty password, so they pass the check that stopped the empty one
    // above.
    login->getPasswordBox()->setText("  ");
    login->onOkButton();
    ASSERT_TRUE(runUntil([&] { return boxShows(-1, text("wrong_password")); }));
    ASSERT_EQ(framesWith(40002).size(), 1u);
    // The searched text includes the blanks on both sides, so a trimmed name would not be found.
    EXPECT_TRUE(carries(framesWith(40002)[0], " heidi@example.com "));
    // After the refused login the form stays open, and the player can correct the fields.
    EXPECT_EQ(popupOnScreen<LoginNewIDLayer>(), login);
}

TEST_F(WelcomePopupLayerTest, RegisterFromTheListChoosesItsServer)
{
    saveAccounts({{1, 1, "erin@example.com", "secret5", ""}}, -1);
    showWelcome();
    openAccountList()->onRegister();
    untilLookedOver();
    SelectServerLayer* servers = popupOnScreen<SelectServerLayer>();
    ASSERT_NE(servers, nullptr);
    EXPECT_EQ(servers->getMode(), SelectServerLayer::kRegister);
    // Set before the touch, because choosing a server in this mode registers at once, without a
    // form in between.
    error = 20011;
    tapOn(servers->getTable()->cellAtIndex(0));
    ASSERT_TRUE(runUntil([&] { return toastText() == text("server_is_full"); }));
    EXPECT_EQ(framesWith(40001).size(), 1u);
}

TEST_F(WelcomePopupLayerTest, AChannelLoginChoosesItsServerFromTheList)
{
    // The type must be set before the popup is made, as it decides which controls the popup
    // builds.
    Profile::sharedProfile()->setLoginType(20);
    WelcomePopupLayer* welcome = showWelcome();
    EXPECT_EQ(welcome->getUserNameButton(), nullptr);
    ASSERT_NE(welcome->getServerItem(), nullptr);
    ServerInfo* recommended = ServerInfoCache::sharedServerInfoCache()->getSelectedServer();
    // Without a saved account the popup selects the recommended server. South, listed as "new", is
    // taken before North, listed as "hot".
    EXPECT_EQ(recommended, serverAt(1));
    EXPECT_EQ(std::string(welcome->getServerNameLabel()->getString()), "South");
    EXPECT_EQ(std::string(welcome->getRecommendLabel()->getString()), text("recommend"));

    tapOn(welcome->getServerItem());
    untilLookedOver();
    SelectServerLayer* servers = popupOnScreen<SelectServerLayer>();
    ASSERT_NE(servers, nullptr);
    EXPECT_EQ(servers->getMode(), SelectServerLayer::kPickForWelcome);
    const std::vector<std::string> rows = textsBelow(servers->getTable());
    for (const char* row : {"North", "South"}) EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
    writeScreenSnapshot("server_list");
    // Closed without a choice: the selection stays.
    servers->onCloseButton();
    untilLookedOver();
    // Compared with the pointer kept from before, so closing the list must leave the very same
    // server selected.
    EXPECT_EQ(ServerInfoCache::sharedServerInfoCache()->getSelectedServer(), recommended);

    tapOn(welcome->getServerItem());
    untilLookedOver();
    // Looked up again, because the pointer from the first opening belongs to a list that has been
    // closed.
    servers = popupOnScreen<SelectServerLayer>();
    ASSERT_NE(servers, nullptr);
    tapOn(servers->getTable()->cellAtIndex(0));
    untilLookedOver();
    EXPECT_EQ(ServerInfoCache::sharedServerInfoCache()->getSelectedServer(), serverAt(0));
    // The choice must reach the popup underneath: both its server name and its recommendation text
    // change from South's to North's.
    EXPECT_EQ(std::string(welcome->getServerNameLabel()->getString()), "North");
    EXPECT_EQ(std::string(welcome->getRecommendLabel()->getString()), text("hot"));
    EXPECT_EQ(popupOnScreen<SelectServerLayer>(), nullptr);

    // With the platform's id stored, "start" logs in on the chosen server at once.
    Profile::sharedProfile()->setPlatformUserId(CCString::create("member-1"));
    error = 20025;
    tapOn(welcome->getStartButton());
    ASSERT_TRUE(runUntil([&] { return boxShows(-1, text("account_blocked")); }));
    ASSERT_EQ(framesWith(40002).size(), 1u);
    // The login is identified by the platform's user id, which has to be found in the payload.
    EXPECT_TRUE(carries(framesWith(40002)[0], "member-1"));
}

// A server list without servers (the update may bring one) leaves nothing selected: the channel
// login after the platform's only says so, and connects nowhere.
TEST_F(WelcomePopupLayerTest, AChannelLoginWithoutAnyServerConnectsNowhere)
{
    Profile::sharedProfile()->setLoginType(20);
    // The platform's id is stored, so the missing server is the one thing left that can stop the
    // login.
    Profile::sharedProfile()->setPlatformUserId(CCString::create("member-1"));
    writeServers("");
    WelcomePopupLayer* welcome = showWelcome();
    EXPECT_EQ(ServerInfoCache::sharedServerInfoCache()->getSelectedServer(), nullptr);
    // Without a selected server the name label holds a request to choose one.
    EXPECT_EQ(std::string(welcome->getServerNameLabel()->getString()), text("select_server"));
    const size_t before = server.frames().size();
    tapOn(welcome->getStartButton());
    for (int i = 0; i < 5; ++i) pumpOnce();
    EXPECT_TRUE(boxShows(-1, text("no_server_list")));
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_FALSE(MISocket::sharedSocket()->isConnected());
}

TEST_F(WelcomePopupLayerTest, LoginTypeTwelveShowsTheQqAndWeixinButtonsInsteadOfStart)
{
    Profile::sharedProfile()->setLoginType(12);
    WelcomePopupLayer* welcome = showWelcome();
    // The start button still exists with this login type and is merely hidden, so getStartButton()
    // can be used without a null check.
    EXPECT_FALSE(welcome->getStartButton()->isVisible());
    EXPECT_TRUE(welcome->getQqButton()->isVisible());
    EXPECT_TRUE(welcome->getWeixinButton()->isVisible());
    EXPECT_LT(midX(welcome->getQqButton()), kWidth / 2.0f);
    EXPECT_GT(midX(welcome->getWeixinButton()), kWidth / 2.0f);
}

TEST_F(WelcomePopupLayerTest, TheNewFeatureNoteComesOnceARunAndOnlyOverASavedAccount)
{
    // A note longer than its view, so that where it starts shows.
    std::string note;
    // A line feed written as a character reference survives in an XML attribute; a plain line
    // break would be read as a space and the note would lose its lines.
    for (int i = 1; i <= 14; ++i) note += "Line " + std::to_string(i) + " of what is new.&#10;";
    folders.resources.write(
        "platform_params.xml",
        "<platform_params><platform_param login_type=\"0\" platform=\"ios\" forum_url=\"f\""
        " rate_url=\"r\" share_url=\"s\" download_url=\"d\" share_image_name=\"i.png\""
        " share_image_url=\"iu\" pay_url=\"p\" new_feature=\"" +
            note + "\" contact_ways=\"c\" is_ad_available=\"0\" version_code=\"2\"/></platform_params>");
    // A local object, so its destructor drops the test's parameters on every way out, including a
    // failed ASSERT that returns early.
    struct ForgetParams
    {
        ~ForgetParams() { PlatformParamCache::purgeSharedCache(); }
    } forget;
    PlatformParamCache::sharedCache()->unload();
    ASSERT_EQ(PlatformParamCache::sharedCache()->load(), 1);

    // A player without a saved account is not told.
    WelcomePopupLayer* first = showWelcome();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(popupOnScreen<AppNewFeaturePopupLayer>(), nullptr);
    // The popup without an account must leave the flag alone, or the note would be used up before
    // a player with an account could see it.
    EXPECT_FALSE(WelcomePopupLayer::isNewFeatureShown());
    // Removed so that the popup opened next is the only welcome on the screen.
    first->removeFromParentAndCleanup(true);

    saveAccounts({{1, 1, "alice", "secret", ""}}, 1);
    showWelcome();
    auto* note1 = popupOnScreen<AppNewFeaturePopupLayer>();
    ASSERT_NE(note1, nullptr);
    const CCSize size = note1->getContentSize();
    // The width of the background picture at 0.75 of the popup's height, as a fraction of the
    // popup's width. The view takes 0.7 of that.
    const float a = imageWidthRatio("bg_popup_11.png", 0.75f, note1);
    std::vector<MIScrollView*> views = nodesOf<MIScrollView>(note1);
    ASSERT_EQ(views.size(), 1u);
    MIScrollView* view = views[0];
    EXPECT_NEAR(view->getViewSize().width, 0.7f * a * size.width, 1.0f);
    EXPECT_NEAR(view->getViewSize().height, 0.495f * size.height, 1.0f);
    auto* noteLabel = dynamic_cast<MILabelTTF*>(view->getContainer());
    ASSERT_NE(noteLabel, nullptr);
    EXPECT_EQ(noteLabel->getColor().r, 254);
    EXPECT_EQ(noteLabel->getColor().g, 237);
    EXPECT_EQ(noteLabel->getColor().b, 203);
    EXPECT_EQ(static_cast<int>(noteLabel->getHorizontalAlignment()), 0);
    EXPECT_EQ(static_cast<int>(noteLabel->getVerticalAlignment()), 0);
    // On a popup 640 high this is 24. The global font scale has no part in the expected value
    // here.
    EXPECT_FLOAT_EQ(noteLabel->getFontSize(), 0.0375f * size.height);
    // Taller than the view, it starts at the view's top.
    ASSERT_GT(noteLabel->getContentSize().height, view->getViewSize().height);
    // The container's offset is that of its bottom edge. A label 500 high in a view 300 high must
    // stand at -200, since -200 + 500 = 300 puts its top at the view's top.
    EXPECT_NEAR(view->getContentOffset().y + noteLabel->getContentSize().height, view->getViewSize().height,
                0.5f);

    std::vector<ButtonLabelTTF*> buttons = nodesOf<ButtonLabelTTF>(note1);
    // There is a single labelled button, so closing the note by it is the way tested here.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(std::string(buttons[0]->getLabel()->getString()), text("i_known"));
    tapOn(buttons[0]);
    untilLookedOver();
    EXPECT_EQ(popupOnScreen<AppNewFeaturePopupLayer>(), nullptr);

    // A later start screen of the same run says nothing again.
    showWelcome();
    // The account is still saved and current, so the flag set by the first note is what keeps the
    // second one away.
    EXPECT_EQ(popupOnScreen<AppNewFeaturePopupLayer>(), nullptr);
}

}  // namespace
