#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class VIP;

// The VIP levels of "vips.xml", in file order; the next level is looked up at the place the
// current level's number gives, so the file is expected to hold level L at position L.
class VIPCache : public CCObject, public MICanLoad
{
public:
    static VIPCache* sharedVIPCache();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedVIPCache();

    // 0, logged as "VIP failed to init", when the file is missing or not XML (the levels are then
    // kept as they were), or a level lacks an attribute or has a failing effect (the levels before
    // it stay).
    int load() override;
    void unload() override;
    // Null after unload.
    virtual CCArray* getVips() const { return m_vips; }

    // The highest level whose gold charged is at most the amount; null when none is.
    VIP* getVIPForGoldCharged(int64_t amount) const;
    // The current player's level; null without a player or below the first level.
    VIP* getCurrentVIP() const;
    // The gold charged at which the current player reaches the next level; -1 at the top.
    int32_t getNextVIPGoldCharged() const;
    // The gold charged of the level after the given one (of the first level when it is null);
    // -1 when that place is past the table or below it.
    int32_t getNextVIPGoldCharged(const VIP* current) const;

protected:
    VIPCache();
    ~VIPCache() override;

private:
    CCArray* m_vips;
};
