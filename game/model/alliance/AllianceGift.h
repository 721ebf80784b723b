#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class MISocketBuffer;

// One gift of the alliance gift list; the name is the player whose purchase brought it.
class AllianceGift : public CCObject
{
public:
    AllianceGift() = default;
    ~AllianceGift() override;
    static AllianceGift* create();

    virtual int32_t getId() const { return m_id; }
    virtual CCString* getName() const { return m_name; }
    virtual int32_t getQuality() const { return m_quality; }
    virtual int32_t getLevel() const { return m_level; }
    // Milliseconds left as sent; 0 or less means expired.
    virtual int64_t getTime() const { return m_time; }
    virtual void setTime(int64_t time) { m_time = time; }
    virtual bool isClaimed() const { return m_claimed; }
    virtual void setClaimed(bool claimed) { m_claimed = claimed; }

    // int32 id; string name; int32 quality; int32 level; int64 time; int32 claimed.
    bool readFromBuffer(MISocketBuffer* buffer);
    // "bg_gift_quality_%d.png" of the quality.
    CCString* getQualityImageName() const;
    const char* getFrameImageName() const { return "frame_quality_0.png"; }
    // "%s%s %s:%d" of the quality's text, "alliance_gift", "level" and the level.
    CCString* getDescription() const;

    static constexpr int32_t kRecordBytes = 4 + 4 + 4 + 4 + 8 + 4;

private:
    int32_t m_id = 0;
    CCString* m_name = nullptr;
    int32_t m_quality = 0;
    int32_t m_level = 0;
    int64_t m_time = 0;
    bool m_claimed = false;
};
