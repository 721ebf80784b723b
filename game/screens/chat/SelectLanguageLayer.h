#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenTags.h"

class SelectLanguageTableView;

// The list of the kingdom's language channels; it closes once a channel has been entered.
class SelectLanguageLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kLanguageList;

    // Autoreleased.
    static SelectLanguageLayer* create();

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    SelectLanguageTableView* getTableView() { return m_tableView; }

private:
    // A child; not retained separately.
    SelectLanguageTableView* m_tableView = nullptr;
};
