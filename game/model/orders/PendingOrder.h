#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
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
    // int32 type, then the record of a finished order (the order-complete push). Its effects on
    // the current player are made only once the whole record has been read.
    static PendingOrder* createCompletedFromBuffer(MISocketBuffer* buffer);
    // int32 type, then an alliance member's request for help.
    static PendingOrder* createHelpRequestFromBuffer(MISocketBuffer* buffer);
    // A new order of the same class with every field copied; null for null.
    static PendingOrder* clone(const PendingOrder* order);

    // Each reader leaves the order as it was when its record is cut short or malformed (false).
    // int32 order id; int64 remaining ms; int64 duration; int32 help asked (1 true); then the
    // kind's fields.
    virtual bool readFromBuffer(MISocketBuffer* buffer);
    // int32 order id, then the kind's result.
    virtual bool readCompleted(MISocketBuffer* buffer);
    // int32 order id; the requester's summary; int32 help count; int32 help limit; then, for
    // buildings and researches, int32 id and int32 level.
    virtual bool readHelpRequest(MISocketBuffer* buffer);
    // Every field of an order of the same class (objects retained); an order of another class
    // is refused, logged, and changes nothing.
    virtual void copyFrom(const PendingOrder* order);

    // Autoreleased texts; empty in the base.
    virtual CCString* getName() const;
    virtual CCString* getRemainingTimeText() const;
    // "%s %s" of the name and the remaining-time text.
    virtual CCString* getTitle() const;
    virtual CCString* getCompleteText() const;
    virtual CCString* getHelpText() const;
    // Buildings and researches whose remaining time is within the current player's free
    // speed-up time; never for the other kinds.
    virtual bool canFinishFree() const;
    // Buildings and researches of a player in an alliance, not asked yet, with more time left
    // than the free speed-up time.
    virtual bool canAskForHelp() const;
    // The negation of canAskForHelp; a march answers whether it is moving.
    virtual bool cannotAskForHelp() const;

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
    // The kind's fields after the common ones of each record. They read into this order, which
    // is always a scratch copy: the readers above copy it into the real one only when whole.
    virtual bool readDetails(MISocketBuffer* buffer) = 0;
    virtual bool readCompletedDetails(MISocketBuffer* buffer) = 0;
    virtual bool readHelpDetails(MISocketBuffer* buffer);
    // The kind's fields of copyFrom, called once the classes are known to match.
    virtual void copyDetails(const PendingOrder* order);
    bool isBuildingOrResearch() const;
    // The plain kinds: int32 id of the subject, looked up in its table (null when unknown), and
    // int32 number.
    bool readSubject(MISocketBuffer* buffer, CCObject* (*lookUp)(int32_t id));
    CCObject* getSubjectObject() const { return m_subject; }
    void setSubjectObject(CCObject* subject);
    int32_t getSubjectNumber() const { return m_number; }
    void setSubjectNumber(int32_t number) { m_number = number; }
    // "%s" of the remaining milliseconds as h:m:s.
    static CCString* timeText(int64_t ms);
    // "%s Lv%d" of the subject's name and the level; only the level when the subject is unknown.
    CCString* subjectLevelText(CCString* name) const;

private:
    enum class Record { Full, Completed, HelpRequest };
    static PendingOrder* createFrom(MISocketBuffer* buffer, Record record);
    // Into this order as it stands (a new one or a scratch copy).
    bool readFields(MISocketBuffer* buffer, Record record);
    bool readInPlace(MISocketBuffer* buffer, Record record);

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
