#pragma once

#include "screens/common/ScreenTags.h"
#include "screens/start/StartPopupLayer.h"

class SelectIDItemTableView;

// The accounts saved on this device: touching one logs in with it, "remove" forgets it, and three
// buttons lead through the server list to an e-mail login, a Facebook login or a new account.
// The list is written to "accounts.xml" when it is closed.
class SelectIDLayer : public StartPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kAccountList;
    static constexpr int kRemoveTag = ScreenTag::kAccountRemovePrompt;

    static SelectIDLayer* create();

    SelectIDLayer();
    ~SelectIDLayer() override;

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    void onCloseButtonClicked() override;

    void onLoginByEmail(CCObject* sender = nullptr);
    void onFacebook(CCObject* sender = nullptr);
    void onRegister(CCObject* sender = nullptr);

    SelectIDItemTableView* getTable() { return m_table; }

private:
    SelectIDItemTableView* m_table = nullptr;
};
