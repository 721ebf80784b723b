#pragma once

#include <string>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class PushConfigTableView;

// Which kinds of push notification the server sends: one switch a character, '1' on. Edits stay
// in the popup until "ok" is answered; closing otherwise keeps the server's string.
class PushConfigPopupLayer : public BrennmarPopupLayer
{
public:
    ~PushConfigPopupLayer() override;
    // The string as the server sent it, never null. Autoreleased.
    static PushConfigPopupLayer* create(const char* switches);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    const char* getHelpFileName() override { return "push_config.hlp"; }
    virtual const std::string& getSwitches() const { return m_switches; }

    void onOkClicked(CCObject* sender);
    void onDefaultClicked(CCObject* sender);

    PushConfigTableView* getTable() const { return m_table; }

private:
    explicit PushConfigPopupLayer(const char* switches);

    std::string m_switches;
    Retained<PushConfigTableView> m_table;
};
