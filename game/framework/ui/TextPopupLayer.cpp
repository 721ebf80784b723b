/*
 * Shows a given text in a popup that scrolls vertically. create only stores the text and registers
 * the images; the panel, label and scroll view are built in show, once the base class has agreed
 * to open, so their getters return null until then.
 */
#include "framework/ui/TextPopupLayer.h"

#include "core/CCString.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MIScrollView.h"

TextPopupLayer::~TextPopupLayer()
{
    if (m_text != nullptr) m_text->release();
}

TextPopupLayer* TextPopupLayer::create(const char* text)
{
    auto* popup = new TextPopupLayer();
    popup->m_text = new CCString(text);
    popup->setAnimationStyle(kScalePop);
    popup->addImageResource(kPanelImage, false);
    popup->addImageResource("button_close.png", false);
    popup->autorelease();
    return popup;
}

bool TextPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = 0.5f * getAspectScale();
    MIScale9Sprite::create(kPanelImage, CCRect(0.5f, 0.5f, w, 0.5f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(w, 0.5f);
    m_label = MILabelTTF::create(m_text->getCString(), kFontFraction, CCRect(0, 0, 0.9f * w, 0), this, 0, 0, 0);
    m_label->setColor(ccColor3B{255, 255, 255});
    m_scrollView = MIScrollView::create(CCRect(0.5f, 0.5f, 0.9f * w, 0.45f), getTouchPriority(), this, m_label, 1);
    m_scrollView->setDirection(kCCScrollViewDirectionVertical);
    const CCSize view = m_scrollView->getViewSize();
    const CCSize label = m_label->getContentSize();
    // The offset places the label's lower edge, so the text opens at its first line: a view 300
    // high with a label 900 high gives y = -600.
    m_scrollView->setContentOffset(CCPoint((view.width - label.width) / 2, view.height - label.height));
    return true;
}
