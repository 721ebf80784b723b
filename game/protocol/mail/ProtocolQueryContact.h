#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class CCNode;

// Request 40153: lists the friends (kind 1) or the blocked players (kind 0).
class ProtocolQueryContact : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40153;

    // purpose: 0 the HUD opens the contact popup, 1 a tab of the open popup asks, 2 the mail
    // composer picks a recipient; never sent.
    ProtocolQueryContact(uint8_t kind, int32_t purpose);
    ~ProtocolQueryContact() override;

    void encode() override;
    void onSuccess() override;

    virtual int32_t getPurpose() const { return m_purpose; }
    virtual void setPurpose(int32_t purpose) { m_purpose = purpose; }
    // Not retained, never sent.
    virtual CCNode* getTabNode() const { return m_tabNode; }
    virtual void setTabNode(CCNode* node) { m_tabNode = node; }
    // Not getKind: that is the message's own kind (request or push), which the socket reads.
    virtual uint8_t getContactKind() const { return m_kind; }
    virtual void setContactKind(uint8_t kind) { m_kind = kind; }
    // Contact summaries (Player), owned.
    virtual CCArray* getContacts() const { return m_contacts; }

private:
    int32_t m_purpose;
    CCNode* m_tabNode = nullptr;
    uint8_t m_kind;
    CCArray* m_contacts;
};
