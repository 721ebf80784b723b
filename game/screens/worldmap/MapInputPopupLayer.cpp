#include "screens/worldmap/MapInputPopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"

namespace {

constexpr const char* kPanelImage = "bg_popup_2.png";
constexpr const char* kFieldImage = "bg_text_8.png";
constexpr const char* kButtonImage = "bg_button_7.png";
constexpr float kFont = 0.0375f;
constexpr float kLineHeight = 0.075f;
constexpr float kFieldHeight = 0.08625f;
constexpr float kButtonHeight = 0.099188f;
constexpr float kButtonY = 0.339594f;
const ccColor3B kWhite{255, 255, 255};

}  // namespace

MapInputPopupLayer::MapInputPopupLayer()
{
    setAnimationStyle(kScalePop);
    for (const char* image : {kPanelImage, kFieldImage, kButtonImage}) addImageResource(image, false);
}

float MapInputPopupLayer::panelWidth() const
{
    return 0.4f * getAspectScale();
}

void MapInputPopupLayer::addPanel(const char* titleKey)
{
    const float pw = panelWidth();
    MIScale9Sprite::create(kPanelImage, CCRect(0.5f, 0.5f, pw, 0.5f), CCRect(6, 6, 16, 19), this, 1);
    MILabelTTF::create(getString(titleKey), kFont, CCRect(0.5f, 0.666875f, pw - 2 * 0.03f * pw, kLineHeight), this, 1,
                       0, 1)
        ->setColor(kWhite);
}

float MapInputPopupLayer::labelWidth(const char* label)
{
    return textWidthRatio(label, kFont, kLineHeight, this);
}

MIEditBox* MapInputPopupLayer::addField(const char* label, float width, float y)
{
    const float pw = panelWidth();
    const float g = 0.03f * pw;
    const float left = 0.5f - pw / 2;
    MILabelTTF::create(label, kFont, CCRect(left + g + width / 2, y, width, kLineHeight), this, 1, 2, 1)
        ->setColor(kWhite);
    const float field = pw - 3 * g - width;
    return MIEditBox::create(CCRect(left + g + width + g + field / 2, y, field, kFieldHeight), getTouchPriority(), this,
                             kFieldImage, CCRect(15, 15, 65, 18), 1);
}

MILabelTTF* MapInputPopupLayer::addLine(const char* text, float y)
{
    const float pw = panelWidth();
    MILabelTTF* line = MILabelTTF::create(text, kFont, CCRect(0.5f, y, pw - 2 * 0.03f * pw, kLineHeight), this, 1, 1, 1);
    line->setColor(kWhite);
    return line;
}

void MapInputPopupLayer::addButtons()
{
    const float pw = panelWidth();
    const float bt = imageWidthRatio(kButtonImage, kButtonHeight, this);
    const float okX = 0.5f - pw / 2 + (pw - 2 * bt - 0.05f * pw) / 2 + bt / 2;
    ButtonLabelTTF::create(kButtonImage, kButtonImage, getString("ok"), CCRect(okX, kButtonY, bt, kButtonHeight),
                           getTouchPriority(), this, this, menu_selector(MapInputPopupLayer::onOk))
        ->setTextColor(kWhite);
    ButtonLabelTTF::create(kButtonImage, kButtonImage, getString("back"),
                           CCRect(okX + 0.05f * pw + bt, kButtonY, bt, kButtonHeight), getTouchPriority(), this, this,
                           menu_selector(MapInputPopupLayer::onBack))
        ->setTextColor(kWhite);
}

void MapInputPopupLayer::onBack(CCObject*)
{
    onCloseButton();
}
