#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class Item;

// Merges gems of one kind into one gem of the next level.
class ProtocolGemMerge : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40551;

    explicit ProtocolGemMerge(int32_t gemItemId);

    // int32 gem item id.
    void encode() override;
    // Two item count records: the merged gem's and the resulting gem's.
    void onSuccess() override;
    // 20013: the same two records.
    void onFailure() override;

    virtual int32_t getGemItemId() const { return m_gemItemId; }
    // The first item of the item table with the gem's type and param one level up; null at the
    // highest level or for an unknown gem.
    Item* getResultItem() const;
    // One reward of one result item for the result popup (empty without a result item); new and
    // autoreleased.
    CCArray* getResultRewards() const;

private:
    int32_t m_gemItemId;
};
