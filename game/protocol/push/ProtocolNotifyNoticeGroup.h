#pragma once

#include "framework/net/MIProtocolNotify.h"

class NoticeGroup;

// Push 51001: changes of the player's holdings.
class ProtocolNotifyNoticeGroup : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51001;

    explicit ProtocolNotifyNoticeGroup(MISocketBuffer* buffer);
    ~ProtocolNotifyNoticeGroup() override;

    // Notices, applied while read.
    void onSuccess() override;
    virtual NoticeGroup* getNoticeGroup() const { return m_notices; }

private:
    NoticeGroup* m_notices;
};
