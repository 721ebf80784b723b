#pragma once

#include <cstdint>

#include "framework/net/MIProtocolNotify.h"

class Item;

// Push 50005: a payment made through the channel platform has been credited.
class ProtocolNotifyCharge : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 50005;

    explicit ProtocolNotifyCharge(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
    ~ProtocolNotifyCharge() override;

    // int32 flag and, when 1, notices whose first resource change is the gold credited; int32
    // item id; one purchase count record; int32 total gold charged.
    void onSuccess() override;
    // The gold credited, held to the int32 range; 0 when the push carried no resource notice.
    virtual int32_t getGoldAmount() const { return m_goldAmount; }
    // The item bought; null when the id names no item.
    virtual Item* getItem() const { return m_item; }

private:
    int32_t m_goldAmount = 0;
    Item* m_item = nullptr;
};
