#pragma once

#include <cstdint>

#include "core/CCObject.h"

class Troop;

// One troop kind of the hospital list: the troop and how many of its wounded to heal.
class HospitalParam : public CCObject
{
public:
    // The troop is one "troops.xml" holds, never null.
    explicit HospitalParam(Troop* troop);
    ~HospitalParam() override;

    virtual Troop* getTroop() const { return m_troop; }
    virtual int32_t getAmount() const { return m_amount; }
    virtual void setAmount(int32_t amount) { m_amount = amount; }

private:
    Troop* m_troop;
    int32_t m_amount = 0;
};
