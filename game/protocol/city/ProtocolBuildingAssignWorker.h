#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

// Puts a number of workers to one kind of work: 1 miners, 3 merchants, 4 farmers, 9 officers.
class ProtocolBuildingAssignWorker : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kBuildingAssignWorker;

    ProtocolBuildingAssignWorker(int32_t kind, int32_t count) : m_kind(kind), m_count(count)
    {
        setCode(kCode);
    }

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    // Named apart from the base's request/push kind, which the socket reads.
    virtual int32_t getWorkerKind() const { return m_kind; }
    virtual int32_t getCount() const { return m_count; }

private:
    int32_t m_kind;
    int32_t m_count;
};
