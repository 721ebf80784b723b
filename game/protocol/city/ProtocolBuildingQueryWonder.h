#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class Wonder;

// Asks for the wonder's state.
class ProtocolBuildingQueryWonder : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kBuildingQueryWonder;

    // origin: 0 the city's wonder building, 1 the alliance war page; not sent.
    explicit ProtocolBuildingQueryWonder(int32_t origin) : m_origin(origin) { setCode(kCode); }
    ~ProtocolBuildingQueryWonder() override;

    void onSuccess() override;

    // Null until a reply was read whole.
    virtual Wonder* getWonder() const { return m_wonder; }
    virtual int32_t getOrigin() const { return m_origin; }

private:
    Wonder* m_wonder = nullptr;
    int32_t m_origin;
};
