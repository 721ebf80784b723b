#pragma once

#include "framework/net/MIProtocolNotify.h"

class CCString;
class NoticeGroup;

// Push 51012. The player's hero escaped; the push carries its notices.
class ProtocolNotifyHeroEscaped : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51012;

    explicit ProtocolNotifyHeroEscaped(MISocketBuffer* buffer);
    ~ProtocolNotifyHeroEscaped() override;

    // String name, then notices, applied while read.
    void onSuccess() override;
    // The name the message shows; null until the push was read.
    virtual CCString* getName() const { return m_name; }
    virtual NoticeGroup* getNoticeGroup() const { return m_notices; }

private:
    NoticeGroup* m_notices;
    CCString* m_name = nullptr;
};
