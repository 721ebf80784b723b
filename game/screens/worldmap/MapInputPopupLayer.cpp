/*
 * Lays out the parts of a small centred input form: panel and title, labelled edit boxes, lines of
 * text and a pair of buttons. A derived popup such as CoordSearchPopupLayer puts them together in
 * its show, giving the y of each field. Horizontal sizes all come from one panel width that
 * follows the aspect scale, so the parts keep their places relative to each other. Ok is left to
 * the derived class, while back closes the popup.
 */
#include "screens/worldmap/MapInputPopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"

namespace {

constexpr const char* kInputPanelImage = "bg_popup_2.png";
constexpr const char* kInputFieldImage = "bg_text_8.png";
constexpr const char* kInputButtonImage = "bg_button_7.png";
constexpr float kInputFont = 0.0375f;
constexpr float kInputLineHeight = 0.075f;
constexpr float kInputFieldHeight = 0.08625f;
constexpr float kInputButtonHeight = 0.099188f;
constexpr float kInputButtonY = 0.339594f;
const ccColor3B kInputTextColour{255, 255, 255};
const ccColor3B kInputTitleColour{255, 204, 17};
const ccColor3B kInputLabelColour{116, 100, 84};

}  // namespace

MapInputPopupLayer::MapInputPopupLayer()
{
    setAnimationStyle(kScalePop);
    for (const char* image : {kInputPanelImage, kInputFieldImage, kInputButtonImage}) addImageResource(image, false);
}

float MapInputPopupLayer::panelWidth() const
{
    return 0.4f * getAspectScale();
}

void MapInputPopupLayer::addPanel(const char* titleKey)
{
    const float pw = panelWidth();
    MIScale9Sprite::create(kInputPanelImage, CCRect(0.5f, 0.5f, pw, 0.5f), CCRect(6, 6, 16, 19), this, 1);
    MILabelTTF::create(getString(titleKey), kInputFont, CCRect(0.5f, 0.666875f, pw - 2 * 0.03f * pw, kInputLineHeight), this, 1,
                       0, 1)
        ->setColor(kInputTitleColour);
}

// Measures with the font and line height that addField draws its labels in; change them together
// or labels may no longer fit their column.
float MapInputPopupLayer::labelWidth(const char* label)
{
    return textWidthRatio(label, kInputFont, kInputLineHeight, this);
}

MIEditBox* MapInputPopupLayer::addField(const char* label, float width, float y)
{
    // From left to right: gap, label, gap, box, gap, each gap 3% of the panel. With pw = 0.4 and a
    // label of 0.05, g is 0.012 and the box is 0.314 wide, from 0.374 to 0.688, one gap short of
    // the panel's edge at 0.7.
    const float pw = panelWidth();
    const float g = 0.03f * pw;
    const float left = 0.5f - pw / 2;
    MILabelTTF::create(label, kInputFont, CCRect(left + g + width / 2, y, width, kInputLineHeight), this, 1, 2, 1)
        ->setColor(kInputLabelColour);
    const float field = pw - 3 * g - width;
    return MIEditBox::create(CCRect(left + g + width + g + field / 2, y, field, kInputFieldHeight), getTouchPriority(), this,
                             kInputFieldImage, CCRect(15, 15, 65, 18), 1);
}

MILabelTTF* MapInputPopupLayer::addLine(const char* text, float y)
{
    const float pw = panelWidth();
    MILabelTTF* line = MILabelTTF::create(text, kInputFont, CCRect(0.5f, y, pw - 2 * 0.03f * pw, kInputLineHeight), this, 1, 1, 1);
    line->setColor(kInputTextColour);
    return line;
}

void MapInputPopupLayer::addButtons()
{
    const float pw = panelWidth();
    const float bt = imageWidthRatio(kInputButtonImage, kInputButtonHeight, this);
    // Centres the two buttons and the gap between them as one group. With pw = 0.4 and bt = 0.1
    // the gap is 0.02, ok sits at 0.44 and back at 0.56, evenly about the middle.
    const float okX = 0.5f - pw / 2 + (pw - 2 * bt - 0.05f * pw) / 2 + bt / 2;
    // onOk is virtual, so the selector named on this class still runs the derived popup's version.
    ButtonLabelTTF::create(kInputButtonImage, kInputButtonImage, getString("ok"), CCRect(okX, kInputButtonY, bt, kInputButtonHeight),
                           getTouchPriority(), this, this, menu_selector(MapInputPopupLayer::onOk))
        ->setTextColor(kInputTextColour);
    ButtonLabelTTF::create(kInputButtonImage, kInputButtonImage, getString("back"),
                           CCRect(okX + 0.05f * pw + bt, kInputButtonY, bt, kInputButtonHeight), getTouchPriority(), this, this,
                           menu_selector(MapInputPopupLayer::onBack))
        ->setTextColor(kInputTextColour);
}

void MapInputPopupLayer::onBack(CCObject*)
{
    onCloseButton();
}
