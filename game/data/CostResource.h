#pragma once

#include "data/Cost.h"

// An amount of one resource, named by its property.
class CostResource : public Cost
{
public:
    CostResource() : Cost(1) {}

    // "status" (a property name) and "amount" (int64), both required.
    bool initWithXml(const TiXmlElement* element) override;
    int64_t getAmount() const override { return m_amount; }
    int32_t getId() const override { return m_status; }

    virtual int32_t getStatus() const { return m_status; }
    virtual void setStatus(int32_t status) { m_status = status; }
    virtual int64_t getResourceAmount() const { return m_amount; }
    virtual void setResourceAmount(int64_t amount) { m_amount = amount; }

private:
    int32_t m_status = -1;
    int64_t m_amount = 0;
};
