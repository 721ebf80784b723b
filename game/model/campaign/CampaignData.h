#pragma once

#include <cstdint>

#include "core/CCObject.h"

class Campaign;
class CCArray;
class CCString;
class LevelData;
class MISocketBuffer;

// The player's progress on one campaign, as the server sends it.
class CampaignData : public CCObject
{
public:
    CampaignData();
    ~CampaignData() override;
    // A new record with the defaults (reference count 1, owned by the caller).
    static CampaignData* create();

    // Null when the server named a campaign the table does not hold.
    virtual Campaign* getCampaign() const { return m_campaign; }
    virtual void setCampaign(Campaign* campaign);
    virtual int32_t getStars() const { return m_stars; }
    virtual void setStars(int32_t stars) { m_stars = stars; }
    virtual bool isUnlocked() const { return m_unlocked; }
    virtual void setUnlocked(bool unlocked) { m_unlocked = unlocked; }
    // -1 none claimed, 0, 1, 2 all three.
    virtual int32_t getChestTier() const { return m_chestTier; }
    virtual void setChestTier(int32_t tier) { m_chestTier = tier; }
    virtual CCArray* getLevels() const { return m_levels; }
    virtual int32_t getScreenValue1() const { return m_screenValue1; }
    virtual void setScreenValue1(int32_t value) { m_screenValue1 = value; }
    virtual int32_t getScreenValue2() const { return m_screenValue2; }
    virtual void setScreenValue2(int32_t value) { m_screenValue2 = value; }

    // int32 campaign id; int32 stars; int32 unlocked (1 true). False when cut short.
    bool readFromBuffer(MISocketBuffer* buffer);

    // int32 chest tier, then one level record per level of the campaign, in its order. The
    // levels are replaced only when all were read; false for a campaign the table does not hold.
    bool readLevels(MISocketBuffer* buffer);
    // The stars the next chest needs: the reward threshold of the tier after the claimed one.
    int32_t getStarsForNextChest() const;
    // The last unlocked level; null when none is.
    LevelData* getCurrentLevelData() const;

    // What a drop or record names: the object's name when there is one, else by kind 1 the
    // property's, 2 the item's, 3 the gear craft's name; "" otherwise. Autoreleased.
    static CCString* getDropDisplayName(CCObject* named, int32_t kind, int32_t id);
    // The campaign's name.
    static CCString* getDropDisplayName(const CampaignData* record);

    static constexpr int32_t kRecordBytes = 12;

    // What an obtain answer asked about: the reward type and the id of the thing the levels yield.
    virtual int32_t getObtainKind() const;
    virtual void setObtainKind(int32_t kind);
    virtual int32_t getObtainId() const;
    virtual void setObtainId(int32_t id);

private:
    Campaign* m_campaign = nullptr;
    int32_t m_stars = 0;
    bool m_unlocked = false;
    int32_t m_chestTier = -1;
    CCArray* m_levels;
    int32_t m_screenValue1 = 0;
    int32_t m_screenValue2 = 0;
    // What an obtain answer asked about.
    int32_t m_obtainKind = 0;
    int32_t m_obtainId = 0;
};
