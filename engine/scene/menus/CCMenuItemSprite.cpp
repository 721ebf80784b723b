/*
 * Holds up to three image children and decides which of them is visible as the item's state
 * changes. The setters go through replaceImage, which keeps the child list and the role's pointer
 * in step, and then let updateImagesVisibility choose from the enabled flag alone. A press
 * switches the images directly in selected and unselected, after the base class has recorded the
 * flag.
 */
#include "scene/menus/CCMenuItemSprite.h"

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCNode* disabled)
{
    return create(normal, selected, disabled, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCNode* disabled,
                                           CCObject* target, SEL_MenuHandler selector)
{
    auto* item = new CCMenuItemSprite();
    if (!item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CCMenuItemSprite::init()
{
    return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool CCMenuItemSprite::initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                            CCObject* target, SEL_MenuHandler selector)
{
    // Comes first because it sets the enabled flag that each setter below reads when it updates
    // the visibility.
    CCMenuItem::initWithTarget(target, selector);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    // setNormalImage returns early for the image it already holds, so a repeated initialisation
    // takes the size here.
    if (m_pNormalImage) setContentSize(m_pNormalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenuItemSprite::replaceImage(CCNode*& slot, CCNode* image, int tag)
{
    if (image) {
        addChild(image, 0, tag);
        // With this anchor an image positioned at (0, 0) fills the content area from its lower
        // left corner.
        image->setAnchorPoint(CCPoint(0, 0));
    }
    // slot refers to the member itself and still holds the old image here; it is overwritten only
    // after the removal.
    if (slot) removeChild(slot, true);
    slot = image;
}

CCNode* CCMenuItemSprite::getNormalImage()
{
    return m_pNormalImage;
}

void CCMenuItemSprite::setNormalImage(CCNode* image)
{
    // Going on with the same image would add a child that already has a parent and then remove it.
    if (image == m_pNormalImage) return;
    replaceImage(m_pNormalImage, image, kNormalTag);
    // Without a new image the old size stays, and with it the area that answers to touches.
    if (image) setContentSize(image->getContentSize());
    updateImagesVisibility();
}

CCNode* CCMenuItemSprite::getSelectedImage()
{
    return m_pSelectedImage;
}

void CCMenuItemSprite::setSelectedImage(CCNode* image)
{
    // A node can be a child only once, so the normal image cannot take a second role.
    if (image == m_pNormalImage || image == m_pSelectedImage) return;
    replaceImage(m_pSelectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

CCNode* CCMenuItemSprite::getDisabledImage()
{
    return m_pDisabledImage;
}

void CCMenuItemSprite::setDisabledImage(CCNode* image)
{
    if (image == m_pNormalImage || image == m_pDisabledImage) return;
    replaceImage(m_pDisabledImage, image, kDisabledTag);
    updateImagesVisibility();
}

void CCMenuItemSprite::updateImagesVisibility()
{
    // The pressed state is not consulted, so a call during a press hides the selected image until
    // selected runs again.
    if (m_bEnabled) {
        if (m_pNormalImage) m_pNormalImage->setVisible(true);
        if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
        if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
    } else if (m_pDisabledImage) {
        if (m_pNormalImage) m_pNormalImage->setVisible(false);
        if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
        m_pDisabledImage->setVisible(true);
    } else {
        // Without a disabled image, a disabled item looks the same as an enabled one.
        if (m_pNormalImage) m_pNormalImage->setVisible(true);
        if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    }
}

void CCMenuItemSprite::selected()
{
    CCMenuItem::selected();
    if (!m_pNormalImage) return;
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
    if (m_pSelectedImage) {
        m_pNormalImage->setVisible(false);
        m_pSelectedImage->setVisible(true);
    } else {
        m_pNormalImage->setVisible(true);
    }
}

void CCMenuItemSprite::unselected()
{
    CCMenuItem::unselected();
    if (!m_pNormalImage) return;
    // CCMenu calls this before activate, so a callback that disables the item still leaves the
    // disabled image on show.
    m_pNormalImage->setVisible(true);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
}

void CCMenuItemSprite::setEnabled(bool enabled)
{
    // Enabling an item that is already enabled must not disturb the image shown during a press.
    if (m_bEnabled == enabled) return;
    CCMenuItem::setEnabled(enabled);
    updateImagesVisibility();
}
