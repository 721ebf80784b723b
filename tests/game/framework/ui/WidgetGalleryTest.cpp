#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/AmountSprite.h"
#include "framework/ui/BrennmarMessageLayer.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MIActionLabelTimerTo.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIMenuItemToggle.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "game/framework/ui/WidgetStageTest.h"

namespace {

using fixtures::Rgba;

constexpr Rgba kYellow{255, 255, 0, 255};
constexpr Rgba kMagenta{255, 0, 255, 255};
constexpr Rgba kCyan{0, 255, 255, 255};
constexpr Rgba kOrange{255, 128, 0, 255};
constexpr Rgba kPurple{128, 0, 255, 255};
constexpr Rgba kDarkRed{192, 0, 0, 255};
constexpr Rgba kGrey{128, 128, 128, 255};
constexpr Rgba kTeal{0, 128, 128, 255};

GLPixel opaque(Rgba colour)
{
    return GLPixel{colour.r, colour.g, colour.b, 255};
}

const GLPixel kBlack{0, 0, 0, 255};

class Clicks : public CCObject
{
public:
    void onClick(CCObject*) { ++count; }
    int count = 0;
};

// The game's facade keeping the effects it is asked to play instead of playing them.
class QuietMI : public BrennmarMI
{
public:
    int playEffect(const char* file, bool /*loop*/) override
    {
        effects.push_back(file);
        return 0;
    }
    std::vector<std::string> effects;
};

// Takes every message-box answer the main layer offers.
class AnswerCatcher : public MINode
{
public:
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* /*userData*/) override
    {
        answers.push_back(std::to_string(buttonTag) + " " + std::to_string(messageTag));
        return true;
    }
    std::vector<std::string> answers;
};

// Chooses the tab that was tapped.
class TabChooser : public CCObject
{
public:
    explicit TabChooser(MIRadioGroup* group) : m_group(group) {}
    void choose(CCObject* sender) { m_group->select(static_cast<CCNode*>(sender)); }

private:
    MIRadioGroup* m_group;
};

// A dialog with a teal panel in the middle of the screen, shown without animation.
class GalleryPopup : public BrennmarPopupLayer
{
public:
    GalleryPopup()
    {
        setAnimationStyle(kNoAnimation);
        addImageResource("gallery_popup.png", false);
    }
    static GalleryPopup* create()
    {
        auto* popup = new GalleryPopup();
        popup->autorelease();
        return popup;
    }
    bool show(int argument) override
    {
        if (!BrennmarPopupLayer::show(argument)) return false;
        MISprite::create("gallery_popup.png", CCRect(0.5f, 0.5f, 0.3f, 0.3f), this, 1);
        return true;
    }
};

// Every widget of the game's framework on one screen over placeholder images, read back pixel by
// pixel. The stage is a grid of four columns and three rows of 120 x 106.7 points.
class WidgetGalleryTest : public WidgetStageTest
{
protected:
    void SetUp() override
    {
        WidgetStageTest::SetUp();
        if (HasFatalFailure()) return;
        MI::purgeSharedMI();
        facade = new QuietMI();
        MI::setSharedMI(facade);
        loadImage("gallery_sprite.png", 8, 8, kRed);
        writePanel();
        loadImage("gallery_scroll.png", 8, 8, kYellow);
        loadImage("gallery_digits.png", 10 * 10, 16, kMagenta);
        loadImage("gallery_button.png", 8, 8, kCyan);
        loadImage("gallery_button_down.png", 8, 8, kOrange);
        writeMask();
        loadImage("gallery_photo.png", 8, 8, kPurple);
        loadImage("bg_red_circle.png", 8, 8, kDarkRed);
        loadImage("char_map_white_frame.png", 17 * 13, 22, kWhite);
        loadImage("char_map_white_frame_cross.png", 22, 22, kBlue);
        loadImage("char_map_white_frame_k.png", 11, 22, kGreen);
        loadImage("bg_table_item_6.png", 110, 60, kGrey);
        loadImage("bg_button_0.png", 12, 4, kDarkRed);
        loadImage("gallery_off.png", 8, 8, kBlue);
        loadImage("gallery_on.png", 8, 8, kGreen);
        folders.resources.write("gallery_popup.png",
                                fixtures::pngBytes(8, 8, fixtures::solid(8, 8, kTeal), true));
    }

