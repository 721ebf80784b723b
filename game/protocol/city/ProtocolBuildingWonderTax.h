/*
 * Declares the tax request, which holds its wonder from construction to destruction so that
 * onSuccess() can clear the wonder's flag.
 */
#pragma once

#include "framework/net/MIProtocolResponse.h"

class Wonder;

// Collects the wonder's tax.
class ProtocolBuildingWonderTax : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40519;

    explicit ProtocolBuildingWonderTax(Wonder* wonder);
    ~ProtocolBuildingWonderTax() override;

    void onSuccess() override;

    virtual Wonder* getWonder() const { return m_wonder; }

private:
    Wonder* m_wonder;
};
