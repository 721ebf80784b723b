#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class Item;

// The item table of "items.xml" and the two gem constants on its root.
class ItemCache : public CCObject, public MICanLoad
{
public:
    static ItemCache* sharedItemCache();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedItemCache();

    // 0, logged as "Item failed to init", when the file is missing or not XML or a root constant
    // is missing or out of range (the table is then kept as it was), or when an item lacks an
    // attribute (the items before it stay).
    int load() override;
    void unload() override;
    // Gems of one kind one merge consumes; at least 1 once loaded.
    virtual int32_t getGemMergeCost() const { return m_gemMergeCost; }
    virtual int32_t getGemLevelMax() const { return m_gemLevelMax; }
    // Every item in file order; null after unload.
    virtual CCArray* getItems() const { return m_items; }

    // The first item with the id, or null.
    Item* getItem(int32_t id) const;

protected:
    ItemCache();
    ~ItemCache() override;

private:
    int32_t m_gemMergeCost = 0;
    int32_t m_gemLevelMax = 0;
    CCArray* m_items = nullptr;
    // The first item of each id, built at load: records name items by id thousands of times.
    std::unordered_map<int32_t, Item*> m_byId;
    unsigned int m_indexedCount = 0;
};