    // A 16 x 16 panel: a green border 4 pixels wide around blue.
    void writePanel()
    {
        std::vector<Rgba> pixels;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool border = x < 4 || y < 4 || x >= 12 || y >= 12;
                pixels.push_back(border ? kGreen : kBlue);
            }
        }
        loadBytes("gallery_panel.png", fixtures::pngBytes(16, 16, pixels, true));
    }

    // An 8 x 8 mask: the left half opaque, the right half transparent.
    void writeMask()
    {
        std::vector<Rgba> pixels;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                pixels.push_back({255, 255, 255, static_cast<uint8_t>(x < 4 ? 255 : 0)});
        }
        loadBytes("gallery_mask.png", fixtures::pngBytes(8, 8, pixels, true));
    }

    void loadBytes(const char* name, const std::string& bytes)
    {
        folders.resources.write(name, bytes);
        ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage(name), nullptr) << name;
    }

    // A cell's rectangle in fractions of the stage, the widget w x h of the stage.
    static CCRect cell(int column, int row, float w = 0.2f, float h = 0.25f)
    {
        return CCRect(0.125f + 0.25f * column, 1 - (row + 0.5f) / 3, w, h);
    }
    // The cell's centre in GL pixels, shifted by (dx, dy).
    GLPixel at(int column, int row, int dx = 0, int dy = 0)
    {
        return pixel(120 * column + 60 + dx, static_cast<int>(320 - (row + 0.5f) * 320 / 3) + dy);
    }
    // Pixels of the cell's middle 100 x 80 close to the colour.
    int countIn(int column, int row, GLPixel colour, int tolerance = 8)
    {
        const int x = 120 * column + 10;
        const int y = static_cast<int>(320 - (row + 0.5f) * 320 / 3) - 40;
        int count = 0;
        for (const GLPixel& p : gl->readRegion(x, y, 100, 80)) {
            if (p.near(colour, tolerance)) ++count;
        }
        return count;
    }

    void TearDown() override
    {
        StringResCache::purgeSharedStringResCache();
        WidgetStageTest::TearDown();
    }

    QuietMI* facade = nullptr;
};

