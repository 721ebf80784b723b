#pragma once

#include "framework/ui/BrennmarPopupLayer.h"

class CCString;
class MILabelTTF;
class MIScrollView;

// A long text in a scrolling panel with a close button.
class TextPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr float kFontFraction = 0.045f;
    static constexpr const char* kPanelImage = "bg_popup_2.png";

    ~TextPopupLayer() override;

    // Autoreleased; a null text shows an empty panel.
    static TextPopupLayer* create(const char* text);

    bool show(int argument) override;

    MIScrollView* getScrollView() { return m_scrollView; }
    MILabelTTF* getLabel() { return m_label; }

private:
    CCString* m_text = nullptr;
    MIScrollView* m_scrollView = nullptr;
    MILabelTTF* m_label = nullptr;
};
