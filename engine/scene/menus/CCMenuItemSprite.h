#pragma once

#include "scene/menus/CCMenuItem.h"

// An item that shows one of three image nodes: normal, selected (while pressed) and disabled.
// The images are its children, tagged 1, 2 and 3.
class CCMenuItemSprite : public CCMenuItem
{
public:
    enum
    {
        kNormalTag = 1,
        kSelectedTag = 2,
        kDisabledTag = 3,
    };

    CCMenuItemSprite() = default;

    // Null when initialisation fails.
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCNode* disabled = nullptr);
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                                    SEL_MenuHandler selector);

    bool init() override;
    virtual bool initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                                      SEL_MenuHandler selector);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    virtual CCNode* getNormalImage();
    // The item takes the normal image's content size.
    virtual void setNormalImage(CCNode* image);
    virtual CCNode* getSelectedImage();
    virtual void setSelectedImage(CCNode* image);
    virtual CCNode* getDisabledImage();
    virtual void setDisabledImage(CCNode* image);
    virtual void updateImagesVisibility();

protected:
    CCNode* m_pNormalImage = nullptr;
    CCNode* m_pSelectedImage = nullptr;
    CCNode* m_pDisabledImage = nullptr;

private:
    // Swaps the image held in one role; the old one is removed with cleanup.
    void replaceImage(CCNode*& slot, CCNode* image, int tag);
};
