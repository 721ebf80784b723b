/*
 * Puts a MIMenuItemImage, its own menu and a MILabelTTF inside one node, so that a caller adds a
 * complete button with a single create call. create places the node and hands over to build, which
 * makes the children and picks label colour, font size and click sound by comparing the normal
 * image's file name. Afterwards setText and setTextColor change only the label.
 */
#include "framework/ui/ButtonLabelTTF.h"

#include <cstring>

#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"

namespace {

bool named(const char* image, const char* name)
{
    return std::strcmp(image, name) == 0;
}

constexpr int kCentre = 1;
constexpr ccColor3B kWhite{255, 255, 255};
constexpr ccColor3B kGold{255, 204, 17};

}  // namespace

ButtonLabelTTF::~ButtonLabelTTF()
{
    // Gives back the references build took; the label has none of its own to give back.
    if (m_menuItem != nullptr) m_menuItem->release();
    if (m_menu != nullptr) m_menu->release();
}

ButtonLabelTTF* ButtonLabelTTF::create(const char* normalImage, const char* selectedImage, const char* text,
                                       const CCRect& relativeRect, int touchPriority, CCNode* parent,
                                       CCObject* target, SEL_MenuHandler selector)
{
    auto* button = new ButtonLabelTTF();
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    // Size and touch priority must be set before build, because the children are laid out as
    // fractions of this node and the menu takes its priority from it.
    button->setContentSize(rect.size);
    button->setAnchorPoint(CCPoint(0.5f, 0.5f));
    button->setPosition(rect.origin);
    button->setTouchPriority(touchPriority);
    button->build(normalImage, selectedImage, text, target, selector);
    parent->addChild(button);
    button->autorelease();
    return button;
}

float ButtonLabelTTF::fontFractionFor(const char* normalImage)
{
    // On a button 100 units high the font is 40 units for the brown tab and 45 for the rest.
    return named(normalImage, "bg_tab_brown.png") ? 0.40f : 0.45f;
}

void ButtonLabelTTF::build(const char* normalImage, const char* selectedImage, const char* text,
                           CCObject* target, SEL_MenuHandler selector)
{
    const CCRect fill(0.5f, 0.5f, 1, 1);
    m_menuItem = MIMenuItemImage::create(normalImage, selectedImage, fill, this, target, selector);
    m_menuItem->retain();
    m_menu = addMenuWithItems(this, getTouchPriority(), m_menuItem, nullptr);
    m_menu->retain();

    m_label = MILabelTTF::create(text, fontFractionFor(normalImage), fill, this, 1,
                                 kCentre, kCentre);
    m_label->setColor(named(normalImage, "bg_button_0.png") ? kWhite : kGold);

    const bool tab = named(normalImage, "bg_button_5.png") || named(normalImage, "bg_button_6.png");
    m_menu->setClickSound(CCString::create(tab ? "common_tab.mp3" : "common_button_click.mp3"));
}

void ButtonLabelTTF::setText(const char* text)
{
    m_label->setString(text);
}

void ButtonLabelTTF::setTextColor(const ccColor3B& color)
{
    m_label->setColor(color);
}
