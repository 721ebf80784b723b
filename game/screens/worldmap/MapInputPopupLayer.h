#pragma once

#include "framework/ui/BrennmarPopupLayer.h"

class MIEditBox;
class MILabelTTF;

// The small form the map's input popups share: a panel with a title, labelled one-line fields,
// and "ok" and "back" buttons; back closes, ok is the popup's own.
class MapInputPopupLayer : public BrennmarPopupLayer
{
protected:
    MapInputPopupLayer();

    // The panel and the title text of the key.
    void addPanel(const char* titleKey);
    // The label, right-aligned in a column as wide as the widest label, and its field beside it.
    MIEditBox* addField(const char* label, float labelWidth, float y);
    // The width a label takes in the label column.
    float labelWidth(const char* label);
    // A centred line across the panel.
    MILabelTTF* addLine(const char* text, float y);
    void addButtons();

    virtual void onOk(CCObject* sender) = 0;
    void onBack(CCObject* sender);

private:
    float panelWidth() const;
};
