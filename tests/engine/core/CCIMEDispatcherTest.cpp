/*
 * Drives the shared CCIMEDispatcher and checks which delegates it calls and in what order. The
 * fixture's two receivers append the calls they get to one common log, and tests read and empty
 * that log through take(). Inserted text and deletions go to the delegate that currently holds the
 * keyboard, while keyboard movements go to every registered delegate. Receivers are never
 * registered by hand for this: constructing one is enough, and destroying one takes it out again,
 * which keeps the tests apart although the dispatcher outlives them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine.h"

namespace {

using Log = std::vector<std::string>;

// Answers the two permission questions from public flags without logging them, so a refused attach
// or detach shows up as an empty log.
class TextReceiver : public CCIMEDelegate
{
public:
    TextReceiver(const char* name, Log& log) : m_name(name), m_log(log) {}

    bool canAttachWithIME() override { return canAttach; }
    void didAttachWithIME() override { record("didAttach"); }
    bool canDetachWithIME() override { return canDetach; }
    void didDetachWithIME() override { record("didDetach"); }
    void insertText(const char* text, int length) override { record("insert:" + std::string(text, length)); }
    void deleteBackward() override { record("deleteBackward"); }
    void keyboardWillShow(CCKeyboardNotificationInfo& info) override
    {
        // The height is cut to an integer to keep log entries exact: 162 gives "willShow162", and
        // a default info gives "willShow0".
        record("willShow" + std::to_string(static_cast<int>(info.end.size.height)));
        // Runs after the entry is logged, so the hook may destroy another receiver without
        // disturbing this one's record.
        if (onWillShow) onWillShow();
    }
    void keyboardDidShow(CCKeyboardNotificationInfo&) override { record("didShow"); }
    void keyboardWillHide(CCKeyboardNotificationInfo&) override { record("willHide"); }
    void keyboardDidHide(CCKeyboardNotificationInfo&) override { record("didHide"); }

    bool canAttach = true;
    bool canDetach = true;
    std::function<void()> onWillShow;

private:
    void record(const std::string& what) { m_log.push_back(m_name + "." + what); }

    std::string m_name;
    Log& m_log;
};

// Keeps every default implementation.
class PlainReceiver : public CCIMEDelegate
{
};

class CCIMEDispatcherTest : public testing::Test
{
protected:
    // Swapping leaves the log empty, so each expectation covers only what happened since the
    // previous take().
    Log take()
    {
        Log taken;
        taken.swap(log);
        return taken;
    }

    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    // Must stay above the receivers: they hold a reference to it, and members are destroyed in
    // reverse order. The order of a and b matters too, since it sets their registration order.
    Log log;
    TextReceiver a{"A", log};
    TextReceiver b{"B", log};
};

TEST_F(CCIMEDispatcherTest, TextGoesOnlyToTheDelegateWithTheKeyboard)
{
    ime->dispatchInsertText("lost", 4);
    ime->dispatchDeleteBackward();
    EXPECT_TRUE(take().empty());

    ASSERT_TRUE(b.attachWithIME());
    // The length counts bytes, not letters: "é" takes two in UTF-8, so five letters need 6.
    ime->dispatchInsertText("héllo", 6);
    ime->dispatchDeleteBackward();
    EXPECT_EQ(take(), (Log{"B.didAttach", "B.insert:héllo", "B.deleteBackward"}));
}

TEST_F(CCIMEDispatcherTest, EmptyOrMissingTextIsDropped)
{
    ASSERT_TRUE(a.attachWithIME());
    take();
    ime->dispatchInsertText("x", 0);
    ime->dispatchInsertText("x", -1);
    ime->dispatchInsertText(nullptr, 3);
    EXPECT_TRUE(take().empty());
}

TEST_F(CCIMEDispatcherTest, SwitchingTheKeyboardNeedsBothToAgree)
{
    ASSERT_TRUE(a.attachWithIME());
    take();

    // Each side refuses once while the other is willing. Neither attempt may leave a half-made
    // switch: no callback is logged and A still receives text.
    a.canDetach = false;
    EXPECT_FALSE(b.attachWithIME());
    a.canDetach = true;
    b.canAttach = false;
    EXPECT_FALSE(b.attachWithIME());
    EXPECT_TRUE(take().empty());
    ime->dispatchInsertText("a", 1);
    EXPECT_EQ(take(), (Log{"A.insert:a"}));

    b.canAttach = true;
    EXPECT_TRUE(b.attachWithIME());
    EXPECT_EQ(take(), (Log{"A.didDetach", "B.didAttach"}));

    // The current delegate attaching again detaches and re-attaches itself.
    EXPECT_TRUE(b.attachWithIME());
    EXPECT_EQ(take(), (Log{"B.didDetach", "B.didAttach"}));
}

TEST_F(CCIMEDispatcherTest, AttachingWithoutACurrentDelegateAsksOnlyTheNewOne)
{
    b.canAttach = false;
    EXPECT_FALSE(b.attachWithIME());
    EXPECT_FALSE(ime->attachDelegateWithIME(nullptr));
    PlainReceiver plain;
    // The default delegate refuses the keyboard even when nobody holds it.
    EXPECT_FALSE(plain.attachWithIME());
    EXPECT_TRUE(take().empty());
}

TEST_F(CCIMEDispatcherTest, DetachNeedsTheCurrentDelegateToAgree)
{
    EXPECT_FALSE(a.detachWithIME());
    ASSERT_TRUE(a.attachWithIME());
    take();
    // Only the holder can detach; B's request fails and leaves A attached.
    EXPECT_FALSE(b.detachWithIME());

    a.canDetach = false;
    EXPECT_FALSE(a.detachWithIME());
    a.canDetach = true;
    EXPECT_TRUE(a.detachWithIME());
    EXPECT_EQ(take(), (Log{"A.didDetach"}));
    ime->dispatchInsertText("a", 1);
    EXPECT_TRUE(take().empty());
}

TEST_F(CCIMEDispatcherTest, RemovingTheCurrentDelegateClearsItSilently)
{
    ASSERT_TRUE(a.attachWithIME());
    take();
    // Unlike a detach, removal logs no didDetach, yet text no longer reaches A.
    ime->removeDelegate(&a);
    ime->dispatchInsertText("a", 1);
    EXPECT_TRUE(take().empty());

    // An unregistered delegate cannot take the keyboard; the new one is not blocked by the old.
    EXPECT_FALSE(a.attachWithIME());
    // If A were still current, this refusal would block B, as in the switching test.
    a.canDetach = false;
    EXPECT_TRUE(b.attachWithIME());
    EXPECT_EQ(take(), (Log{"B.didAttach"}));

    // A destroyed delegate is gone the same way.
    auto* c = new TextReceiver("C", log);
    c->canDetach = true;
    b.canDetach = true;
    ASSERT_TRUE(c->attachWithIME());
    delete c;
    take();
    ime->dispatchDeleteBackward();
    EXPECT_TRUE(take().empty());
}

TEST_F(CCIMEDispatcherTest, KeyboardMovesReachEveryDelegateInOrder)
{
    // B holds the keyboard, yet A still comes first below: movements follow registration order,
    // not attachment.
    ASSERT_TRUE(b.attachWithIME());
    take();
    CCKeyboardNotificationInfo info;
    info.end = CCRect(0, 0, 480, 162);
    ime->dispatchKeyboardWillShow(info);
    ime->dispatchKeyboardDidShow(info);
    ime->dispatchKeyboardWillHide(info);
    ime->dispatchKeyboardDidHide(info);
    EXPECT_EQ(take(), (Log{"A.willShow162", "B.willShow162", "A.didShow", "B.didShow", "A.willHide",
                           "B.willHide", "A.didHide", "B.didHide"}));
}

TEST_F(CCIMEDispatcherTest, DelegateDestroyedDuringAKeyboardMoveIsNotCalled)
{
    auto* doomed = new TextReceiver("D", log);
    // A is called first and deletes D, which registered last, while the dispatch is still running.
    // The dispatcher must skip D without touching it and still reach B.
    a.onWillShow = [&] {
        delete doomed;
        doomed = nullptr;
    };
    CCKeyboardNotificationInfo info;
    ime->dispatchKeyboardWillShow(info);
    EXPECT_EQ(take(), (Log{"A.willShow0", "B.willShow0"}));
}

TEST_F(CCIMEDispatcherTest, DelegateIsRegisteredOnceForItsLifetime)
{
    // A registered itself when constructed, so a second entry would show as a repeated
    // "A.didHide".
    ime->addDelegate(&a);
    ime->addDelegate(nullptr);
    CCKeyboardNotificationInfo info;
    ime->dispatchKeyboardDidHide(info);
    EXPECT_EQ(take(), (Log{"A.didHide", "B.didHide"}));
}

}  // namespace
