#pragma once

#include <memory>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class CircleNumSprite;
class MailListTableView;
class MIRadioGroup;

// The mailbox: tabs for the mail, report and saved boxes with unread badges, the list of one box
// paged from the server, and buttons to write, mark the whole box read or empty it.
class MailListPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kMailListPopup;

    ~MailListPopupLayer() override;
    // The first page of the last used box and both unread counts. Autoreleased.
    static MailListPopupLayer* create(CCArray* mails, int unreadMails, int unreadReports);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleSocketEvent(int type, CCObject* object) override;
    void updateByData() override;
    const char* getHelpFileName() override { return "mail_list.hlp"; }

    virtual bool isLoading() const { return m_loading; }
    virtual void setLoading(bool loading) { m_loading = loading; }

    void onTabClicked(CCObject* sender);
    void onWriteClicked(CCObject* sender = nullptr);
    void onReadAllClicked(CCObject* sender = nullptr);
    void onRemoveAllClicked(CCObject* sender = nullptr);

    MailListTableView* getTable() const { return m_table; }
    CircleNumSprite* getMailBadge() const { return m_mailBadge; }
    CircleNumSprite* getReportBadge() const { return m_reportBadge; }
    int getUnreadMails() const { return m_unreadMails; }
    int getUnreadReports() const { return m_unreadReports; }
    // The unselected tab button of a box (0 .. 2: the boxes the requests name).
    CCNode* getTabButton(int box) const;

private:
    MailListPopupLayer();
    void takeCounts(int mails, int reports);

    Retained<CCArray> m_mails;
    int m_unreadMails = 0;
    int m_unreadReports = 0;
    bool m_loading = false;
    Retained<CircleNumSprite> m_mailBadge;
    Retained<CircleNumSprite> m_reportBadge;
    Retained<MIRadioGroup> m_tabs;
    Retained<MailListTableView> m_table;
    CCNode* m_tabButtons[3] = {};
};
