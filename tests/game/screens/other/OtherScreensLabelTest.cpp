/*
 * Opens five screens in turn and compares one label on each with the box and font size its screen
 * should give it, whatever its text. Rows of the boost and quest tables first have their text
 * lengthened in the shared text table and are then refreshed, so the measured label holds a text
 * far too long for one line. Expected positions are worked out as fractions of the label's parent,
 * with image proportions taken from the pictures themselves. The replaced texts are kept until
 * TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/CCDictionary.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/features/FeatureUnlock.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/features/FeatureUnlockLevel.h"
#include "framework/MIUtils.h"
#include "framework/Profile.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MITableView.h"
#include "game/screens/other/QuestScreensTestSupport.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/TextOf.h"
#include "screens/other/BuffPopupLayer.h"
#include "screens/other/BuffTableView.h"
#include "screens/other/FeatureUnlockPopupLayer.h"
#include "screens/other/HelpGroupListPopupLayer.h"
#include "screens/other/HelpGroupListTableView.h"
#include "screens/other/QuestListPopupLayer.h"
#include "screens/other/QuestTableView.h"
#include "screens/other/SettingsPopupLayer.h"

namespace {

constexpr const char* kLongTail = " beyond the river, past the old mill and up the winding road to the hills";

class OtherScreensLabelTest : public QuestScreensTest
{
protected:
    void TearDown() override
    {
        // The text table is shared, so the original texts go back before the base fixture is taken
        // down. The table takes its own reference when a text is set, and only then is the one
        // held since lengthen released; without a table the release still happens.
        CCDictionary* texts = StringResCache::sharedStringResCache()->getDictionary();
        for (auto& [key, text] : m_replaced) {
            if (texts != nullptr) texts->setObject(text, key);
            text->release();
        }
        m_replaced.clear();
        QuestScreensTest::TearDown();
    }

    // The text the label shows made far longer than its box, in the text table it came from.
    bool lengthen(MILabelTTF* label)
    {
        // The label does not know its key, so the table is searched for an entry with the same
        // text; if several match, the last one visited is used. Returns false for a null label,
        // for one that shows no text and when nothing matches. A label already on screen keeps its
        // old text until its cells are refreshed.
        CCDictionary* texts = StringResCache::sharedStringResCache()->getDictionary();
        const std::string shown = label != nullptr ? label->getString() : "";
        CCDictElement* element = nullptr;
        std::string key;
        CCDICT_FOREACH(texts, element)
        {
            auto* text = dynamic_cast<CCString*>(element->getObject());
            if (text != nullptr && !shown.empty() && shown == text->getCString()) key = element->getStrKey();
        }
        if (key.empty()) return false;
        auto* old = static_cast<CCString*>(texts->objectForKey(key));
        // Replacing an entry makes the table drop its reference to the old text, so it has to be
        // retained first or TearDown would put back a freed object. The entry is changed only
        // after the loop, as the table must not change while it is being walked.
        old->retain();
        m_replaced.emplace_back(key, old);
        texts->setObject(CCString::create(shown + kLongTail), key);
        return true;
    }

    // A missing table, a row that has no cell and a child that is not an MILabelTTF all give null,
    // so calls can be chained without checks in between.
    static MILabelTTF* rowLabel(MITableView* table, unsigned int row, int tag)
    {
        CCTableViewCell* cell = table != nullptr ? table->cellAtIndex(row) : nullptr;
        return cell != nullptr ? dynamic_cast<MILabelTTF*>(cell->getChildByTag(tag)) : nullptr;
    }

    // Finds a label by its exact text, for popups whose labels are not looked up by a tag. The
    // first match wins.
    static MILabelTTF* labelShowing(CCNode* root, const std::string& text)
    {
        for (MILabelTTF* label : nodesOf<MILabelTTF>(root)) {
            if (text == label->getString()) return label;
        }
        return nullptr;
    }

    // Returns the popup found on top afterwards, not the pointer passed in, so the result tells
    // what is really on the screen.
    template <typename Popup>
    Popup* shownOnScreen(Popup* popup)
    {
        screen->showPopup(popup);
        settle();
        return keep(topPopup<Popup>());
    }

private:
    // Key and original text of each changed entry. Each text holds one reference that TearDown
    // must release.
    std::vector<std::pair<std::string, CCString*>> m_replaced;
};

// A label keeps the box and the font fraction its screen gives it, whatever its text: a long
// text wraps in the box, no font shrinks to keep it on one line.
TEST_F(OtherScreensLabelTest, EachLabelHasItsBoxAndFontWhateverItsText)
{
    // A default Placed, with its null label, stands for a screen that could not be opened; the
    // loop at the end stops the test on it.
    struct Placed
    {
        BrennmarPopupLayer* popup = nullptr;
        MILabelTTF* label = nullptr;
        // Centre and size as fractions of the label's parent; a width of 0 is the screen's own.
        CCRect rect;
        float font = 0;
    };
    struct Case
    {
        const char* what;
        // These functions return a value, so they can use EXPECT but not ASSERT, which returns
        // without one. They fall back to an empty Placed instead.
        std::function<Placed()> open;
    };
    const Case cases[] = {
        {"a boost's name",
         [&] {
             EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kBuffPopupLayer));
             settle();
             auto* popup = keep(topPopup<BuffPopupLayer>());
             if (popup == nullptr) return Placed{};
             MILabelTTF* name = rowLabel(popup->getTable(), 0, BuffTableView::kNameTag);
             EXPECT_TRUE(lengthen(name));
             // The cells are filled again from the changed text table. The label is then fetched
             // anew, since the refresh may have put another one in its place.
             popup->getTable()->refreshVisibleCells();
             name = rowLabel(popup->getTable(), 0, BuffTableView::kNameTag);
             CCNode* cell = name != nullptr ? name->getParent() : nullptr;
             if (cell == nullptr) return Placed{};
             // The label starts 0.045 of the cell's width to the right of the icon frame and is as
             // wide as its text background. With f = 0.2 and p = 0.6, its centre is 0.235 + 0.3 +
             // 0.01 = 0.545.
             const float f = imageWidthRatio("frame_quality_0.png", 0.9f, cell);
             const float p = imageWidthRatio("bg_text_1.png", 0.3f, cell);
             const float x = f + 0.035f;
             return Placed{popup, name, CCRect(x + p / 2 + 0.01f, 0.725f, p, 0.3f), 0.2f};
         }},
        {"a quest's title",
         [&] {
             EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kQuestListPopupLayer, 0,
                                                listOf({holding(makeQuest("change_nickname", 0))})));
             settle();
             auto* list = keep(topPopup<QuestListPopupLayer>());
             if (list == nullptr) return Placed{};
             const int tag = QuestTableView::kTags.name;
             EXPECT_TRUE(lengthen(rowLabel(list->getTable(), 0, tag)));
             list->getTable()->refreshVisibleCells();
             MILabelTTF* name = rowLabel(list->getTable(), 0, tag);
             CCNode* cell = name != nullptr ? name->getParent() : nullptr;
             if (cell == nullptr) return Placed{};
             // The quest row is laid out like the boost row, so a = 0.2 and b = 0.6 again give a
             // centre of 0.545.
             const float a = imageWidthRatio("frame_quality_0.png", 0.9f, cell);
             const float b = imageWidthRatio("bg_text_1.png", 0.3f, cell);
             const float d = a + 0.035f;
             return Placed{list, name, CCRect(b / 2 + d + 0.01f, 0.725f, b, 0.3f), 0.2f};
         }},
        {"the settings' user name",
         [&] {
             // The account has to be current before the settings popup is created, so that the
             // popup has a name to show. The name belongs to the account and not to the text
             // table, so it is not lengthened.
             Account* account = Account::create();
             account->setUsername(CCString::create("MAXIMILIAN WOLFE"));
             account->setServerId(1);
             AccountCache::sharedAccountCache()->getAccounts()->addObject(account);
             AccountCache::sharedAccountCache()->setCurrentAccount(account);
             Profile::sharedProfile()->setLoginType(0);
             auto* settings = shownOnScreen(SettingsPopupLayer::create());
             if (settings == nullptr) return Placed{};
             const float p = 0.75f * BrennmarPopupLayer::getAspectScale();
             const float b = imageWidthRatio("bg_button_3.png", 0.0945f, settings);
             // Centre of the left one of two buttons that stand 0.2 p apart, with the rest of the
             // panel's width p split between the two sides. With p = 0.75 and b = 0.2, the panel
             // starts at 0.125 and 0.1 is left on each side, so the centre is 0.125 + 0.1 + 0.1 =
             // 0.325.
             const float xL = 0.5f - p / 2 + (p - 2 * b - 0.2f * p) / 2 + b / 2;
             return Placed{settings, settings->getUsernameLabel(), CCRect(xL, 0.598831f, 0, 0.072f), 0.0432f};
         }},
        {"a feature's name under its picture",
         [&] {
             FeatureUnlockLevel* entry =
                 FeatureUnlockCache::sharedFeatureUnlockCache()->getFeatureUnlockLevel(0, 2);
             EXPECT_NE(entry, nullptr);
             if (entry == nullptr || entry->getUnlocks()->count() == 0) return Placed{};
             auto* popup = shownOnScreen(FeatureUnlockPopupLayer::create(entry));
             auto* first = static_cast<FeatureUnlock*>(entry->getUnlocks()->objectAtIndex(0));
             if (popup == nullptr) return Placed{};
             const float w = imageWidthRatio(textOf(first->getImage()), 0.2f, popup);
             const float n = static_cast<float>(entry->getUnlocks()->count());
             // The row of n pictures, each as wide as the first and 0.02 apart, is centred; x is
             // the middle of the first picture. With two pictures of width 0.2 the row takes 0.42,
             // so x = 0.5 - 0.21 + 0.1 = 0.39.
             const float x = 0.5f - (n * w + (n - 1) * 0.02f) / 2 + w / 2;
             return Placed{popup, labelShowing(popup, textOf(first->getName())),
                           CCRect(x, 0.31f, 1.0f, 0.08f), 0.04f};
         }},
        {"a help group's row",
         [&] {
             auto* groups = shownOnScreen(HelpGroupListPopupLayer::create());
             MILabelTTF* label = rowLabel(groups != nullptr ? groups->getTable() : nullptr, 0,
                                          HelpGroupListTableView::kLabelTag);
             if (label == nullptr) return Placed{};
             // The box is as wide as the whole row and starts 0.05 after the icon: with a = 0.1
             // its centre is 0.65 and its left edge 0.15.
             const float a = imageWidthRatio(HelpGroupListTableView::kIcon, 0.8f, label->getParent());
             return Placed{groups, label, CCRect(a + 0.55f, 0.5f, 1.0f, 1.0f), 0.4f};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Placed placed = c.open();
        ASSERT_NE(placed.label, nullptr);
        // The fractions refer to the direct parent, which is a table cell for the row labels, so
        // the same fraction means different lengths in different cases.
        const CCSize parent = placed.label->getParent()->getContentSize();
        EXPECT_NEAR(placed.label->getPositionX(), placed.rect.origin.x * parent.width, 0.5f);
        EXPECT_NEAR(placed.label->getPositionY(), placed.rect.origin.y * parent.height, 0.5f);
        // A width of 0 in the expected box leaves the label's width unchecked.
        if (placed.rect.size.width > 0) {
            EXPECT_NEAR(placed.label->getDimensions().width, placed.rect.size.width * parent.width, 0.5f);
        }
        EXPECT_NEAR(placed.label->getDimensions().height, placed.rect.size.height * parent.height, 0.5f);
        // The font follows the parent's height and the global font scale alone. In a cell 100
        // high, a fraction of 0.2 gives 20 times that scale, however long the text is.
        EXPECT_NEAR(placed.label->getFontSize(), placed.font * parent.height * g_globalFontScale, 0.01f);
        // Each case looks for its popup on top, so this one has to be closed before the next is
        // opened.
        placed.popup->onCloseButton();
        settle();
    }
}

}  // namespace
