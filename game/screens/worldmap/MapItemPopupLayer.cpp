/*
 * Lays out the parts map-cell popups are made of, using fractional coordinates and rectangles
 * given by their centre. Subclasses call the add methods from their show, and widths follow
 * getAspectScale() so that panel, content and buttons keep their proportions. Bookmarking and
 * marching send no request here: both open a further popup on the same item.
 */
#include "screens/worldmap/MapItemPopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "model/map/WorldMap.h"
#include "model/map/WorldMapItem.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr const char* kPanelImage = "bg_popup_2.png";
constexpr const char* kButtonImage = "bg_button_3.png";
constexpr float kImageHeight = 0.18f;
constexpr float kLineHeight = 0.09f;
constexpr float kFont = 0.045f;
constexpr float kButtonHeight = 0.096f;
const ccColor3B kWhite{255, 255, 255};

}  // namespace

MapItemPopupLayer::MapItemPopupLayer(WorldMap* worldMap, WorldMapItem* item) : m_worldMap(worldMap), m_item(item)
{
    setAnimationStyle(kScalePop);
    addImageResource(kPanelImage, false);
    addImageResource(kButtonImage, false);
}

MapItemPopupLayer::~MapItemPopupLayer() = default;

float MapItemPopupLayer::contentWidth() const
{
    return 0.8f * 0.6f * getAspectScale();
}

void MapItemPopupLayer::addPanel(float height)
{
    const float pw = 0.6f * getAspectScale();
    MIScale9Sprite::create(kPanelImage, CCRect(0.5f, 0.5f, pw, height), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(pw, height);
}

MILabelTTF* MapItemPopupLayer::addHeader(const char* frameName, const char* title, float imageY, float titleY,
                                  float coordinatesY)
{
    const float d = contentWidth();
    // Without a frame name the width is 0: no picture is made and the title moves to the content's
    // left edge plus the small gap.
    const float c = frameName != nullptr ? frameWidthRatio(frameName, kImageHeight, this) : 0;
    const float left = 0.5f - d / 2;
    if (frameName != nullptr)
        MISprite::createWithSpriteFrameName(frameName, CCRect(left + c / 2, imageY, c, kImageHeight), this, 1);
    m_imageRight = left + c;
    // x is a centre, hence the half width: at a scale of 1 with a picture 0.1 wide, the picture
    // ends at 0.36, the labels begin at 0.366 and x is 0.606.
    const float x = m_imageRight + 0.01f * 0.6f * getAspectScale() + d / 2;
    MILabelTTF* titleLabel = MILabelTTF::create(title, kFont, CCRect(x, titleY, d, kLineHeight), this, 1, 0, 1);
    titleLabel->setColor(kWhite);
    const std::string coordinates = safeFormat("X:%d Y:%d", m_item->getColumn(), m_item->getRow());
    MILabelTTF::create(coordinates.c_str(), kFont, CCRect(x, coordinatesY, d, kLineHeight), this, 1, 0, 1)
        ->setColor(kWhite);
    return titleLabel;
}

MILabelTTF* MapItemPopupLayer::addLine(const char* text, float y, int hAlignment, const ccColor3B& colour)
{
    return addLineAt(text, 0.5f, y, contentWidth(), hAlignment, colour);
}

MILabelTTF* MapItemPopupLayer::addLineAt(const char* text, float x, float y, float width, int hAlignment,
                                         const ccColor3B& colour)
{
    MILabelTTF* line = MILabelTTF::create(text, kFont, CCRect(x, y, width, kLineHeight), this, 1, hAlignment, 1);
    line->setColor(colour);
    return line;
}

void MapItemPopupLayer::replaceLine(Retained<MILabelTTF>& line, const char* text, float y, int hAlignment,
                                    const ccColor3B& colour)
{
    // The old label has to leave the popup before the member is overwritten, or it would stay
    // drawn beneath the new one. With an empty member the line is simply added.
    if (line != nullptr) line->removeFromParentAndCleanup(true);
    line = addLine(text, y, hAlignment, colour);
}

ButtonLabelTTF* MapItemPopupLayer::addButton(const char* key, Slot slot, float y, SEL_MenuHandler action)
{
    const float bw = imageWidthRatio(kButtonImage, kButtonHeight, this);
    // Half the gap plus half a button: at a scale of 1 with a button 0.2 wide the offset is 0.124,
    // so the pair sits at 0.376 and 0.624 with 0.048 between them.
    const float offset = 0.04f * 0.6f * getAspectScale() + bw / 2;
    const float x = slot == kLeft ? 0.5f - offset : slot == kRight ? 0.5f + offset : 0.5f;
    ButtonLabelTTF* button = ButtonLabelTTF::create(kButtonImage, kButtonImage, getString(key),
                                                    CCRect(x, y, bw, kButtonHeight), getTouchPriority(), this, this,
                                                    action);
    button->setTextColor(kWhite);
    return button;
}

bool MapItemPopupLayer::isCaptured(const Player* owner)
{
    return owner->getHero()->isCaptured();
}

void MapItemPopupLayer::onSave(CCObject*)
{
    ScreenSeams::showPopup(ScreenNames::kMapItemSavePopupLayer, 0, m_item);
}

void MapItemPopupLayer::prepareMarch(int32_t kind)
{
    ScreenSeams::showPopup(ScreenNames::kAttackPreparePopupLayer, kind, m_item);
}