TEST_F(WidgetGalleryTest, EveryWidgetDrawsWhereItsRectanglePutsIt)
{
    // Row 0: sprite, nine-slice panel, scroll view, system-font label.
    MISprite::create("gallery_sprite.png", cell(0, 0), mainLayer, 1);
    MIScale9Sprite::create("gallery_panel.png", cell(1, 0), CCRect(4, 4, 8, 8), mainLayer, 1);

    auto* content = CCLayer::create();
    content->setContentSize(CCSize(300, 60));
    MISprite::create("gallery_scroll.png", CCRect(0.5f, 0.5f, 1, 1), content, 1);
    MIScrollView* scroll = MIScrollView::create(cell(2, 0), 0, mainLayer, content, 1);
    ASSERT_NE(scroll, nullptr);

    MILabelTTF* label = MILabelTTF::create("Gallery", 0.1f, cell(3, 0), mainLayer, 1, 1, 1);
    label->enableOutline();

    // Row 1: character-map label, image button in a menu, masked image, count badge.
    MILabelAtlas::setCharMap("gallery_digits.png", 10, 16, '0');
    MILabelAtlas::create("123", cell(0, 1, 0.2f, 0.1f), mainLayer, 1, 1, 1);

    Clicks clicks;
    MIMenuItemImage* button =
        MIMenuItemImage::create("gallery_button.png", "gallery_button_down.png", cell(1, 1), mainLayer,
                                &clicks, menu_selector(Clicks::onClick));
    addMenuWithItems(mainLayer, 0, button, nullptr);
    createMaskedSprite("gallery_mask.png", "gallery_photo.png", cell(2, 1), mainLayer);
    CircleNumSprite::create(42, cell(3, 1, 0.1f, 0.15f), mainLayer);

    // Row 2: amount with cross and k suffix, left-aligned in its cell.
    AmountSprite::create(1001, true, true, "char_map_white_frame", cell(0, 2, 0.2f, 0.1f), mainLayer, 0);

    tick();

    EXPECT_EQ(at(0, 0), opaque(kRed));
    EXPECT_EQ(at(0, 0, 50), kBlack);

    // The panel's border keeps its 4 pixels however far the panel stretches.
    EXPECT_EQ(at(1, 0), opaque(kBlue));
    EXPECT_EQ(at(1, 0, -46), opaque(kGreen));
    EXPECT_EQ(at(1, 0, -36), opaque(kBlue));
    EXPECT_EQ(at(1, 0, 0, 38), opaque(kGreen));
    EXPECT_EQ(at(1, 0, 0, 30), opaque(kBlue));

    // The scroll view shows its wider content only inside its own rectangle.
    EXPECT_EQ(at(2, 0, -40, -20), opaque(kYellow));
    EXPECT_EQ(at(2, 0, 40, -20), opaque(kYellow));
    EXPECT_EQ(at(2, 0, 55, -20), kBlack);
    EXPECT_EQ(at(2, 0, 0, 30), kBlack);

    // Text: white letters with black outlines.
    EXPECT_GT(countIn(3, 0, opaque(kWhite), 40), 40);

    // "123" in magenta glyphs scaled to the rectangle's height (32) and centred: 60 wide.
    EXPECT_EQ(at(0, 1), opaque(kMagenta));
    EXPECT_EQ(at(0, 1, -28, 14), opaque(kMagenta));
    EXPECT_EQ(at(0, 1, -34), kBlack);
    EXPECT_EQ(at(0, 1, 0, 18), kBlack);

    // The button shows its selected image while pressed and fires on release.
    EXPECT_EQ(at(1, 1), opaque(kCyan));
    const float buttonX = 180;
    const float buttonY = (1 + 0.5f) * 320 / 3;  // view points, y down
    press(buttonX, buttonY);
    tick();
    EXPECT_EQ(at(1, 1), opaque(kOrange));
    release(buttonX, buttonY);
    tick();
    EXPECT_EQ(at(1, 1), opaque(kCyan));
    EXPECT_EQ(clicks.count, 1);

    // The photo only where the mask is opaque.
    EXPECT_EQ(at(2, 1, -20), opaque(kPurple));
    EXPECT_EQ(at(2, 1, 20), kBlack);

    // The badge: a dark red circle with its white count.
    EXPECT_EQ(at(3, 1, -20), opaque(kDarkRed));
    EXPECT_GT(countIn(3, 1, opaque(kWhite), 40), 5);

    // From the widget's left edge (x 12): cross 32, digits "1.0" 74.2 and the k image 16 wide.
    EXPECT_EQ(at(0, 2, -32), opaque(kBlue));
    EXPECT_EQ(at(0, 2, 21), opaque(kWhite));
    EXPECT_EQ(at(0, 2, 66), opaque(kGreen));
    EXPECT_EQ(at(0, 2, 80), kBlack);

    // A counter in character-map digits runs up to its target with the frames.
    MILabelAtlas::setCharMap("gallery_digits.png", 10, 16, '0');
    MILabelAtlas* counter = MILabelAtlas::createWithNumber(0, cell(3, 2, 0.2f, 0.1f), mainLayer, 3, 1, 1, 1);
    counter->runAction(MIActionLabelTimerTo::create(1.0f, 999));
    tick();
    EXPECT_EQ(at(3, 2, -28), kBlack);
    for (int i = 0; i < 70; ++i) tick();
    EXPECT_STREQ(counter->getString(), "999");
    EXPECT_EQ(at(3, 2), opaque(kMagenta));
    EXPECT_EQ(at(3, 2, -28), opaque(kMagenta));
}

TEST_F(WidgetGalleryTest, APopupDimsTheGalleryAndTheToastStaysOnTop)
{
    MISprite::create("gallery_sprite.png", cell(0, 0), mainLayer, 1);
    tick();
    EXPECT_EQ(at(0, 0), opaque(kRed));

    mainLayer->showPopup(GalleryPopup::create());
    tick();
    tick();
    const GLPixel dimmed = at(0, 0);
    EXPECT_GT(dimmed.r, 0);
    EXPECT_LT(dimmed.r, 255);
    EXPECT_EQ(dimmed.g, 0);
    EXPECT_EQ(pixel(240, 160), opaque(kTeal));

    ToastSprite::showToast("On top of everything");
    tick();
    // The strip, about 166 points wide and 38 high, covers the panel's middle.
    EXPECT_EQ(pixel(240 - 60, 160 + 16), opaque(kGrey));
    EXPECT_EQ(pixel(240, 160 + 30), opaque(kTeal));
    EXPECT_GT(countIn(1, 1, opaque(kWhite), 40) + countIn(2, 1, opaque(kWhite), 40), 40);
}

