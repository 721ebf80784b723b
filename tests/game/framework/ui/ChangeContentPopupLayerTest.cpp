/*
 * Drives the dialog for changing a name, description or recruit type in both directions. Going
 * out, onOk() checks the typed text, the request hook builds a FakeRequest and the SendingMI
 * facade records it as a string instead of sending it. Coming in, a reply passed to
 * handleNetworkResult() may show a toast, ask for a purchase or close the dialog. The fixture
 * supplies the hooks, game data and string table these paths use, so they must be in place before
 * open() creates a dialog.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/SourceTree.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/BrennmarMI.h"
#include "framework/FrameworkHooks.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ChangeContentPopupLayer.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/ToastSprite.h"
#include "game/framework/ui/WidgetStageTest.h"

namespace {

// A request as the protocol layer would make it, remembering what it was made with.
class FakeRequest : public MIProtocol
{
public:
    // The parameter text is moved into the member of the same name. Replies are built from this
    // class too, with placeholder values here and their code, result and error set afterwards.
    FakeRequest(int kind, std::string text, int64_t value)
        : MIProtocol(kRequest), changeKind(kind), text(std::move(text)), value(value)
    {
    }
    int changeKind;
    std::string text;
    int64_t value;
};

// Keeps what the dialog sends instead of sending it.
class SendingMI : public BrennmarMI
{
public:
    void sendProtocol(MIProtocol* protocol, bool showConnecting) override
    {
        // The cast is unchecked, so whatever is sent through this facade has to come from the
        // fixture's request hook, which makes nothing but FakeRequest objects.
        auto* request = static_cast<FakeRequest*>(protocol);
        // A nickname request reads "2500000 Anna 0". The suffix appears only when showConnecting
        // is false, so a plain match also proves that the connecting display was asked for.
        sent.push_back(std::to_string(request->changeKind) + " " + request->text + " " +
                       std::to_string(request->value) + (showConnecting ? "" : " quietly"));
        // Drops the reference the request was created with. It has to come after the fields are
        // read, since the object may be gone afterwards.
        protocol->release();
    }
    std::vector<std::string> sent;
};

// Returns the whole file as a string. A file that cannot be opened gives an empty string and no
// error here.
std::string sampleFile(const char* name)
{
    std::ifstream in(SourceTree::sampleResources() + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ChangeContentPopupLayerTest : public WidgetStageTest
{
protected:
    void SetUp() override
    {
        WidgetStageTest::SetUp();
        // The base fixture's shared instance is cleared before the recording one takes its place.
        // The pointer is kept so that tests can read what was sent.
        MI::purgeSharedMI();
        facade = new SendingMI();
        MI::setSharedMI(facade);
        using namespace fixtures;
        // No test in this file looks at pixels, so one grey square serves for all these images.
        for (const char* image : {"bg_popup_2.png", "bg_button_7.png", "bg_text_8.png", "bg_empty.png", "tag_gold.png",
                                  "tag_plus.png", "res_gold.png", "button_close.png"}) {
            folders.resources.write(image, pngBytes(40, 40, solid(40, 40, {90, 90, 90, 255}), true));
        }
        // Both files have to be in the resource folder before the load() calls below. The expected
        // limits and toast texts depend on them.
        folders.resources.write("gamedata.xml", sampleFile("gamedata.xml"));
        folders.resources.write("stringsRes.xml", sampleFile("stringsRes.xml"));
        ASSERT_EQ(GameData::sharedGameData()->load(), 1);
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        // The limits are fetched from GameData at each call instead of being copied once, so the
        // loaded data has to stay available while dialogs are in use.
        FrameworkHooks::setNameLimits([] {
            GameData* data = GameData::sharedGameData();
            return FrameworkHooks::NameLimits{data->getAllianceNameLengthMax(), data->getNicknameLengthMin(),
                                              data->getNicknameLengthMax()};
        });
        // The hooks are matched by position: banned-word test, masking, random name, request
        // factory, ownership of a recruit-type reply, purchase prompt. Some capture this fixture,
        // which is why TearDown() has to clear them.
        ChangeContentPopupLayer::setHooks({
            [](const std::string& text) { return text.find("evil") != std::string::npos; },
            [](const std::string& text) {
                std::string masked = text;
                // Searching resumes at the replaced spot. The loop ends because the stars contain
                // no "evil" and keep the length: "evil evil" becomes "**** ****" in two rounds.
                for (size_t at = masked.find("evil"); at != std::string::npos; at = masked.find("evil", at))
                    masked.replace(at, 4, "****");
                return masked;
            },
            [] { return std::string("Random Rider"); },
            [](int kind, CCObject*, const std::string& text, int64_t value) -> MIProtocol* {
                return new FakeRequest(kind, text, value);
            },
            [this](MIProtocol* reply) { return ownRecruitType && reply != nullptr; },
            [this](int property) { prompts.push_back(property); },
        });
        // The price line reads a player who holds nothing, as the game's layers register it.
        CostSprite::setSource({[](int32_t) -> int64_t { return 0; }, [](int32_t) { return std::string("res_gold.png"); },
                               [](int32_t) {}});
    }
    // The hooks go before the data singletons and the stage, so nothing registered by this test
    // can reach the fixture once it is destroyed.
    void TearDown() override
    {
        CostSprite::setSource({});
        ChangeContentPopupLayer::setHooks({});
        StringResCache::purgeSharedStringResCache();
        GameData::purgeSharedGameData();
        WidgetStageTest::TearDown();
    }

    // Shows the dialog and runs thirty frames so that any opening animation has time to pass. The
    // returned pointer is not retained: it is good only while the dialog stays on the layer.
    ChangeContentPopupLayer* open(int kind, const char* initial, int maxLength, bool multiLine = false,
                                  int costProperty = -1, int64_t cost = 0)
    {
        ChangeContentPopupLayer* popup = ChangeContentPopupLayer::create(costProperty, cost, "Rename", initial, maxLength,
                                                                         multiLine, kind, nullptr, 0);
        mainLayer->showPopup(popup);
        for (int i = 0; i < 30; ++i) tick();
        return popup;
    }

    CCNode* scene() { return mainLayer->getParent(); }
    // The toast's text, or "" without one; the toast is taken away.
    std::string takeToast()
    {
        // Toasts hang on the scene, the main layer's parent, and not on the dialog itself.
        CCNode* toast = scene()->getChildByTag(ToastSprite::kTag);
        if (toast == nullptr) return "";
        MILabelTTF* label = onlyChildOf<MILabelTTF>(toast);
        // The text is copied into a std::string before the toast goes, because the label's
        // characters need not outlive it. "?" marks a toast without a single label, so it cannot
        // be mistaken for no toast.
        std::string text = label != nullptr ? label->getString() : "?";
        toast->removeFromParentAndCleanup(true);
        return text;
    }

    SendingMI* facade = nullptr;
    std::vector<int> prompts;
    // Read by the ownership hook at each call, so a test can flip it after SetUp().
    bool ownRecruitType = true;
};

TEST_F(ChangeContentPopupLayerTest, AnAllianceNameIsCheckedInOrderBeforeItIsSent)
{
    ChangeContentPopupLayer* popup = open(ChangeContentPopupLayer::kAllianceName, "Old Name", 16);
    ASSERT_NE(popup->getEditBox(), nullptr);
    EXPECT_EQ(popup->getInputText(), "Old Name");
    std::string sixteenWide;
    // One character of three UTF-8 bytes, sixteen times: 48 bytes but 16 characters. It is
    // accepted below, which shows that the limit counts characters.
    for (int i = 0; i < 16; ++i) sixteenWide += "\xE5\x9F\x8E";
    struct Case
    {
        std::string text;
        const char* toast;
        bool sent;
    };
    // All cases run on one dialog opened with "Old Name". Empty and unchanged text are dropped
    // without a toast or a request. "Seventeen letters" is 17 characters with its space, one over
    // the limit, while "evil guild" has 10 and so gets as far as the word check.
    const Case cases[] = {
        {"", "", false},
        {"Bad\tName", "The text contains characters that cannot be used.", false},
        {"Emoji \xF0\x9F\x98\x80", "The text contains characters that cannot be used.", false},
        {"Seventeen letters", "The alliance name can be at most 16 characters.", false},
        // Too long is told before a banned word, a banned word before sending.
        {"evil evil evil evil", "The alliance name can be at most 16 characters.", false},
        {"evil guild", "The text contains a word that is not allowed.", false},
        {"Old Name", "", false},
        {sixteenWide, "", true},
        {"New Name", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        facade->sent.clear();
        popup->setInputText(c.text.c_str());
        popup->onOk();
        EXPECT_EQ(takeToast(), c.toast);
        // This has to be an ASSERT, since the next check reads sent[0].
        ASSERT_EQ(facade->sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(facade->sent[0], "2000101 " + c.text + " 0");
        }
    }
    // Refused input stays as typed, the dialog open.
    EXPECT_EQ(popup->getParent(), mainLayer);
}

TEST_F(ChangeContentPopupLayerTest, NicknamesDescriptionsAndRecruitTypesSendTheirRequests)
{
    ChangeContentPopupLayer* nickname = open(ChangeContentPopupLayer::kNickname, "Anna", 12, false, 800000, 200);
    // "Anna" is the initial text and is still sent, unlike an unchanged alliance name. The price
    // of 200 does not appear in the request, whose value stays 0.
    nickname->onOk();
    EXPECT_EQ(facade->sent, (std::vector<std::string>{"2500000 Anna 0"}));
    nickname->setInputText("evil Anna");
    nickname->onOk();
    EXPECT_EQ(takeToast(), "The text contains a word that is not allowed.");
    EXPECT_EQ(facade->sent.size(), 1u);
    nickname->onRandom();
    EXPECT_EQ(nickname->getInputText(), "Random Rider");
    nickname->removeFromParentAndCleanup(true);

    facade->sent.clear();
    ChangeContentPopupLayer* description = open(ChangeContentPopupLayer::kAllianceDescription, "Hello", 100, true);
    ASSERT_NE(description->getEditBoxMultiLine(), nullptr);
    EXPECT_EQ(description->getInputText(), "Hello");
    // A description with a banned word is masked and sent, where a name or nickname would be
    // refused with a toast.
    description->setInputText("We are not evil");
    description->onOk();
    EXPECT_EQ(facade->sent, (std::vector<std::string>{"1600100 We are not **** 0"}));
    description->removeFromParentAndCleanup(true);

    // The value is the number at the start of the text: "12ab" gives 12. Without leading digits,
    // or with a number too large to hold, it falls back to 1. The text goes out as it was set,
    // even beyond the length of 3 given to the dialog.
    const std::pair<const char*, const char*> recruit[] = {
        {"abc", "2000102 abc 1"},
        {"7", "2000102 7 7"},
        {"12ab", "2000102 12ab 12"},
        {"99999999999999999999", "2000102 99999999999999999999 1"}};
    for (const auto& [text, sent] : recruit) {
        facade->sent.clear();
        ChangeContentPopupLayer* popup = open(ChangeContentPopupLayer::kAllianceRecruitType, "0", 3);
        popup->setInputText(text);
        popup->onOk();
        EXPECT_EQ(facade->sent, (std::vector<std::string>{sent})) << text;
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(ChangeContentPopupLayerTest, RepliesAreToldInToastsAndSuccessClosesTheDialog)
{
    struct Case
    {
        // An error of 0 stands for success. The flag consumed is what handleNetworkResult()
        // returns, prompt says whether a purchase is offered, and closed whether the dialog leaves
        // the layer.
        int code, error;
        const char* toast;
        bool consumed, prompt, closed;
    };
    // The dialog is an alliance-name one in each case, so the reply's code picks the reaction, not
    // the dialog's kind. Error 20011 is silent under 40308, gives the description limit under
    // 40316 and the nickname range under 40009. Replies with 40009 are handled yet reported as not
    // consumed, and 40001 is ignored altogether.
    const Case cases[] = {
        {40308, 20009, "You are not in an alliance.", true, false, false},
        {40308, 20025, "You do not have the right to do that.", true, false, false},
        {40308, 20013, "", true, true, false},
        {40308, 20008, "That name is already taken.", true, false, false},
        {40308, 20011, "", true, false, false},
        {40316, 20011, "The description can be at most 16 characters.", true, false, false},
        {40316, 20013, "", true, false, false},
        {40310, 20025, "You do not have the right to do that.", true, false, false},
        {40009, 20025, "That cannot be done right now.", false, false, false},
        {40009, 20013, "", false, true, false},
        {40009, 20011, "A nickname has 2 to 12 characters.", false, false, false},
        {40009, 0, "Changed.", false, false, true},
        {40308, 0, "Changed.", true, false, true},
        {40001, 0, "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " error " << c.error);
        prompts.clear();
        ChangeContentPopupLayer* popup = open(ChangeContentPopupLayer::kAllianceName, "Old", 16, false, 800000, 500);
        auto* reply = new FakeRequest(0, "", 0);
        reply->setCode(c.code);
        reply->setResult(c.error == 0 ? 0 : 1);
        reply->setErrorCode(c.error);
        EXPECT_EQ(popup->handleNetworkResult(reply), c.consumed);
        reply->release();
        EXPECT_EQ(takeToast(), c.toast);
        // The prompt receives the cost property the dialog was opened with, 800000.
        EXPECT_EQ(prompts, c.prompt ? std::vector<int>{800000} : std::vector<int>{});
        // A successful reply lets the layer drop the dialog during the next frames. The extra
        // reference keeps it alive for the getParent() checks and is given back at the end of the
        // case.
        popup->retain();
        for (int i = 0; i < 60; ++i) tick();
        EXPECT_EQ(popup->getParent() == nullptr, c.closed);
        if (popup->getParent() != nullptr) popup->removeFromParentAndCleanup(true);
        popup->release();
    }

    // A recruit-type reply to another request is left to others.
    ownRecruitType = false;
    ChangeContentPopupLayer* popup = open(ChangeContentPopupLayer::kAllianceRecruitType, "0", 3);
    auto* reply = new FakeRequest(0, "", 0);
    // The same code was consumed in the table above, where the ownership hook answered true.
    reply->setCode(40310);
    EXPECT_FALSE(popup->handleNetworkResult(reply));
    reply->release();
}

}  // namespace
