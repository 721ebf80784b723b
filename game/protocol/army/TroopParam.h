#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class MISocketBuffer;
class Troop;

// One troop choice of the march preparation: a troop kind and how many of it march.
class TroopParam : public CCObject
{
public:
    // Retains the troop.
    TroopParam(Troop* troop, int32_t count);
    ~TroopParam() override;

    virtual Troop* getTroop() const { return m_troop; }
    // Retains the new troop and releases the old one.
    virtual void setTroop(Troop* troop);
    virtual int32_t getAmount() const { return m_count; }
    virtual void setAmount(int32_t amount) { m_count = amount; }

    // int32 n, then per entry int32 troop id and int32 count, in array order; a null array is a
    // count of 0. A troop the entry lacks is sent as id -1.
    static void writeList(MISocketBuffer* buffer, CCArray* troops);

private:
    Troop* m_troop;
    int32_t m_count;
};
