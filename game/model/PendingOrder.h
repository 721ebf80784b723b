#pragma once

#include <cstdint>

#include "core/CCObject.h"

class MISocketBuffer;
class Player;

// A timed job the server runs for a player: 0 a building, 1 a research, 2 troop training,
// 3 a march. The server sends the remaining time, which becomes a local end time in
// milliseconds of currentTimeMillis.
class PendingOrder : public CCObject
{
public:
    ~PendingOrder() override;

    // A new order of the class of the type (reference count 1); null outside 0-3.
    static PendingOrder* createByType(int32_t type);
    // int32 type, then the full record. Null, logged, for a type outside 0-3 or a cut record:
    // the rest of the message cannot be read then.
    static PendingOrder* createFromBuffer(MISocketBuffer* buffer);

    // int32 order id; int64 remaining ms; int64 duration; int32 help asked (1 true); then the
    // kind's fields. False when cut short.
    virtual bool readFromBuffer(MISocketBuffer* buffer);

    virtual int32_t getOrderId() const { return m_orderId; }
    virtual void setOrderId(int32_t id) { m_orderId = id; }
    virtual int32_t getType() const { return m_type; }
    virtual void setType(int32_t type) { m_type = type; }
    virtual int64_t getEndTime() const { return m_endTime; }
    virtual void setEndTime(int64_t time) { m_endTime = time; }
    virtual int64_t getDuration() const { return m_duration; }
    virtual void setDuration(int64_t duration) { m_duration = duration; }
    virtual bool isHelpAsked() const { return m_helpAsked; }
    virtual void setHelpAsked(bool asked) { m_helpAsked = asked; }
    virtual Player* getRequester() const { return m_requester; }
    virtual int32_t getHelpCount() const { return m_helpCount; }
    virtual void setHelpCount(int32_t count) { m_helpCount = count; }
    virtual int32_t getHelpLimit() const { return m_helpLimit; }
    virtual void setHelpLimit(int32_t limit) { m_helpLimit = limit; }

    // Milliseconds until the end; 0 once it has passed.
    int64_t getRemainingTime() const;
    // The duration minus the remaining time.
    int64_t getElapsedTime() const;

    // The smallest full record after the type.
    static constexpr int32_t kMinRecordBytes = 4 + 8 + 8 + 4 + 4 + 4;

protected:
    explicit PendingOrder(int32_t type) : m_type(type) {}
    // The kind's fields after the common ones.
    virtual bool readDetails(MISocketBuffer* buffer) = 0;
    // The plain kinds: int32 id of the subject, looked up in its table (null when unknown), and
    // int32 number.
    bool readSubject(MISocketBuffer* buffer, CCObject* (*lookUp)(int32_t id));
    CCObject* getSubjectObject() const { return m_subject; }
    int32_t getSubjectNumber() const { return m_number; }

private:
    int32_t m_orderId = -1;
    int32_t m_type;
    int64_t m_endTime = 0;
    int64_t m_duration = 0;
    bool m_helpAsked = false;
    Player* m_requester = nullptr;
    int32_t m_helpCount = 0;
    int32_t m_helpLimit = 0;
    CCObject* m_subject = nullptr;
    int32_t m_number = 0;
};
