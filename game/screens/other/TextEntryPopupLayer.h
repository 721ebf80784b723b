#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class MIEditBox;

// A small form of one text field under a prompt, with "ok" and "back": the gift code and the
// unbinding password.
class TextEntryPopupLayer : public BrennmarPopupLayer
{
public:
    ~TextEntryPopupLayer() override;

    bool show(int argument) override;

    void onOkClicked(CCObject* sender);
    void onBackClicked(CCObject* sender);

    MIEditBox* getField() const { return m_field; }

    // The forms' "ok" and "back" side by side at y, centred on a panel w wide with a gap of 0.05 w.
    static void addOkAndBack(BrennmarPopupLayer* form, float y, float height, float w, SEL_MenuHandler ok,
                             SEL_MenuHandler back);

protected:
    // Whether the field of a form takes the password's maximum length even when it is 0.
    enum class LimitOfZero
    {
        kApplied,
        kNoLimit
    };
    TextEntryPopupLayer(const char* promptKey, bool hidden, LimitOfZero limitOfZero);
    // What "ok" does with the field's text.
    virtual void submit(const char* text) = 0;

private:
    const char* m_promptKey;
    bool m_hidden;
    LimitOfZero m_limitOfZero;
    Retained<MIEditBox> m_field;
};
