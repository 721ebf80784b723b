/*
 * Builds a form of one text field: show lays out the panel, the prompt and the edit box, and
 * addOkAndBack puts the two buttons below them. A tap on "ok" hands the field's text to submit,
 * which the derived form supplies, and "back" closes the form. addOkAndBack is static and works
 * only on what it is given, so another form can use it with its own handlers.
 */
#include "screens/other/TextEntryPopupLayer.h"

#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"

TextEntryPopupLayer::TextEntryPopupLayer(const char* promptKey, bool hidden, LimitOfZero limitOfZero)
    : m_promptKey(promptKey), m_hidden(hidden), m_limitOfZero(limitOfZero)
{
    setAnimationStyle(kScalePop);
}

TextEntryPopupLayer::~TextEntryPopupLayer() = default;

bool TextEntryPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = 0.5f * getAspectScale();
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, w, 0.35f), CCRect(6, 6, 16, 19), this, 1);
    MILabelTTF::create(getString(m_promptKey), 0.04375f, CCRect(0.5f, 0.60675f, 0.9f * w, 0.0875f), this, 1, 0, 1);
    m_field = MIEditBox::create(CCRect(0.5f, 0.504375f, 0.9f * w, 0.0875f), getTouchPriority(), this, "bg_text_8.png",
                                CCRect(15, 15, 65, 18), 1);
    const int limit = GameData::sharedGameData()->getPasswordLengthMax();
    // A limit of 0 reaches the field only under kApplied; under kNoLimit setMaxLength is then
    // skipped.
    if (limit > 0 || m_limitOfZero == LimitOfZero::kApplied) m_field->setMaxLength(limit);
    if (m_hidden) m_field->setInputFlag(kEditBoxInputFlagPassword);
    addOkAndBack(this, 0.397625f, 0.09625f, w, menu_selector(TextEntryPopupLayer::onOkClicked),
                 menu_selector(TextEntryPopupLayer::onBackClicked));
    return true;
}

void TextEntryPopupLayer::addOkAndBack(BrennmarPopupLayer* form, float y, float height, float w, SEL_MenuHandler ok,
                                       SEL_MenuHandler back)
{
    const float b = imageWidthRatio("bg_button_7.png", height, form);
    // Each centre lies half a gap and half a button away from 0.5: with w = 0.8 and b = 0.2 the
    // gap is 0.04 and the centres are 0.38 and 0.62.
    const float gap = 0.05f * w;
    const struct
    {
        const char* key;
        float x;
        SEL_MenuHandler action;
    } buttons[] = {{"ok", 0.5f - gap / 2 - b / 2, ok}, {"back", 0.5f + gap / 2 + b / 2, back}};
    for (const auto& button : buttons) {
        ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString(button.key), CCRect(button.x, y, b, height),
                               form->getTouchPriority(), form, form, button.action)
            ->setTextColor(ccColor3B{255, 255, 255});
    }
}

void TextEntryPopupLayer::onOkClicked(CCObject*)
{
    // Once the form is closing, a further tap must not submit the text.
    if (isClosing()) return;
    submit(m_field->getText());
}

void TextEntryPopupLayer::onBackClicked(CCObject*)
{
    onCloseButton();
}

