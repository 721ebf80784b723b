/*
 * Draws one piece of gear from a GearData and redraws it whenever the data is replaced. Both init
 * and setGearData go through updateByData, which drops the widgets of the previous piece, hides
 * the cell if there is nothing to show, and otherwise builds the widgets anew. The name and its
 * background are the exception: they are made once and kept. Positions are fractions of the cell,
 * worked out from the widths of the images.
 */
#include "screens/hero/GearSprite.h"

#include <vector>

#include "core/CCString.h"
#include "data/campaign/CampaignSkill.h"
#include "data/gear/Gear.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearData.h"
#include "data/items/Item.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "screens/common/ScreenPlacing.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"

namespace {

// Takes the widget off its parent and lets go of the held reference. Resetting to null makes a
// repeated call harmless and lets clear run before anything was drawn.
template <typename Node>
void dropWidget(Retained<Node>& node)
{
    if (node != nullptr) node->removeFromParentAndCleanup(true);
    node = nullptr;
}

// The node's drawn width as a fraction of its parent's.
float widthIn(CCNode* node, CCNode* parent)
{
    return node->getContentSize().width * node->getScaleX() / parent->getContentSize().width;
}

}  // namespace

GearSprite::~GearSprite() = default;

GearSprite* GearSprite::create(GearData* gear, const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    auto* cell = new GearSprite();
    // Set before the placing, so that the gear is there when init's updateByData reads it. Null is
    // allowed and gives a hidden cell.
    cell->m_gear = gear;
    return ScreenPlacing::add(cell, relativeRect, touchPriority, parent);
}

bool GearSprite::init()
{
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1, 1), CCRect(48, 0, 86, 89), this, 1);
    updateByData();
    return true;
}

void GearSprite::setGearData(GearData* gear)
{
    m_gear = gear;
    updateByData();
}

CCRect GearSprite::gemIconRect(int slot, float iconWidth)
{
    // The centre of slot 0. With iconWidth 0.1 it is 0.98 - 0.3 + 0.05 = 0.73, so the slots are
    // centred at 0.73, 0.83 and 0.93, and the last one ends at 0.98.
    const float first = 0.98f - 3 * iconWidth + iconWidth / 2;
    return CCRect(first + static_cast<float>(slot) * iconWidth, 0.2625f, iconWidth, 0.38f);
}

// Leaves m_nameBackground and m_nameLabel alone, because updateByData reuses them. A new widget
// that updateByData creates on each run has to be dropped here, or copies pile up in the cell.
void GearSprite::clear()
{
    dropWidget(m_image);
    dropWidget(m_frame);
    dropWidget(m_levelTag);
    dropWidget(m_levelLabel);
    dropWidget(m_equippedTag);
    dropWidget(m_runeIcon);
    for (Retained<MISprite>& icon : m_gemIcons) dropWidget(icon);
    m_gemIcons.clear();
}

void GearSprite::updateByData()
{
    MINode::updateByData();
    // Done before the check for missing gear, so a hidden cell keeps no images of the piece it
    // showed before.
    clear();
    Gear* gear = m_gear != nullptr ? m_gear->getGear() : nullptr;
    // Gear the tables lack shows as an empty place, like no gear.
    setVisible(gear != nullptr);
    if (gear == nullptr) return;
    const float a = imageWidthRatio("frame_quality_0.png", 0.95f, this);
    const float runeWidth = imageWidthRatio("frame_dark.png", 0.38f, this);
    const float b = imageWidthRatio("text_level.png", 0.25f, this);
    const CCRect icon(a / 2 + 0.02f, 0.5f, a, 0.95f);
    m_image = MISprite::create(textOf(gear->getImage()), icon, this, 1);
    m_frame = MISprite::create(m_gear->getQualityFrameImage().c_str(), icon, this, 1);

    m_levelTag = MISprite::create("text_level.png", CCRect(icon.origin.x, 0.125f, b, 0.25f), this, 1);
    // The character map is set through a static call, so it has to come before the label that is
    // to use it.
    MILabelAtlas::setCharMap("char_map_white_frame.png", 17, 22, '-');
    m_levelLabel = MILabelAtlas::createWithNumber(gear->getLevel(), CCRect(icon.origin.x, 0.125f, b, 0.25f), this, 3, 1, 1, 1);
    // Tag and number together centred under the image.
    const float tagWidth = widthIn(m_levelTag, this);
    const float labelWidth = widthIn(m_levelLabel, this);
    // Tag and label are measured after creation, as the number's width varies. With the icon at
    // 0.2, a tag 0.10 wide and a label 0.06 wide, tagX is 0.2 - 0.08 + 0.05 = 0.17 and labelX is
    // 0.17 + 0.05 + 0.03 = 0.25: together they span 0.12 to 0.28, centred on 0.2.
    const float tagX = icon.origin.x - (tagWidth + labelWidth) / 2 + tagWidth / 2;
    const float labelX = tagX + tagWidth / 2 + labelWidth / 2;
    const CCSize size = getContentSize();
    // setPosition takes points, not fractions, hence the multiplication by the cell's size.
    m_levelTag->setPosition(CCPoint(tagX * size.width, m_levelTag->getPositionY()));
    m_levelLabel->setPosition(CCPoint(labelX * size.width, 0.125f * size.height));
    if (m_gear->isEquipped()) m_equippedTag = MISprite::create("tag_equipped.png", icon, this, 1);

    // The name strip fills the space from a + 0.03 to 0.98. With a = 0.25, f is 0.70 and nameX is
    // 0.63, so it runs from 0.28 to 0.98, the same right edge as the gem icons.
    const float f = 0.95f - a;
    const float nameX = a + 0.03f + f / 2;
    if (m_nameBackground == nullptr)
        m_nameBackground = MIScale9Sprite::create("bg_text_0.png", CCRect(nameX, 0.7375f, f, 0.38f), CCRect(11, 11, 29, 29), this, 1);
    // Starts 3% of the strip's width in from its left edge and ends at its right edge.
    const CCRect nameRect(nameX - f / 2 + 0.03f * f + 0.97f * f / 2, 0.7375f, 0.97f * f, 0.38f);
    if (m_nameLabel == nullptr) {
        m_nameLabel = MILabelTTF::create("", 0.228f, nameRect, this, 1, 0, 1);
        m_nameLabel->setColor(ScreenText::kWhite);
        m_nameLabel->enableShadow();
    }
    ScreenText::setText(m_nameLabel, m_gear->getDisplayName());

    CampaignSkill* rune = m_gear->getRune();
    // Without a rune the place is still drawn, as a dark frame, and empty gem sockets below do the
    // same.
    const char* runeImage = rune != nullptr ? rune->getImage()->getCString() : "frame_dark.png";
    m_runeIcon = MISprite::create(runeImage, CCRect(a + 0.03f + runeWidth / 2, 0.2625f, runeWidth, 0.38f), this, 1);

    // The gear data holds one socket per gem_max.
    const int gemMax = GearCache::sharedGearCache()->getGemMax();
    const std::vector<Item*>& gems = m_gear->getGems();
    for (int slot = 0; slot < gemMax; ++slot) {
        Item* gem = gems[static_cast<size_t>(slot)];
        const char* image = gem != nullptr ? gem->getBgImage()->getCString() : "frame_dark.png";
        // clear has emptied the vector, so an icon's index in m_gemIcons equals its socket.
        m_gemIcons.emplace_back(MISprite::create(image, gemIconRect(slot, runeWidth), this, 1));
    }
}