TEST_F(WidgetGalleryTest, ButtonsTogglesAndTabsChangeUnderTheFinger)
{
    // Row 0: a labelled button, a toggle, and two tabs of a radio group.
    Clicks clicks;
    ButtonLabelTTF::create("bg_button_0.png", nullptr, "Go", cell(0, 0), 0, mainLayer, &clicks,
                           menu_selector(Clicks::onClick));
    MIMenuItemToggle* toggle =
        MIMenuItemToggle::create(cell(1, 0), mainLayer, &clicks, menu_selector(Clicks::onClick),
                                 "gallery_off.png", "gallery_on.png", nullptr);
    addMenuWithItems(mainLayer, 0, toggle, nullptr);

    auto* group = new MIRadioGroup();
    auto* chooser = new TabChooser(group);
    CCArray* tabs = CCArray::create();
    CCNode* on[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        on[i] = MIMenuItemImage::create("gallery_on.png", nullptr, cell(2 + i, 0), mainLayer, chooser,
                                        menu_selector(TabChooser::choose));
        CCNode* off = MIMenuItemImage::create("gallery_off.png", nullptr, cell(2 + i, 0), mainLayer, chooser,
                                              menu_selector(TabChooser::choose));
        auto* tab = new MIRadioGroupItem(on[i], off);
        group->addItem(tab);
        tab->release();
        tabs->addObject(on[i]);
        tabs->addObject(off);
    }
    MIMenu* tabMenu = MIMenu::createWithArray(0, tabs);
    tabMenu->setPosition(CCPointZero);
    mainLayer->addChild(tabMenu);
    group->select(on[0]);
    tick();

    // The button's image around its white label.
    EXPECT_EQ(at(0, 0, -40), opaque(kDarkRed));
    EXPECT_GT(countIn(0, 0, opaque(kWhite), 40), 10);
    EXPECT_EQ(at(1, 0), opaque(kBlue));
    EXPECT_EQ(at(2, 0), opaque(kGreen));
    EXPECT_EQ(at(3, 0), opaque(kBlue));

    // View points (y down) of the cells' centres in row 0.
    const float rowY = 320 / 6.0f;
    tap(60, rowY);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(facade->effects, std::vector<std::string>{"common_button_click.mp3"});
    tap(180, rowY);
    EXPECT_EQ(clicks.count, 2);
    tap(420, rowY);
    tick();
    EXPECT_EQ(at(1, 0), opaque(kGreen));
    EXPECT_EQ(at(2, 0), opaque(kBlue));
    EXPECT_EQ(at(3, 0), opaque(kGreen));

    chooser->release();
    group->release();
}

TEST_F(WidgetGalleryTest, AMessageBoxPopsInOverTheGalleryAnswersAndLeaves)
{
    loadImage("bg_popup_13.png", 300, 200, kTeal);
    loadImage("line_gray.png", 20, 3, kGrey);
    loadImage("bg_button_7.png", 120, 40, kCyan);
    folders.resources.write("stringsRes.xml",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><strings>"
                            "<string name=\"ok\">OK</string></strings>");
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    auto* catcher = new AnswerCatcher();
    mainLayer->addChild(catcher);
    catcher->release();
    MISprite::create("gallery_sprite.png", cell(0, 0), mainLayer, 1);

    // Popped in after 0.3 s: the 216 x 144 panel in the middle with its button at y 112, the
    // gallery dimmed around it.
    MI::sharedMI()->showMessageBox("Gallery", 0, 0, nullptr, 7);
    for (int i = 0; i < 24; ++i) tick();
    EXPECT_EQ(pixel(240 - 100, 160 + 60), opaque(kTeal));
    EXPECT_EQ(pixel(240 + 40, 112), opaque(kCyan));
    const GLPixel dimmed = at(0, 0);
    EXPECT_GT(dimmed.r, 0);
    EXPECT_LT(dimmed.r, 255);

    tap(240, 320 - 112);
    for (int i = 0; i < 24; ++i) tick();
    EXPECT_EQ(catcher->answers, std::vector<std::string>{"1001 7"});
    EXPECT_EQ(facade->effects, std::vector<std::string>{"common_button_click.mp3"});
    EXPECT_EQ(at(0, 0), opaque(kRed));
    EXPECT_EQ(pixel(240 - 100, 160 + 60), kBlack);
}

}  // namespace
