#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class MISocketBuffer;
class Player;

// The live state of the wonder as the server reports it.
class Wonder : public CCObject
{
public:
    Wonder() = default;
    ~Wonder() override;

    // Null without a holding alliance.
    virtual CCString* getHoldingAllianceName() const { return m_allianceName; }
    // Null without a king.
    virtual Player* getKing() const { return m_king; }
    // Retains the new king, then releases the old one.
    virtual void setKing(Player* king);
    virtual int32_t getKingLevel() const { return m_kingLevel; }
    virtual int32_t getCount() const { return m_count; }
    virtual void setCount(int32_t count) { m_count = count; }
    virtual bool getFlag() const { return m_flag; }
    virtual void setFlag(bool flag) { m_flag = flag; }
    // Local times in milliseconds; a protection end of -1 means unprotected.
    virtual int64_t getControlEndTime() const { return m_controlEndTime; }
    virtual void setControlEndTime(int64_t time) { m_controlEndTime = time; }
    virtual int64_t getProtectionEndTime() const { return m_protectionEndTime; }
    virtual void setProtectionEndTime(int64_t time) { m_protectionEndTime = time; }

    // int32 has-alliance; when 1 the alliance name and int32 has-king, and when that is 1 a player
    // summary and the int32 king level; then int32 count, int32 flag (1 is set), int64
    // milliseconds of control left and int64 milliseconds of protection left (-1: none). False
    // when the bytes ran out.
    bool readFromBuffer(MISocketBuffer* buffer);
    // The king's name, or the text of "none".
    const char* getKingName() const;
    // The alliance's name, or the text of "none".
    const char* getAllianceName() const;
    // "<state>:hh:mm:ss" of the protection while it lasts, else of the holding alliance's control;
    // "" when unprotected and unheld. An autoreleased string's characters.
    const char* getStateText() const;

private:
    CCString* m_allianceName = nullptr;
    Player* m_king = nullptr;
    int32_t m_kingLevel = 0;
    int32_t m_count = 0;
    bool m_flag = false;
    int64_t m_controlEndTime = 0;
    int64_t m_protectionEndTime = 0;
};
