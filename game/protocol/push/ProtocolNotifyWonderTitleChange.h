#pragma once

#include <cstdint>

#include "framework/net/MIProtocolNotify.h"

class WonderTitle;

// Push 51009: the wonder's holder granted the player a title or took it away.
class ProtocolNotifyWonderTitleChange : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51009;

    explicit ProtocolNotifyWonderTitleChange(MISocketBuffer* buffer) : MIProtocolNotify(buffer)
    {
        setCode(kCode);
    }
    ~ProtocolNotifyWonderTitleChange() override;

    // int32 wonder title id, int32 flag: 1 when granted.
    void onSuccess() override;
    // Null when the id names no title.
    virtual WonderTitle* getWonderTitle() const { return m_title; }
    virtual bool isGranted() const { return m_granted != 0; }

private:
    WonderTitle* m_title = nullptr;
    int32_t m_granted = 0;
};
